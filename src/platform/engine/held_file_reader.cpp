#include "platform/engine/held_file_reader.h"

#include "platform/app/durable_files.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::error_code lastError() {
    return {errno, std::generic_category()};
}

} // namespace

HeldFileReader::~HeldFileReader() {
    if (mFd >= 0)
        ::close(mFd);
}

bool HeldFileReader::open(const QString& path) {
    if (mFd >= 0)
        return false;
    mFd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    return mFd >= 0;
}

qint64 HeldFileReader::size() const {
    struct stat info {};
    return mFd >= 0 && ::fstat(mFd, &info) == 0 ? qint64(info.st_size) : 0;
}

QByteArray HeldFileReader::read(qint64 offset, qint64 length) const {
    if (mFd < 0 || offset < 0 || length <= 0)
        return {};
    QByteArray bytes(length, Qt::Uninitialized);
    qint64 done = 0;
    while (done < length) {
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

std::error_code HeldFileReader::copyTo(const QString& target) const {
    struct stat info {};
    if (mFd < 0)
        return std::make_error_code(std::errc::bad_file_descriptor);
    if (::fstat(mFd, &info) != 0)
        return lastError();
    const int out = ::open(QFile::encodeName(target).constData(),
                           O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 07777);
    if (out < 0)
        return lastError();
    std::error_code failure;
    constexpr qint64 kChunk = 1 << 20;
    for (qint64 offset = 0; !failure && offset < info.st_size;) {
        errno = 0;
        const QByteArray chunk = read(offset, qMin(kChunk, qint64(info.st_size) - offset));
        if (chunk.isEmpty())
            failure = errno != 0 ? lastError() : std::make_error_code(std::errc::io_error);
        if (!failure && !DurableFiles::WriteAll(out, chunk))
            failure = lastError();
        offset += chunk.size();
    }
    if (::close(out) != 0 && !failure)
        failure = lastError();
    return failure;
}
