#include "platform/app/held_files.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace HeldFiles {

namespace {

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens a file only to learn whether it is held: never through a link, and never waiting.
int openToTest(const QByteArray& path) {
    return ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

} // namespace

int CreateHeld(const QString& path, unsigned mode) {
    const QByteArray name = QFile::encodeName(path);
    for (;;) {
        const int fd =
            ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0)
            return -1;
        int locked = 0;
        do
            locked = ::flock(fd, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        // A clean-up that found the new file before this hold took it for a stale one and
        // removed it while holding it: the name is free again, and is made anew.
        struct stat info {};
        if (locked == 0 && ::fstat(fd, &info) == 0 && info.st_nlink > 0)
            return fd;
        const int error = locked != 0 ? errno : 0;
        ::close(fd);
        if (error != 0) {
            ::unlink(name.constData());
            errno = error;
            return -1;
        }
    }
}

bool IsHeld(const QString& path) {
    const int fd = openToTest(QFile::encodeName(path));
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

bool RemoveUnlessHeld(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = openToTest(name);
    if (fd < 0)
        return false;
    struct stat held {};
    struct stat named {};
    bool removed = false;
    // Removed while held, so that a write that makes it anew cannot lose it; and only while the
    // name still stands for the file that is held.
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(name.constData(), &named) == 0 &&
        sameFile(held, named))
        removed = ::unlink(name.constData()) == 0;
    ::close(fd);
    return removed;
}

void RemoveDatabaseUnlessHeld(const QString& path) {
    // A journal goes with its file, or when that is gone already.
    if (RemoveUnlessHeld(path) || !QFileInfo::exists(path))
        RemoveUnlessHeld(path + QStringLiteral("-journal"));
}

} // namespace HeldFiles

NewFileHold::NewFileHold(const QString& path, unsigned mode)
    : mFd(HeldFiles::CreateHeld(path, mode))
    , mError(mFd < 0 ? errno : 0) {}

NewFileHold::~NewFileHold() {
    if (mFd >= 0)
        ::close(mFd);
}

NewFileHold::NewFileHold(NewFileHold&& other) noexcept
    : mFd(std::exchange(other.mFd, -1))
    , mError(other.mError) {}

NewFileHold& NewFileHold::operator=(NewFileHold&& other) noexcept {
    if (this != &other) {
        if (mFd >= 0)
            ::close(mFd);
        mFd = std::exchange(other.mFd, -1);
        mError = other.mError;
    }
    return *this;
}
