#include "platform/reports/export_file.h"

#include "platform/app/runtime_error.h"
#include "platform/reports/report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kMarker = QStringLiteral(".tessaleaf-export-");
constexpr int kRandomLetters = 6;

[[noreturn]] void failed(const QString& path, const QString& why) {
    throw RuntimeError(
        reportErrorExportFailed,
        QStringLiteral("The export file '%1' could not be written: %2.").arg(path, why));
}

QString reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The file that path names once its symbolic links are followed, whether or not it exists.
QString followLinks(const QString& path) {
    QString target = QFileInfo(path).absoluteFilePath();
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            return target;
        target = info.symLinkTarget();
    }
    failed(path, reason(ELOOP));
}

// The start of a temporary's name: the target's name, shortened so that the whole name stays
// within the file system's limit of 255 bytes.
QString temporaryStem(const QString& fileName) {
    QString stem = QLatin1Char('.') + fileName;
    while (QFile::encodeName(stem).size() > 200)
        stem.chop(stem.back().isLowSurrogate() ? 2 : 1);
    return stem + kMarker;
}

QString temporaryName(const QString& fileName) {
    static const QString letters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString name = temporaryStem(fileName);
    for (int i = 0; i < kRandomLetters; ++i)
        name += letters.at(QRandomGenerator::global()->bounded(letters.size()));
    return name;
}

// A killed export leaves its temporary behind. One whose lock can be taken has no export
// writing it any more.
void removeStaleTemporaries(const QDir& folder, const QString& fileName) {
    const QRegularExpression ours(QLatin1Char('^') +
                                  QRegularExpression::escape(temporaryStem(fileName)) +
                                  QStringLiteral("[A-Za-z0-9]{%1}$").arg(kRandomLetters));
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!ours.match(name).hasMatch())
            continue;
        const QByteArray stale = QFile::encodeName(folder.filePath(name));
        const int fd = ::open(stale.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(stale.constData());
        ::close(fd);
    }
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        if (written == 0) {
            errno = EIO;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// The folder's entry of a renamed file is on the disk only once the folder is flushed too.
int syncFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int result = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return result;
}

} // namespace

void WriteExportFile(const QString& path, const QByteArray& bytes) {
    const QString target = followLinks(path);
    const QByteArray targetName = QFile::encodeName(target);
    struct stat existing {};
    const bool exists = ::stat(targetName.constData(), &existing) == 0;
    if (exists) {
        if (S_ISDIR(existing.st_mode))
            failed(path, reason(EISDIR));
        if (!S_ISREG(existing.st_mode))
            failed(path, QStringLiteral("it is not a regular file"));
        // The administrator could write it anyway; a file its owner made read-only stays so.
        if ((existing.st_mode & 0222) == 0 || ::access(targetName.constData(), W_OK) != 0)
            failed(path, reason(EACCES));
    }

    const QFileInfo info(target);
    const QDir folder = info.absoluteDir();
    removeStaleTemporaries(folder, info.fileName());

    QByteArray temporary;
    int fd = -1;
    do {
        temporary = QFile::encodeName(folder.filePath(temporaryName(info.fileName())));
        // Created with the access of any new file; one that replaces a file gets its access.
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    0666);
    } while (fd < 0 && errno == EEXIST);
    if (fd < 0)
        failed(path, reason(errno));
    // Held until the file is in place, so that no other export takes it for a stale one.
    ::flock(fd, LOCK_EX);

    const auto abandon = [&](int error) {
        ::unlink(temporary.constData());
        ::close(fd);
        failed(path, reason(error));
    };
    if (!writeAll(fd, bytes))
        abandon(errno);
    if (exists && ::fchmod(fd, existing.st_mode & 07777) != 0)
        abandon(errno);
    if (::fsync(fd) != 0)
        abandon(errno);
    if (::rename(temporary.constData(), targetName.constData()) != 0)
        abandon(errno);
    const int folderError = syncFolder(folder.absolutePath());
    const int closeError = ::close(fd) == 0 ? 0 : errno;
    if (folderError != 0)
        failed(path, reason(folderError));
    if (closeError != 0)
        failed(path, reason(closeError));
}
