#include "platform/app/writable_by_owner.h"

#include <sys/stat.h>
#include <unistd.h>

WritableByOwner::WritableByOwner(int fd)
    : mFd(fd) {
    struct stat file {};
    constexpr mode_t kReadWrite = S_IRUSR | S_IWUSR;
    if (::fstat(fd, &file) != 0 || file.st_uid != ::geteuid() ||
        (file.st_mode & kReadWrite) == kReadWrite)
        return;
    mMode = file.st_mode & 07777;
    // Only the owner's bits change: the group's bits of a file with an access list are its
    // mask, and stay as they are, and so do the list's entries.
    mWidened = ::fchmod(fd, mMode | kReadWrite) == 0;
}

WritableByOwner::~WritableByOwner() {
    if (mWidened)
        ::fchmod(mFd, mMode);
}
