#include "platform/engine/errors.h"

#include "platform/app/file_access.h"
#include "platform/app/passing_file.h"
#include "platform/engine/journal_in_the_way.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace EngineErrors {

namespace {

QString systemReason(int systemError) {
    return qt_error_string(systemError);
}

// The file SQLite could not open: a file it was asked to make or attach is named in its
// message; otherwise it is the connection's own file.
QString fileNotOpened(const QString& message, const QString& path) {
    static const QRegularExpression named(QStringLiteral("^unable to open database: (.+)$"));
    const auto match = named.match(message);
    return match.hasMatch() ? match.captured(1) : path;
}

// Whether this program may reach a file as mode says; 0 or the system's reason. The file is
// never opened to find out: SQLite's locks belong to the process, and the close of any
// descriptor of the file would give up those of every connection to it.
int accessReason(const QByteArray& name, int mode) {
    return ::faccessat(AT_FDCWD, name.constData(), mode, AT_EACCESS) == 0 ? 0 : errno;
}

// Why the system would not open or make a file. SQLite tells it only for some failures: after
// a failed attempt to make a file it tries to open it read-only, and keeps that error, "no such
// file". So the file, or for a file that is not there its folder, is asked again. 0 means that
// it is simply not there.
int cannotOpenReason(sqlite3* db, const QString& file) {
    struct stat info;
    const QByteArray name = QFile::encodeName(file);
    if (::stat(name.constData(), &info) == 0) {
        if (const int reason = accessReason(name, R_OK))
            return reason;
    } else if (errno != ENOENT) {
        return errno;
    } else if (::faccessat(AT_FDCWD, QFile::encodeName(QFileInfo(file).absolutePath()).constData(),
                           W_OK | X_OK, AT_EACCESS) != 0) {
        return errno == ENOENT ? 0 : errno;
    }
    const int reported = db ? sqlite3_system_errno(db) : 0;
    return reported == ENOENT ? 0 : reported;
}

// Why a file that was to be written is read-only to this program: its folder takes no journal
// (the system refused SQLite that) or the system will not open the file itself for writing.
// 0 when the file is writable: the connection was opened read-only on purpose.
int readOnlyReason(int rc, const QString& path) {
    if (rc == SQLITE_READONLY_DIRECTORY)
        return EACCES;
    return path.isEmpty() ? 0 : accessReason(QFile::encodeName(path), W_OK);
}

[[noreturn]] void throwReadOnly(const QString& reason) {
    throw RuntimeError(
        errReadOnly,
        QStringLiteral("Cannot update. Database or object is read-only (%1).").arg(reason));
}

} // namespace

QString description(int number, const QString& argument) {
    switch (number) {
    case errInvalidPattern:
        return QStringLiteral("Invalid pattern string.");
    case errUpdateWithoutEdit:
        return QStringLiteral("Update or CancelUpdate without AddNew or Edit.");
    case errNoCurrentRecord:
        return QStringLiteral("No current record.");
    case errDuplicateValue:
        return QStringLiteral("The changes you requested to the table were not successful because "
                              "they would create duplicate values.");
    case errFileNotFound:
        return QStringLiteral("Could not find file '%1'.").arg(argument);
    case errReadOnly:
        return QStringLiteral("Cannot update. Database or object is read-only.");
    case errWorkgroupMissing:
        return QStringLiteral("Cannot start your application. The workgroup information file is "
                              "missing or opened exclusively by another user.");
    case errBadAccount:
        return QStringLiteral("Not a valid account name or password.");
    case errNoTransaction:
        return QStringLiteral("You tried to commit or rollback a transaction without first "
                              "beginning a transaction.");
    case errCorrupt:
        return QStringLiteral("Cannot open database '%1'. It may not be a database that your "
                              "application recognizes, or the file may be corrupt.")
            .arg(argument);
    case errCannotOpen:
        return QStringLiteral("Cannot open the file '%1'.").arg(argument);
    case errTableNotFound:
        return QStringLiteral("The database engine cannot find the input table or query '%1'. "
                              "Make sure it exists and that its name is spelled correctly.")
            .arg(argument);
    case errFieldTooSmall:
        return QStringLiteral("The field is too small to accept the amount of data you attempted "
                              "to add. Try inserting or pasting less data.");
    case errDatabaseExists:
        return QStringLiteral("Database already exists.");
    case errLocked:
        return QStringLiteral("Could not update; currently locked.");
    case errItemNotFound:
        return QStringLiteral("Item not found in this collection.");
    case errNullValue:
        return QStringLiteral("The field '%1' cannot contain a Null value.").arg(argument);
    case errValidationRule:
        return QStringLiteral("One or more values are prohibited by the validation rule set for "
                              "'%1'.")
            .arg(argument);
    case errUnrecognizedFormat:
        return QStringLiteral("Unrecognized database format '%1'.").arg(argument);
    case errAccountExists:
        return QStringLiteral("Account name already exists.");
    case errObjectInvalid:
        return QStringLiteral("Object invalid or no longer set.");
    default:
        return argument;
    }
}

