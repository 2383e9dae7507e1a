/*
 * Wraps POSIX calls so that writes, flushes and renames report the system's error number instead
 * of throwing. PlaceFile orders them as flush the source, rename, then flush the target's folder.
 * RenameNoReplace falls back from renameat2 to link and unlink, and then to a plain rename made
 * after an lstat check.
 */
#include "platform/app/durable_files.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DurableFiles {

namespace {

int flushOpened(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // A file system that cannot flush a folder says EINVAL; there is nothing more to do there.
    int result = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    if (::close(fd) != 0 && result == 0)
        result = errno;
    return result;
}

} // namespace

bool WriteAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        // A write that returns zero would repeat forever, so it is reported as EIO.
        if (written == 0) {
            errno = EIO;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

int FlushFile(const QString& path) {
    return flushOpened(path, O_RDONLY);
}

int FlushFolder(const QString& folder) {
    return flushOpened(folder, O_RDONLY | O_DIRECTORY);
}

Placement PlaceFile(const QString& from, const QString& to) {
    if (const int error = FlushFile(from))
        return {error, false};
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return {errno, false};
    return {FlushFolder(QFileInfo(to).absolutePath()), true};
}

QString LinkedFile(const QString& path) {
    const QString linked = QFileInfo(path).canonicalFilePath();
    return linked.isEmpty() ? path : linked;
}

int RenameNoReplace(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return 0;
    // Only the errors that mean the call or flag is unsupported fall through; EEXIST and every
    // other error return here.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP && errno != EOPNOTSUPP)
        return errno;
    // link fails with EEXIST when the target exists, which gives the no-replace check; if unlink
    // then fails, both names remain and its errno is returned.
    if (::link(source.constData(), target.constData()) == 0)
        return ::unlink(source.constData()) == 0 ? 0 : errno;
    if (errno == EEXIST)
        return EEXIST;
    struct stat taken {};
    if (::lstat(target.constData(), &taken) == 0)
        return EEXIST;
    return ::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
}

} // namespace DurableFiles
