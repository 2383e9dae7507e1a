#include "platform/app/file_access.h"

#include <QFile>
#include <acl/libacl.h>
#include <cerrno>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace FileAccess {

namespace {

struct Acl {
    acl_t list = nullptr;
    ~Acl() {
        if (list)
            acl_free(list);
    }
};

constexpr acl_perm_t kRights[] = {ACL_READ, ACL_WRITE, ACL_EXECUTE};

// The rights of an entry, as bits of ACL_READ, ACL_WRITE and ACL_EXECUTE.
unsigned rightsOf(acl_entry_t entry) {
    acl_permset_t permissions = nullptr;
    unsigned rights = 0;
    if (!entry || acl_get_permset(entry, &permissions) != 0)
        return rights;
    for (const acl_perm_t right : kRights) {
        if (acl_get_perm(permissions, right) == 1)
            rights |= right;
    }
    return rights;
}

bool setRights(acl_entry_t entry, unsigned rights) {
    acl_permset_t permissions = nullptr;
    if (!entry || acl_get_permset(entry, &permissions) != 0 || acl_clear_perms(permissions) != 0)
        return false;
    for (const acl_perm_t right : kRights) {
        if ((rights & right) != 0 && acl_add_perm(permissions, right) != 0)
            return false;
    }
    return acl_set_permset(entry, permissions) == 0;
}

acl_tag_t tagOf(acl_entry_t entry) {
    acl_tag_t tag = ACL_UNDEFINED_TAG;
    return acl_get_tag_type(entry, &tag) == 0 ? tag : ACL_UNDEFINED_TAG;
}

// The entry of tag in list, and of the user or group id where the tag names one; none when the
// list has no such entry.
acl_entry_t entryOf(acl_t list, acl_tag_t tag, id_t id = 0) {
    acl_entry_t entry = nullptr;
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(list, which, &entry) == 1;
         which = ACL_NEXT_ENTRY) {
        if (tagOf(entry) != tag)
            continue;
        if (tag != ACL_USER && tag != ACL_GROUP)
            return entry;
        void* qualifier = acl_get_qualifier(entry);
        const bool same = qualifier && *static_cast<const id_t*>(qualifier) == id;
        acl_free(qualifier);
        if (same)
            return entry;
    }
    return nullptr;
}

// The entry that names the user or group id in list, made without rights where there is none.
acl_entry_t namedEntry(acl_t& list, acl_tag_t tag, id_t id) {
    if (acl_entry_t entry = entryOf(list, tag, id))
        return entry;
    acl_entry_t entry = nullptr;
    if (acl_create_entry(&list, &entry) != 0 || acl_set_tag_type(entry, tag) != 0 ||
        acl_set_qualifier(entry, &id) != 0 || !setRights(entry, 0))
        return nullptr;
    return entry;
}

// Makes list, the access list of the file old, that of a new file that could not keep old's
// owner or group: whoever could open old may open the new file as they could, with the same
// rights. The old owner, or the old group, then has an entry of its own with the rights it had;
// the new file's owner, this user, has the old owner's rights and its own over old, ownRights;
// and the new file's own group gets nothing.
bool passOn(acl_t& list, const struct stat& old, bool ownerKept, bool groupKept,
            unsigned ownRights) {
    // The mask is made anew from the entries it covers: each first keeps only what it let
    // through, so that the mask, widened for a new entry, widens no other.
    if (acl_entry_t mask = entryOf(list, ACL_MASK)) {
        const unsigned allowed = rightsOf(mask);
        acl_entry_t entry = nullptr;
        for (int which = ACL_FIRST_ENTRY; acl_get_entry(list, which, &entry) == 1;
             which = ACL_NEXT_ENTRY) {
            const acl_tag_t tag = tagOf(entry);
            if ((tag == ACL_USER || tag == ACL_GROUP_OBJ || tag == ACL_GROUP) &&
                !setRights(entry, rightsOf(entry) & allowed))
                return false;
        }
    }
    if (!ownerKept) {
        const unsigned owner = rightsOf(entryOf(list, ACL_USER_OBJ));
        if (!setRights(entryOf(list, ACL_USER_OBJ), owner | ownRights) ||
            !setRights(namedEntry(list, ACL_USER, old.st_uid), owner))
            return false;
    }
    if (!groupKept) {
        const unsigned group = rightsOf(entryOf(list, ACL_GROUP_OBJ));
        if (!setRights(entryOf(list, ACL_GROUP_OBJ), 0))
            return false;
        // Members of the group had the rights of every entry that names it.
        acl_entry_t named = namedEntry(list, ACL_GROUP, old.st_gid);
        if (!setRights(named, rightsOf(named) | group))
            return false;
    }
    return acl_calc_mask(&list) == 0;
}

// The rights this user has over the file at name.
unsigned rightsOver(const QByteArray& name) {
    unsigned rights = 0;
    for (const auto& [access, right] :
         {std::pair{R_OK, ACL_READ}, std::pair{W_OK, ACL_WRITE}, std::pair{X_OK, ACL_EXECUTE}}) {
        if (::faccessat(AT_FDCWD, name.constData(), access, AT_EACCESS) == 0)
            rights |= right;
    }
    return rights;
}

bool unsupported(int error) {
    return error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS;
}

bool mayAccess(const QString& path, int mode) {
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0;
}

} // namespace

bool KeepsItsOwnModes(int error) {
    return error == EPERM || unsupported(error);
}

bool MayUse(const QString& path) {
    return mayAccess(path, R_OK | W_OK);
}

bool MayRead(const QString& path) {
    return mayAccess(path, R_OK);
}

int TakeAccessOf(int fd, const QString& original) {
    const QByteArray name = QFile::encodeName(original);
    struct stat old {};
    struct stat made {};
    if (::stat(name.constData(), &old) != 0 || ::fstat(fd, &made) != 0)
        return errno;
    const bool bothKept = ::fchown(fd, old.st_uid, old.st_gid) == 0;
    const bool ownerKept = bothKept || made.st_uid == old.st_uid;
    const bool groupKept =
        bothKept || ::fchown(fd, uid_t(-1), old.st_gid) == 0 || made.st_gid == old.st_gid;
    const unsigned ownRights = ownerKept ? 0 : rightsOver(name);
    mode_t mode = old.st_mode & 07777;
    if (!ownerKept)
        mode |= mode_t(ownRights << 6);
    if (!groupKept)
        mode &= ~mode_t(S_ISGID | S_IRWXG);
    // The new file is this user's own: a refusal is that of a file system that keeps its own
    // modes.
    if (::fchmod(fd, mode) != 0 && !KeepsItsOwnModes(errno))
        return errno;
    // The mode's group bits are only the mask of an access list: the list itself goes along.
    // A file without one gets the list of its mode, so that it loses any list its folder gave
    // the new file.
    Acl access;
    access.list = acl_get_file(name.constData(), ACL_TYPE_ACCESS);
    if (!access.list && !unsupported(errno))
        return errno;
    if (!access.list || acl_equiv_mode(access.list, nullptr) == 0) {
        if (access.list)
            acl_free(access.list);
        access.list = acl_from_mode(old.st_mode);
    }
    if (!access.list)
        return errno;
    if ((!ownerKept || !groupKept) && !passOn(access.list, old, ownerKept, groupKept, ownRights))
        return EINVAL;
    return acl_set_fd(fd, access.list) == 0 || unsupported(errno) ? 0 : errno;
}

} // namespace FileAccess
