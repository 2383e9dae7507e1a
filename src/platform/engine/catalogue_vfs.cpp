#include "platform/engine/catalogue_vfs.h"

#include "platform/app/file_access.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

constexpr char kName[] = "tessaleaf";

sqlite3_vfs* systemLayer(sqlite3_vfs* vfs) {
    return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

// Gives the new file open at fd the access of the database at database; false when it cannot.
bool givenAccess(int fd, const char* database) {
    return FileAccess::TakeAccessOf(fd, QFile::decodeName(database)) == 0;
}

// Makes the journal at name with the access of its database, unless something has that name.
// Born without a name, it takes its name only once it has that access, so that no program,
// killed or not, ever leaves one that the database's users may not open. A file system that
// makes no file without a name has it made under its name and given its access at once. Where
// the access cannot be given, nothing is made here, and SQLite makes the journal as it always
// does.
void makeWithAccessOf(const char* name, const char* database) {
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(name)).absolutePath());
    int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) {
        int refused = 0;
        if (givenAccess(fd, database)) {
            const QByteArray nameless = "/proc/self/fd/" + QByteArray::number(fd);
            if (::linkat(AT_FDCWD, nameless.constData(), AT_FDCWD, name, AT_SYMLINK_FOLLOW) != 0)
                refused = errno;
        }
        ::close(fd);
        // Made, named by another meanwhile, or given no access: SQLite goes on from here.
        if (refused == 0 || refused == EEXIST)
            return;
    }
    fd = ::open(name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    if (!givenAccess(fd, database))
        ::unlink(name);
    ::close(fd);
}

int openFile(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
             int* outFlags) {
    // A rollback journal, or a write-ahead log, is what SQLite makes beside a database for a
    // change, and leaves there when its program ends during it. Its other files lie in the
    // temporary folder or have no name; a journal of journals, which a change of two attached
    // files makes, never comes about: the engine changes one file at a time.
    if (name && (flags & SQLITE_OPEN_CREATE) != 0 &&
        (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL)) != 0) {
        makeWithAccessOf(name, sqlite3_filename_database(name));
        // A journal that stands there already is opened as it is: a shared folder with the
        // sticky bit where the system protects its users' files refuses a create of another
        // user's file, even one that its list lets this user write (the emptied journal of
        // another user's change).
        if (::access(name, F_OK) == 0 &&
            systemLayer(vfs)->xOpen(systemLayer(vfs), name, file, flags & ~SQLITE_OPEN_CREATE,
                                    outFlags) == SQLITE_OK)
            return SQLITE_OK;
    }
    return systemLayer(vfs)->xOpen(systemLayer(vfs), name, file, flags, outFlags);
}

// Empties the file at name and has that on the disk; false when it cannot.
bool emptied(const char* name) {
    const int fd = ::open(name, O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool done = ::ftruncate(fd, 0) == 0 && ::fsync(fd) == 0;
    ::close(fd);
    return done;
}

int deleteFile(sqlite3_vfs* vfs, const char* name, int syncFolder) {
    const int rc = systemLayer(vfs)->xDelete(systemLayer(vfs), name, syncFolder);
    // A shared folder with the sticky bit lets only a file's owner, or the folder's, remove it:
    // the journal of another user's change, rolled back by this user, or a journal of another
    // user's that this user's changes went on to use, would stay full, and every later open
    // would roll it back again. Emptied, it is as good as gone: SQLite takes an empty journal
    // for one that holds no change, as in its own journal mode that empties journals.
    if (rc == SQLITE_IOERR_DELETE && QByteArray(name).endsWith("-journal") && emptied(name))
        return SQLITE_OK;
    return rc;
}

int accessFile(sqlite3_vfs* vfs, const char* name, int flags, int* result) {
    return systemLayer(vfs)->xAccess(systemLayer(vfs), name, flags, result);
}

int fullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    return systemLayer(vfs)->xFullPathname(systemLayer(vfs), name, size, out);
}

void* dlOpen(sqlite3_vfs* vfs, const char* name) {
    return systemLayer(vfs)->xDlOpen(systemLayer(vfs), name);
}

void dlError(sqlite3_vfs* vfs, int size, char* out) {
    systemLayer(vfs)->xDlError(systemLayer(vfs), size, out);
}

void (*dlSym(sqlite3_vfs* vfs, void* library, const char* symbol))(void) {
    return systemLayer(vfs)->xDlSym(systemLayer(vfs), library, symbol);
}

void dlClose(sqlite3_vfs* vfs, void* library) {
    systemLayer(vfs)->xDlClose(systemLayer(vfs), library);
}

int randomness(sqlite3_vfs* vfs, int size, char* out) {
    return systemLayer(vfs)->xRandomness(systemLayer(vfs), size, out);
}

int sleepFor(sqlite3_vfs* vfs, int microseconds) {
    return systemLayer(vfs)->xSleep(systemLayer(vfs), microseconds);
}

int currentTime(sqlite3_vfs* vfs, double* now) {
    return systemLayer(vfs)->xCurrentTime(systemLayer(vfs), now);
}

int lastError(sqlite3_vfs* vfs, int size, char* out) {
    return systemLayer(vfs)->xGetLastError(systemLayer(vfs), size, out);
}

int currentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* now) {
    return systemLayer(vfs)->xCurrentTimeInt64(systemLayer(vfs), now);
}

int setSystemCall(sqlite3_vfs* vfs, const char* call, sqlite3_syscall_ptr replacement) {
    return systemLayer(vfs)->xSetSystemCall(systemLayer(vfs), call, replacement);
}

sqlite3_syscall_ptr getSystemCall(sqlite3_vfs* vfs, const char* call) {
    return systemLayer(vfs)->xGetSystemCall(systemLayer(vfs), call);
}

const char* nextSystemCall(sqlite3_vfs* vfs, const char* call) {
    return systemLayer(vfs)->xNextSystemCall(systemLayer(vfs), call);
}

bool registerVfs() {
    sqlite3_initialize();
    sqlite3_vfs* own = sqlite3_vfs_find("unix");
    if (!own || own->iVersion < 3)
        return false;
    static sqlite3_vfs vfs{};
    vfs.iVersion = 3;
    vfs.szOsFile = own->szOsFile;
    vfs.mxPathname = own->mxPathname;
    vfs.zName = kName;
    vfs.pAppData = own;
    vfs.xOpen = openFile;
    vfs.xDelete = deleteFile;
    vfs.xAccess = accessFile;
    vfs.xFullPathname = fullPathname;
    vfs.xDlOpen = dlOpen;
    vfs.xDlError = dlError;
    vfs.xDlSym = dlSym;
    vfs.xDlClose = dlClose;
    vfs.xRandomness = randomness;
    vfs.xSleep = sleepFor;
    vfs.xCurrentTime = currentTime;
    vfs.xGetLastError = lastError;
    vfs.xCurrentTimeInt64 = currentTimeInt64;
    vfs.xSetSystemCall = setSystemCall;
    vfs.xGetSystemCall = getSystemCall;
    vfs.xNextSystemCall = nextSystemCall;
    return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
}

} // namespace

const char* CatalogueVfs() {
    static const bool registered = registerVfs();
    // Without it the files are opened as SQLite opens them by itself.
    return registered ? kName : nullptr;
}
