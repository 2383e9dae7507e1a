#include "platform/desktop/whole_file.h"

#include "platform/app/durable_files.h"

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

QString reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void failed(WholeFile::Failure::Stage stage, const QString& why) {
    throw WholeFile::Failure{stage, why};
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
    failed(WholeFile::Failure::Opening, reason(ELOOP));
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

// A killed write leaves its temporary behind. One whose lock can be taken has no write
// filling it any more.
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

} // namespace

WholeFile::WholeFile(const QString& path) {
    const QString target = followLinks(path);
    mTarget = QFile::encodeName(target);
    struct stat existing {};
    mExists = ::stat(mTarget.constData(), &existing) == 0;
    if (mExists) {
        if (S_ISDIR(existing.st_mode))
            failed(Failure::Opening, reason(EISDIR));
        if (!S_ISREG(existing.st_mode))
            failed(Failure::Opening, QStringLiteral("it is not a regular file"));
        // The administrator could write it anyway; a file its owner made read-only stays so.
        if ((existing.st_mode & 0222) == 0 || ::access(mTarget.constData(), W_OK) != 0)
            failed(Failure::Opening, reason(EACCES));
        mMode = existing.st_mode & 07777;
    }

    const QFileInfo info(target);
    const QDir folder = info.absoluteDir();
    mFolder = folder.absolutePath();
    removeStaleTemporaries(folder, info.fileName());

    do {
        mTemporary = QFile::encodeName(folder.filePath(temporaryName(info.fileName())));
        // Created with the access of any new file; one that replaces a file gets its access.
        mFd = ::open(mTemporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     0666);
    } while (mFd < 0 && errno == EEXIST);
    if (mFd < 0)
        failed(Failure::Opening, reason(errno));
    // Held until the file is in place, so that no other write takes it for a stale one.
    ::flock(mFd, LOCK_EX);
}

WholeFile::~WholeFile() {
    if (mFd >= 0) {
        ::unlink(mTemporary.constData());
        ::close(mFd);
    }
}

void WholeFile::abandon(int error) {
    ::unlink(mTemporary.constData());
    ::close(mFd);
    mFd = -1;
    failed(Failure::Writing, reason(error));
}

void WholeFile::write(const QByteArray& bytes) {
    if (!writeAll(mFd, bytes))
        abandon(errno);
}

void WholeFile::commit() {
    if (mExists && ::fchmod(mFd, mMode) != 0)
        abandon(errno);
    if (::fsync(mFd) != 0)
        abandon(errno);
    if (::rename(mTemporary.constData(), mTarget.constData()) != 0)
        abandon(errno);
    const int folderError = DurableFiles::FlushFolder(mFolder);
    const int closeError = ::close(mFd) == 0 ? 0 : errno;
    mFd = -1;
    if (folderError != 0)
        failed(Failure::Writing, reason(folderError));
    if (closeError != 0)
        failed(Failure::Writing, reason(closeError));
}
