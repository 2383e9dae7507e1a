#include "platform/app/file_access.h"

#include <QFile>
#include <QFileInfo>
#include <acl/libacl.h>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <sys/acl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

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

// The user or group id that entry names.
id_t qualifierOf(acl_entry_t entry) {
    void* qualifier = acl_get_qualifier(entry);
    const id_t id = qualifier ? *static_cast<const id_t*>(qualifier) : id_t(-1);
    acl_free(qualifier);
    return id;
}

// The entry of tag in list, and of the user or group id where the tag names one; none when the
// list has no such entry.
acl_entry_t entryOf(acl_t list, acl_tag_t tag, id_t id = 0) {
    acl_entry_t entry = nullptr;
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(list, which, &entry) == 1;
         which = ACL_NEXT_ENTRY) {
        if (tagOf(entry) != tag)
            continue;
        if ((tag != ACL_USER && tag != ACL_GROUP) || qualifierOf(entry) == id)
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

// Whether entry gives its rights to the members of a group.
bool ofGroups(acl_entry_t entry) {
    const acl_tag_t tag = tagOf(entry);
    return tag == ACL_GROUP_OBJ || tag == ACL_GROUP;
}

// The groups of the user id as the system's user and group database lists them; none where it
// does not know the user.
std::optional<std::vector<gid_t>> groupsOf(uid_t user) {
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? size_t(suggested) : 16384);
    struct passwd account {};
    struct passwd* found = nullptr;
    while (::getpwuid_r(user, &account, buffer.data(), buffer.size(), &found) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (!found)
        return std::nullopt;
    int count = 64;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    if (::getgrouplist(account.pw_name, account.pw_gid, groups.data(), &count) < 0) {
        groups.resize(size_t(count));
        if (::getgrouplist(account.pw_name, account.pw_gid, groups.data(), &count) < 0)
            return std::nullopt;
    }
    groups.resize(size_t(count));
    return groups;
}

// The rights that the user id has through list when it is neither the file's owner nor named by
// an entry of its own: those of the group entries of its groups, the file's group being group,
// or else those of others. Where its groups are not known, the rights that any user has whatever
// its groups, when there are such; none otherwise.
std::optional<unsigned> rightsAsAnother(acl_t list, uid_t user, gid_t group) {
    const unsigned others = rightsOf(entryOf(list, ACL_OTHER));
    const std::optional<std::vector<gid_t>> groups = groupsOf(user);
    bool matched = false;
    bool alike = true;
    unsigned rights = 0;
    acl_entry_t entry = nullptr;
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(list, which, &entry) == 1;
         which = ACL_NEXT_ENTRY) {
        if (!ofGroups(entry))
            continue;
        alike = alike && rightsOf(entry) == others;
        const gid_t named = tagOf(entry) == ACL_GROUP_OBJ ? group : gid_t(qualifierOf(entry));
        if (groups && std::find(groups->cbegin(), groups->cend(), named) != groups->cend()) {
            matched = true;
            rights |= rightsOf(entry);
        }
    }
    if (groups)
        return matched ? rights : others;
    return alike ? std::optional<unsigned>(others) : std::nullopt;
}

// Whether the group entry of list gives the members of its group nothing that they would not
// have without it: as others they would have its rights, and a member whom another group entry
// gives rights loses none that this one gives.
bool givesNothingMore(acl_t list, acl_entry_t given) {
    const unsigned rights = rightsOf(given);
    if (rights != rightsOf(entryOf(list, ACL_OTHER)))
        return false;
    acl_entry_t entry = nullptr;
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(list, which, &entry) == 1;
         which = ACL_NEXT_ENTRY) {
        if (entry != given && ofGroups(entry) && (rights & ~rightsOf(entry)) != 0)
            return false;
    }
    return true;
}

// The mask covers the entries that it limits; a list that names nobody needs none, and is then
// that of a mode.
bool fitMask(acl_t& list) {
    acl_entry_t entry = nullptr;
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(list, which, &entry) == 1;
         which = ACL_NEXT_ENTRY) {
        if (tagOf(entry) == ACL_USER || tagOf(entry) == ACL_GROUP)
            return acl_calc_mask(&list) == 0;
    }
    acl_entry_t mask = entryOf(list, ACL_MASK);
    return !mask || acl_delete_entry(list, mask) == 0;
}

// Makes list, the access list of the file old, that of the new file made, which could not keep
// old's owner or group: whoever could open old may open the new file as they could, with the
// same rights. The old owner, or the old group, then has an entry of its own with the rights it
// had, unless it has them without one; the new file's owner, this user, has the old owner's
// rights and its own over old, ownRights; and the new file's group what its members had, through
// an entry of their group or as others.
bool passOn(acl_t& list, const struct stat& old, const struct stat& made, bool ownerKept,
            bool groupKept, unsigned ownRights) {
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
    if (!groupKept) {
        // Members of the old group had the rights of every entry that names it.
        unsigned group = rightsOf(entryOf(list, ACL_GROUP_OBJ));
        if (acl_entry_t named = entryOf(list, ACL_GROUP, old.st_gid))
            group |= rightsOf(named);
        // A member of a file's group never falls back on the rights of others: the new group's
        // members keep those of its own entry, or those they had as others.
        unsigned newGroup = rightsOf(entryOf(list, ACL_OTHER));
        if (acl_entry_t own = entryOf(list, ACL_GROUP, made.st_gid)) {
            newGroup = rightsOf(own);
            if (acl_delete_entry(list, own) != 0)
                return false;
        }
        acl_entry_t named = namedEntry(list, ACL_GROUP, old.st_gid);
        if (!setRights(entryOf(list, ACL_GROUP_OBJ), newGroup) || !setRights(named, group) ||
            (givesNothingMore(list, named) && acl_delete_entry(list, named) != 0))
            return false;
    }
    if (!ownerKept) {
        const unsigned owner = rightsOf(entryOf(list, ACL_USER_OBJ));
        if (!setRights(entryOf(list, ACL_USER_OBJ), owner | ownRights))
            return false;
        if (acl_entry_t named = entryOf(list, ACL_USER, old.st_uid);
            named && acl_delete_entry(list, named) != 0)
            return false;
        if (rightsAsAnother(list, old.st_uid, made.st_gid) != owner &&
            !setRights(namedEntry(list, ACL_USER, old.st_uid), owner))
            return false;
    }
    return fitMask(list);
}

