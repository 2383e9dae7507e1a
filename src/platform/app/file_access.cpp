#include "platform/app/file_access.h"

#include <QFile>
#include <acl/libacl.h>
#include <cerrno>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileAccess {

namespace {

struct Acl {
    acl_t list = nullptr;
    ~Acl() {
        if (list)
            acl_free(list);
    }
};

// Takes from list the access of the owning group, which a file that could not keep that group
// must not pass on to its own group.
bool dropOwningGroup(acl_t list) {
    acl_entry_t entry = nullptr;
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(list, which, &entry) == 1;
         which = ACL_NEXT_ENTRY) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        acl_permset_t permissions = nullptr;
        if (acl_get_tag_type(entry, &tag) != 0)
            return false;
        if (tag == ACL_GROUP_OBJ)
            return acl_get_permset(entry, &permissions) == 0 && acl_clear_perms(permissions) == 0 &&
                   acl_set_permset(entry, permissions) == 0;
    }
    return false;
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
    const bool groupKept = ::fchown(fd, old.st_uid, old.st_gid) == 0 ||
                           ::fchown(fd, uid_t(-1), old.st_gid) == 0 || made.st_gid == old.st_gid;
    mode_t mode = old.st_mode & 07777;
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
        access.list = acl_from_mode(mode);
    } else if (!groupKept && !dropOwningGroup(access.list)) {
        return EINVAL;
    }
    if (!access.list)
        return errno;
    return acl_set_fd(fd, access.list) == 0 || unsupported(errno) ? 0 : errno;
}

} // namespace FileAccess