void raise(int number, const QString& argument) {
    throw RuntimeError(number, description(number, argument));
}

void raiseCannotOpen(const QString& path, int systemError) {
    throw RuntimeError(
        errCannotOpen,
        QStringLiteral("Cannot open the file '%1': %2.").arg(path, systemReason(systemError)));
}

void raiseCannotHold(const QString& path, int systemError) {
    throw RuntimeError(
        errCannotOpen,
        QStringLiteral("Cannot hold the file '%1': %2.").arg(path, systemReason(systemError)));
}

void raiseNotMade(const PassingFile& file) {
    if (file.holdRefused())
        raiseCannotHold(file.path(), file.error());
    if (file.error() == FileAccess::kRightsWouldBeLost)
        throw RuntimeError(errCannotOpen,
                           QStringLiteral("Cannot give the file '%1' the access of "
                                          "'%2': %3.")
                               .arg(file.path(), file.like(), FileAccess::ReasonOf(file.error())));
    raiseCannotOpen(file.path(), file.error());
}

void raiseUnlessFileIsThere(const QString& path, int missing) {
    struct stat file;
    if (path.isEmpty())
        raise(missing, path);
    if (::stat(QFile::encodeName(path).constData(), &file) != 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            raiseCannotOpen(path, errno);
        raise(missing, path);
    }
    if (S_ISDIR(file.st_mode))
        raise(missing, path);
}

void raiseUnlessWritable(const QString& path) {
    const int reason = accessReason(QFile::encodeName(path), W_OK);
    if (reason != 0 && reason != ENOENT)
        throwReadOnly(systemReason(reason));
}

void raiseFromSqlite(sqlite3* db, int rc, const QString& path) {
    const QString message =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    if (message == description(errInvalidPattern))
        raise(errInvalidPattern);
    // A change left unfinished in a journal that this user may not roll back keeps SQLite from
    // reading the file at all: the journal is the cause, not the file.
    if ((rc & 0xFF) == SQLITE_CANTOPEN || rc == SQLITE_READONLY_ROLLBACK) {
        if (const QString journal = JournalInTheWay(path); !journal.isEmpty())
            throw RuntimeError(errCannotOpen, journal);
    }
    switch (rc & 0xFF) {
    case SQLITE_NOTADB:
        raise(errUnrecognizedFormat, path);
    case SQLITE_CORRUPT:
        raise(errCorrupt, path);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        raise(errLocked);
    case SQLITE_READONLY:
        // A compaction or a repair put a new file under the name while this connection was
        // open: it still holds the old file, which no write may reach any more, however
        // writable the new one is. A program that kept it open reaches the new file only by
        // opening it anew, as a new start does.
        if (rc == SQLITE_READONLY_DBMOVED)
            throwReadOnly(QStringLiteral("the data file was replaced by a compaction or repair; "
                                         "exit and restart the program"));
        if (const int reason = readOnlyReason(rc, path))
            throwReadOnly(systemReason(reason));
        raise(errReadOnly);
    case SQLITE_CANTOPEN: {
        // Only a file that is not there is not found; any other refusal has its own reason.
        const QString file = fileNotOpened(message, path);
        if (const int reason = cannotOpenReason(db, file))
            raiseCannotOpen(file, reason);
        raise(errFileNotFound, file);
    }
    case SQLITE_CONSTRAINT: {
        // Column widths are CHECK(length(column) <= n) constraints.
        static const QRegularExpression check(QStringLiteral("CHECK constraint failed: (\\w+)"));
        static const QRegularExpression notNull(
            QStringLiteral("NOT NULL constraint failed: \\w+\\.(\\w+)"));
        if (rc == SQLITE_CONSTRAINT_CHECK) {
            const auto match = check.match(message);
            if (match.hasMatch() && match.captured(1).startsWith(QLatin1String("width_")))
                raise(errFieldTooSmall);
            raise(errValidationRule, match.captured(1));
        }
        if (rc == SQLITE_CONSTRAINT_NOTNULL)
            raise(errNullValue, notNull.match(message).captured(1));
        if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
            raise(errDuplicateValue);
        throw RuntimeError(errValidationRule, message);
    }
    default:
        break;
    }
    static const QRegularExpression noTable(QStringLiteral("^no such table: (?:\\w+\\.)?(\\w+)"));
    const auto match = noTable.match(message);
    if (match.hasMatch())
        raise(errTableNotFound, match.captured(1));
    throw RuntimeError(errGeneric, message);
}

} // namespace EngineErrors
