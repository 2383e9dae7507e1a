#include "platform/engine/errors.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace EngineErrors {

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

void raiseFromSqlite(sqlite3* db, int rc, const QString& path) {
    const QString message =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    if (message == description(errInvalidPattern))
        raise(errInvalidPattern);
    switch (rc & 0xFF) {
    case SQLITE_NOTADB:
        raise(errUnrecognizedFormat, path);
    case SQLITE_CORRUPT:
        raise(errCorrupt, path);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        raise(errLocked);
    case SQLITE_READONLY:
        raise(errReadOnly);
    case SQLITE_CANTOPEN:
        raise(errFileNotFound, path);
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
