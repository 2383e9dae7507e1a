#include "platform/desktop/passing_files.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PassingFiles {

namespace {

constexpr int kRandomLetters = 6;

QString randomLetters() {
    static const QString letters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString text;
    for (int i = 0; i < kRandomLetters; ++i)
        text += letters.at(QRandomGenerator::global()->bounded(letters.size()));
    return text;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

const QString kRandomPart = QStringLiteral("[A-Za-z0-9]{%1}").arg(kRandomLetters);

int CreateHeld(const QString& folder, const QString& prefix, const QString& suffix, unsigned mode,
               QByteArray& path) {
    const QDir dir(folder);
    for (;;) {
        path = QFile::encodeName(dir.filePath(prefix + randomLetters() + suffix));
        const int fd =
            ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return -1;
        int locked = 0;
        do
            locked = ::flock(fd, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        // A clean-up that found the new file before this hold took it for a stale one and
        // removed it while holding it: this write starts again under another name.
        struct stat info {};
        if (::fstat(fd, &info) != 0 || info.st_nlink > 0)
            return fd;
        ::close(fd);
    }
}

void RemoveStale(const QString& folder, const QRegularExpression& ours) {
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!ours.match(name).hasMatch())
            continue;
        const QByteArray stale = QFile::encodeName(dir.filePath(name));
        const int fd = ::open(stale.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held {};
        struct stat named {};
        // Removed while held, so that a write that creates it anew cannot lose it; and only
        // while the name still stands for the file that is held.
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(stale.constData(), &named) == 0 &&
            sameFile(held, named))
            ::unlink(stale.constData());
        ::close(fd);
    }
}

} // namespace PassingFiles