// The mode's permission bits that list gives: its mask stands for the group's where it has one.
mode_t permissionsOf(acl_t list) {
    acl_entry_t group = entryOf(list, ACL_MASK);
    if (!group)
        group = entryOf(list, ACL_GROUP_OBJ);
    return mode_t(rightsOf(entryOf(list, ACL_USER_OBJ)) << 6 | rightsOf(group) << 3 |
                  rightsOf(entryOf(list, ACL_OTHER)));
}

// The permission bits of a mode that gives nobody more than list does: the owning group what
// the mask lets through, and neither that group nor others more than any user or group the list
// names, who, without its entry, would have the rights of one of them.
mode_t narrowestPermissionsOf(acl_t list) {
    const acl_entry_t mask = entryOf(list, ACL_MASK);
    const unsigned allowed = mask ? rightsOf(mask) : 07;
    unsigned group = rightsOf(entryOf(list, ACL_GROUP_OBJ)) & allowed;
    unsigned others = rightsOf(entryOf(list, ACL_OTHER));
    acl_entry_t entry = nullptr;
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(list, which, &entry) == 1;
         which = ACL_NEXT_ENTRY) {
        const unsigned named = rightsOf(entry) & allowed;
        if (tagOf(entry) == ACL_USER)
            group &= named;
        if (tagOf(entry) == ACL_USER || tagOf(entry) == ACL_GROUP)
            others &= named;
    }
    return mode_t(rightsOf(entryOf(list, ACL_USER_OBJ)) << 6 | group << 3 | others);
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

int TakeAccessOf(int fd, const QString& original, NewFile kind) {
    const QByteArray name = QFile::encodeName(original);
    struct stat old {};
    struct stat made {};
    if (::stat(name.constData(), &old) != 0)
        return errno;
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        ::fchown(fd, uid_t(-1), old.st_gid);
    // What the file shows tells, not what the calls said: some file systems ignore a change of
    // owner without a word.
    if (::fstat(fd, &made) != 0)
        return errno;
    const bool ownerKept = made.st_uid == old.st_uid;
    const bool groupKept = made.st_gid == old.st_gid;
    const unsigned ownRights = ownerKept ? 0 : rightsOver(name);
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
    if ((!ownerKept || !groupKept) &&
        !passOn(access.list, old, made, ownerKept, groupKept, ownRights))
        return EINVAL;
    mode_t mode = (old.st_mode & (S_ISUID | S_ISGID | S_ISVTX)) | permissionsOf(access.list);
    if (!groupKept)
        mode &= ~mode_t(S_ISGID);
    // The new file is this user's own: a refusal is that of a file system that gives every file
    // the modes it was mounted with, as is a change that leaves the mode as it was. Such a file
    // system decides itself who may use the file.
    bool ownModes = ::fchmod(fd, mode) != 0;
    if (ownModes && !KeepsItsOwnModes(errno))
        return errno;
    struct stat shown {};
    if (::fstat(fd, &shown) != 0)
        return errno;
    ownModes = ownModes || (shown.st_mode & 0777) != (mode & 0777);
    if (acl_set_fd(fd, access.list) == 0 || ownModes)
        return 0;
    // A file system that keeps no list, or refuses it, loses nothing where the mode says it all.
    const int refused = errno;
    if (!unsupported(refused) && refused != EPERM)
        return refused;
    if (acl_equiv_mode(access.list, nullptr) == 0)
        return 0;
    if (!unsupported(refused))
        return refused;
    if (kind == NewFile::Replacement)
        return kRightsWouldBeLost;
    return ::fchmod(fd, (mode & ~mode_t(0777)) | narrowestPermissionsOf(access.list)) == 0 ? 0
                                                                                           : errno;
}

QString ReasonOf(int error) {
    if (error == kRightsWouldBeLost)
        return QStringLiteral("The file system keeps no access lists, and without one the new file "
                              "cannot give everyone who may use the original the rights they have");
    return qt_error_string(error);
}

int MayReplace(const QString& path) {
    struct stat file {};
    struct stat folder {};
    if (::stat(QFile::encodeName(path).constData(), &file) != 0 ||
        ::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &folder) != 0)
        return 0;
    // The user the system checks file accesses by; an id that is none changes nothing.
    const uid_t user = uid_t(::setfsuid(uid_t(-1)));
    const bool mine = user == 0 || file.st_uid == user || folder.st_uid == user;
    return (folder.st_mode & S_ISVTX) == 0 || mine ? 0 : EPERM;
}

} // namespace FileAccess
