#pragma once

#include "platform/app/runtime_error.h"

#include <QString>

struct sqlite3;
class PassingFile;

// Error numbers of the database engine that the program tells apart.
enum EngineError : int {
    errInvalidPattern = 93,
    errGeneric = 3000,
    errUpdateWithoutEdit = 3020,
    errNoCurrentRecord = 3021,
    errDuplicateValue = 3022,
    errFileNotFound = 3024,
    errReadOnly = 3027,
    errWorkgroupMissing = 3028,
    errBadAccount = 3029,
    errNoTransaction = 3034,
    errCorrupt = 3049,
    errCannotOpen = 3051,
    errTableNotFound = 3078,
    errFieldTooSmall = 3163,
    errDatabaseExists = 3204,
    errLocked = 3260,
    errItemNotFound = 3265,
    errNullValue = 3314,
    errValidationRule = 3317,
    errUnrecognizedFormat = 3343,
    errAccountExists = 3390,
    errObjectInvalid = 3420,
};

namespace EngineErrors {

[[noreturn]] void raise(int number, const QString& argument = QString());

// Raises the run-time error that stands for SQLite's result code rc on the connection. A file
// the system would not open, make or write is told with the system's own reason.
[[noreturn]] void raiseFromSqlite(sqlite3* db, int rc, const QString& path);

// Raises 3051 for a file that the system would not open or make, with its reason (errno).
[[noreturn]] void raiseCannotOpen(const QString& path, int systemError);

// Raises 3051 for a file that the program could not hold against other jobs (passing_file.h),
// with the system's reason.
[[noreturn]] void raiseCannotHold(const QString& path, int systemError);

// Raises 3051 for a passing file that could not be made, made but not held, or not given the
// access of the file it stands for.
[[noreturn]] void raiseNotMade(const PassingFile& file);

// Raises the error number missing (with the path as its argument) when no file is at path, or
// a folder is; a file that the system will not let the program look at (a folder on the way it
// may not enter) is not missing and raises 3051 with the system's reason.
void raiseUnlessFileIsThere(const QString& path, int missing);

// Raises 3027 with the system's reason, as an edit of the file is refused, when this program may
// not write the file at path. A file that is not there raises nothing here.
void raiseUnlessWritable(const QString& path);

QString description(int number, const QString& argument = QString());

} // namespace EngineErrors
