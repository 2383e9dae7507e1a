/*
 * Keeps one descriptor per reader. open or openToRead sets it once, read and size use it without
 * moving a file offset, hold takes a non-blocking exclusive flock through it, and the destructor
 * closes it. A second open is refused and the first descriptor stays.
 */
#include "platform/engine/held_file_reader.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

HeldFileReader::~HeldFileReader() {
    if (mFd >= 0)
        ::close(mFd);
}

bool HeldFileReader::open(const QString& path) {
    return openWith(path, O_RDWR);
}

bool HeldFileReader::openToRead(const QString& path) {
    return openWith(path, O_RDONLY);
}

bool HeldFileReader::openWith(const QString& path, int access) {
    if (mFd >= 0)
        return false;
    // O_CLOEXEC keeps the descriptor out of programs this process starts.
    mFd = ::open(QFile::encodeName(path).constData(), access | O_CLOEXEC);
    return mFd >= 0;
}

qint64 HeldFileReader::size() const {
    struct stat info {};
    // Gives 0 both for a closed reader and when fstat fails.
    return mFd >= 0 && ::fstat(mFd, &info) == 0 ? qint64(info.st_size) : 0;
}

QByteArray HeldFileReader::read(qint64 offset, qint64 length) const {
    if (mFd < 0 || offset < 0 || length <= 0)
        return {};
    QByteArray bytes(length, Qt::Uninitialized);
    qint64 done = 0;
    while (done < length) {
        // pread at offset + done. EINTR is retried, and a 0 return means end of file, so a
        // 100-byte file read at 90 for 20 bytes gives 10.
        const ssize_t got = ::pread(mFd, bytes.data() + done, size_t(length - done), offset + done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {};
        if (got == 0)
            break;
        done += got;
    }
    bytes.truncate(done);
    return bytes;
}

int HeldFileReader::hold() const {
    if (mFd < 0)
        return EBADF;
    // LOCK_NB returns errno at once when another holder has the file, instead of waiting.
    return ::flock(mFd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
}
