#include "platform/app/passing_file.h"

#include "platform/app/file_access.h"
#include "platform/app/listed_locks.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

QString journalOf(const QString& path) {
    return path + QStringLiteral("-journal");
}

// Where a passing file is born on a file system that makes no file without a name.
QString birthNameOf(const QString& path) {
    return path + QStringLiteral("-birth");
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Waits for a clean-up that is looking at the new file to let go of it.
bool hold(int fd) {
    int locked = 0;
    do
        locked = ::flock(fd, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    return locked == 0;
}

// Gives the new file its access: that of the file like, or mode less the user's mask, which the
// system applied when it made the file.
int giveAccess(int fd, const QString& like, FileAccess::NewFile kind) {
    return like.isEmpty() ? 0 : FileAccess::TakeAccessOf(fd, like, kind);
}

// Errors of a file system that makes no file without a name, or gives such a file none.
bool noNamelessFiles(int error) {
    return error == EOPNOTSUPP || error == ENOTSUP || error == EISDIR || error == EINVAL ||
           error == EPERM || error == EXDEV || error == EMLINK || error == ENOSYS ||
           error == ENOENT;
}

// Opens a file only to learn whether it is held: never through a link, and never waiting.
int openToTest(const QByteArray& path, int access = O_RDONLY) {
    return ::open(path.constData(), access | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

// Opens a file to take it over when nobody holds it: for writing where this user may, as an
// exclusive hold needs where the system carries out holds as byte-range locks (network shares).
int openToTakeOver(const QByteArray& path) {
    const int fd = openToTest(path, O_RDWR);
    return fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS) ? openToTest(path) : fd;
}

} // namespace

PassingFile::PassingFile(int fd, int error, const QString& path, bool ownsFd)
    : mFd(fd)
    , mError(error)
    , mPath(path)
    , mOwnsFd(ownsFd) {}

PassingFile::~PassingFile() {
    remove();
    close();
}

PassingFile::PassingFile(PassingFile&& other) noexcept
    : mFd(std::exchange(other.mFd, -1))
    , mError(other.mError)
    , mPath(other.mPath)
    , mLike(other.mLike)
    , mKind(other.mKind)
    , mOwnsFd(other.mOwnsFd)
    , mKept(other.mKept)
    , mHoldRefused(other.mHoldRefused) {}

PassingFile& PassingFile::operator=(PassingFile&& other) noexcept {
    if (this != &other) {
        remove();
        close();
        mFd = std::exchange(other.mFd, -1);
        mError = other.mError;
        mPath = other.mPath;
        mLike = other.mLike;
        mKind = other.mKind;
        mOwnsFd = other.mOwnsFd;
        mKept = other.mKept;
        mHoldRefused = other.mHoldRefused;
    }
    return *this;
}

void PassingFile::close() {
    if (mFd >= 0 && mOwnsFd)
        ::close(mFd);
    mFd = -1;
}

PassingFile PassingFile::create(const QString& path, const QString& like) {
    return createLike(path, like, FileAccess::NewFile::Replacement);
}

PassingFile PassingFile::createCopy(const QString& path, const QString& like) {
    return createLike(path, like, FileAccess::NewFile::Copy);
}

PassingFile PassingFile::createLike(const QString& path, const QString& like,
                                    FileAccess::NewFile kind) {
    PassingFile made = create(path, like, 0600, kind);
    made.mLike = like;
    made.mKind = kind;
    return made;
}

PassingFile PassingFile::create(const QString& path, unsigned mode) {
    return create(path, QString(), mode, FileAccess::NewFile::Replacement);
}

PassingFile PassingFile::create(const QString& path, const QString& like, unsigned mode,
                                FileAccess::NewFile kind) {
    const QByteArray name = QFile::encodeName(path);
    // First choice: a file without a name, held and given its access before it takes its name,
    // which fails when something has that name already.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd < 0 && !noNamelessFiles(errno))
        return PassingFile(-1, errno, path, true);
    if (fd >= 0) {
        const bool held = hold(fd);
        const int error = held ? giveAccess(fd, like, kind) : errno;
        if (error != 0) {
            ::close(fd);
            PassingFile refused(-1, error, path, true);
            refused.mHoldRefused = !held;
            return refused;
        }
        const QByteArray nameless = "/proc/self/fd/" + QByteArray::number(fd);
        if (::linkat(AT_FDCWD, nameless.constData(), AT_FDCWD, name.constData(),
                     AT_SYMLINK_FOLLOW) == 0)
            return PassingFile(fd, 0, path, true);
        const int refused = errno;
        ::close(fd);
        if (!noNamelessFiles(refused))
            return PassingFile(-1, refused, path, true);
    }
    // Else the file is born under a name of its own and takes its passing name once it is held
    // and has its access. A clean-up that found it before then took it for a leftover and
    // removed it: it is made anew.
    const QString birth = birthNameOf(path);
    const QByteArray born = QFile::encodeName(birth);
    for (;;) {
        fd = ::open(born.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0)
            return PassingFile(-1, errno, path, true);
        PassingFile made(fd, 0, birth, true);
        const bool held = hold(fd);
        int error = held ? giveAccess(fd, like, kind) : errno;
        if (error == 0 && !made.named()) {
            made.mKept = true;
            continue;
        }
        if (error == 0)
            error = made.placeAt(path);
        if (error == 0)
            return made;
        made.remove();
        made.close();
        made.mError = error;
        made.mPath = path;
        made.mHoldRefused = !held;
        return made;
    }
}

PassingFile PassingFile::secondName(const QString& file, int heldFd, const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (::link(QFile::encodeName(file).constData(), name.constData()) != 0)
        return PassingFile(-1, errno, path, false);
    PassingFile second(heldFd, 0, path, false);
    // The name given is of the file held, unless another took the file's name in between.
    if (!second.named()) {
        ::unlink(name.constData());
        second.mFd = -1;
        second.mError = ESTALE;
    }
    return second;
}

bool PassingFile::named() const {
    struct stat held {};
    struct stat named {};
    return mFd >= 0 && ::fstat(mFd, &held) == 0 &&
           ::lstat(QFile::encodeName(mPath).constData(), &named) == 0 && sameFile(held, named);
}

bool PassingFile::write(const QByteArray& bytes) {
    return DurableFiles::WriteAll(mFd, bytes);
}

int PassingFile::copyFrom(int source) {
    constexpr qint64 kChunk = 1 << 20;
    QByteArray chunk(kChunk, Qt::Uninitialized);
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(source, chunk.data(), size_t(kChunk), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            break;
        if (!DurableFiles::WriteAll(mFd, QByteArray::fromRawData(chunk.constData(), got)))
            return errno;
        offset += got;
    }
    return ::fsync(mFd) == 0 ? 0 : errno;
}

DurableFiles::Placement PassingFile::placeOver(const QString& to) {
    if (!named())
        return {ENOENT, false};
    if (const int error = giveAccess(mFd, mLike, mKind))
        return {error, false};
    if (const int error = DurableFiles::FlushFile(mPath))
        return {error, false};
    if (::rename(QFile::encodeName(mPath).constData(), QFile::encodeName(to).constData()) != 0)
        return {errno, false};
    mPath = to;
    mKept = true;
    return {DurableFiles::FlushFolder(QFileInfo(to).absolutePath()), true};
}

int PassingFile::placeAt(const QString& to) {
    if (!named())
        return ENOENT;
    const int error = DurableFiles::RenameNoReplace(mPath, to);
    if (error == 0)
        mPath = to;
    return error;
}

void PassingFile::remove() {
    if (mFd < 0 || mKept)
        return;
    mKept = true;
    // A name that stands for another file now, and its journal, are that file's.
    if (!named())
        return;
    ::unlink(QFile::encodeName(mPath).constData());
    ::unlink(QFile::encodeName(journalOf(mPath)).constData());
}

bool PassingFile::RemoveLeftover(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat found {};
    const bool there = ::lstat(name.constData(), &found) == 0;
    const bool removed = there && removeUnheld(name, found);
    // A journal goes with its file: a job that writes one holds the file it belongs to. A file
    // killed at its birth is no one's.
    QList<QString> others{birthNameOf(path)};
    if (removed || !there)
        others.append(journalOf(path));
    for (const QString& other : std::as_const(others)) {
        const QByteArray otherName = QFile::encodeName(other);
        if (::lstat(otherName.constData(), &found) == 0)
            removeUnheld(otherName, found);
    }
    return removed;
}

bool PassingFile::removeUnheld(const QByteArray& name, const struct stat& found) {
    if (!S_ISREG(found.st_mode))
        return false;
    struct stat named {};
    const int fd = openToTakeOver(name);
    if (fd < 0) {
        // A file that this user may not open may still be held: by another user's job, at its
        // birth or under an access that has changed since. The locks the system lists tell;
        // where they cannot be read, the file stays.
        const bool refused = errno == EACCES || errno == EPERM;
        return refused && ListedLocks::AnyOn(found) == false &&
               ::lstat(name.constData(), &named) == 0 && sameFile(found, named) &&
               ::unlink(name.constData()) == 0;
    }
    // Removed while held, so that a job that makes it anew cannot lose it; and only while the
    // name still stands for the file that is held.
    struct stat held {};
    const bool removed = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
                         ::lstat(name.constData(), &named) == 0 && sameFile(held, named) &&
                         ::unlink(name.constData()) == 0;
    ::close(fd);
    return removed;
}

const QString PassingFile::kCompanions = QStringLiteral("(?:-journal|-birth)?");

QString PassingFile::OwnerOf(const QString& name) {
    for (const QString& companion : {journalOf(QString()), birthNameOf(QString())}) {
        if (name.endsWith(companion))
            return name.chopped(companion.size());
    }
    return name;
}

bool PassingFile::IsHeld(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = openToTest(name);
    if (fd < 0) {
        // One that this user may not open is held unless the locks the system lists say not.
        struct stat found {};
        const bool refused = errno == EACCES || errno == EPERM;
        return refused && ::lstat(name.constData(), &found) == 0 &&
               ListedLocks::AnyOn(found) != false;
    }
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}
