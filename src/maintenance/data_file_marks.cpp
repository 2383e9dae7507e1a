/*
 * Reads and changes bit marks stored in the data file's user_version number. Each mark is one bit,
 * so several marks share that number, and setting or clearing one leaves the others as they were.
 */
#include "maintenance/data_file_marks.h"

#include "platform/app/runtime_error.h"
#include "platform/engine/dbengine.h"
#include "record_store/database_access.h"

namespace {

// The marks live in the file's user version, which no table and no other program uses.
int storedMarks(Database& db) {
    const std::unique_ptr<Recordset> version =
        db.OpenRecordset(QStringLiteral("PRAGMA user_version"), dbOpenSnapshot);
    return version->Fields(0).toInt();
}

} // namespace

bool HasDataFileMark(DataFileMark mark) {
    try {
        const std::unique_ptr<Database> db = OpenDataFile();
        return (storedMarks(*db) & static_cast<int>(mark)) != 0;
    } catch (const RuntimeError&) {
        // Any engine error while opening or reading counts as the mark not being set.
        return false;
    }
}

void SetDataFileMark(DataFileMark mark, bool on) {
    try {
        const std::unique_ptr<Database> db = OpenDataFile();
        const int before = storedMarks(*db);
        // For example, with before 3 and NamesUpdated (1) cleared, after is 2.
        const int after = on ? before | static_cast<int>(mark) : before & ~static_cast<int>(mark);
        // It writes only when a bit actually changes. Write failures are swallowed.
        if (after != before)
            db->Execute(QStringLiteral("PRAGMA user_version = %1").arg(after));
    } catch (const RuntimeError&) {
    }
}
