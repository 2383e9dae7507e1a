#include "platform/app/durable_files.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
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

int FlushFile(const QString& path) {
    return flushOpened(path, O_RDONLY);
}

int FlushFolder(const QString& folder) {
    return flushOpened(folder, O_RDONLY | O_DIRECTORY);
}

int PlaceFile(const QString& from, const QString& to) {
    if (const int error = FlushFile(from))
        return error;
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return errno;
    return FlushFolder(QFileInfo(to).absolutePath());
}

} // namespace DurableFiles
