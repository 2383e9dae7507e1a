#include "maintenance/compact_repair.h"

#include "platform/app/app.h"
#include "platform/app/data_file_names.h"
#include "platform/app/durable_files.h"
#include "platform/app/file_access.h"
#include "platform/app/passing_file.h"
#include "platform/engine/collation_upgrade.h"
#include "platform/engine/connection.h"
#include "platform/engine/dbengine.h"
#include "platform/engine/errors.h"
#include "platform/engine/salvage.h"
#include "record_store/database_access.h"
#include "record_store/records_schema.h"
#include "shell/passing_names.h"

#include <QDir>
#include <QFile>
#include <cstring>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString fileOf(const QString& base, const QString& suffix) {
    return App::Path() + QLatin1Char('/') + base + suffix;
}

// The data file: the file itself where the program folder holds a link to it.
QString dataFileOf(const QString& base) {
    return DurableFiles::LinkedFile(fileOf(base, kDataFileExtension));
}

// Points the engine at the base's workgroup file with the built-in account, in a fresh session,
// so that no connection of the program holds the data file open.
void setUpWorkgroup(const QString& base) {
    DBEngine().SystemDB = fileOf(base, kWorkgroupFileExtension);
    DBEngine().Workspaces(0).Close();
    DBEngine().DefaultUser = WorkgroupUserName();
    DBEngine().DefaultPassword = WorkgroupPassword();
}

int rowCount(const QString& file) {
    const std::unique_ptr<Database> db = OpenAsWorkgroupAccount(file, true);
    const std::unique_ptr<Recordset> rows =
        db->OpenRecordset(QStringLiteral("SELECT count(*) AS Rows FROM records"), dbOpenSnapshot);
    return rows->Fields(QStringLiteral("Rows")).toInt();
}

// The copy must read whole before it takes the data file's place. It is checked, never repaired:
// rows it carries over as the data file holds them, a damaged one included, are the repair's
// to deal with, and a compaction loses none of them.
void checkCopy(const QString& copy) {
    Connection check(copy, true);
    const ResultRows result = check.query(QStringLiteral("PRAGMA integrity_check"));
    if (result.rows.size() != 1 || result.rows.first().first().toString() != QLatin1String("ok"))
        EngineErrors::raise(errCorrupt, copy);
}

// Compacts the data file into the temporary copy, checks the copy and puts it in the data
// file's place in one rename. The data file is never deleted: on any failure it stays as it was.
// Returns 0, or the system's reason when the copy took the data file's place but the folder
// could not be flushed after the rename.
int compact(const QString& base) {
    const QString data = dataFileOf(base);
    // The copy lies beside the data file, so that it takes its place in one rename.
    const QString copy = PassingNames::CompactionCopyOf(data, base);
    try {
        // A change another program has begun would go on in the file the rename replaces, and
        // be lost: no one else may write from the copy until the copy is in place.
        Connection writers(data, false);
        // A file that the user may not change is not replaced either; only a user who may
        // change it clears away what a killed job left beside it.
        EngineErrors::raiseUnlessWritable(data);
        PassingFile::RemoveLeftover(copy);
        writers.execute(QStringLiteral("BEGIN IMMEDIATE"));
        // Goes, with its journal, unless it takes the data file's place.
        PassingFile held = PassingFile::create(copy, data);
        if (!held.held())
            EngineErrors::raiseNotMade(held);
        DBEngine().CompactDatabase(data, copy, QStringLiteral(";LANGID=0x0409;CP=1252;COUNTRY=0"),
                                   34, QStringLiteral(";pwd=") + WorkgroupPassword());
        ForgetCollationUpgradeFailure(copy);
        checkCopy(copy);
        const int before = rowCount(data);
        const int after = rowCount(copy);
        DBEngine().Workspaces(0).Close();
        if (before != after)
            throw RuntimeError(
                errCorrupt,
                QStringLiteral("The compacted copy holds %1 of %2 rows.").arg(after).arg(before));
        const DurableFiles::Placement placed = held.placeOver(data);
        if (!placed.moved)
            throw RuntimeError(errGeneric, FileAccess::ReasonOf(placed.error));
        return placed.error;
    } catch (...) {
        DBEngine().Workspaces(0).Close();
        throw;
    }
}

// What the user is told when the compacted file is in place but its folder could not be
// flushed: a power cut before the system writes the folder may bring the earlier file back.
QString unflushedNote(int error) {
    return kCrLf + kCrLf +
           QStringLiteral("The data file is in place, but its folder could not be written to "
                          "the disk: %1. A power cut now may bring back the earlier file.")
               .arg(QString::fromLocal8Bit(std::strerror(error)));
}

// Reads no row but fails unless the table records has every column the program reads and writes.
void checkProgramColumns(const QString& file) {
    static const QString kColumns = QStringLiteral(
        "[Counter], [Folder_Owner], [File_Cabinet], [Hanging_Folder], [File_Folder], [Document], "
        "[Active_Document], [Document_Date], [Comments], [Record_Marked], [Document_Link], "
        "[Document_Link_Size], [Document_Link_Directory], [Document_Link_HadDocumentLink], "
        "[Document_Link_Type], [Document_Link_CreationDate], [Document_Link_LastModified], "
        "[Document_Link_LastAccessDate], [Document_Link_IsReadOnly], [Document_Link_IsNormal], "
        "[Document_Link_IsHidden], [Document_Link_IsArchived], [Document_Link_IsTemporary], "
        "[Document_Link_IsCompressed], [Document_Link_IsSystem], [Document_Link_IsDirectory]");
    try {
        const std::unique_ptr<Database> db = OpenAsWorkgroupAccount(file, true);
        db->OpenRecordset(QStringLiteral("SELECT ") + kColumns +
                              QStringLiteral(" FROM records WHERE 0 = 1"),
                          dbOpenSnapshot);
    } catch (const RuntimeError& error) {
        DBEngine().Workspaces(0).Close();
        if (error.number == errWorkgroupMissing || error.number == errBadAccount)
            throw;
        throw RuntimeError(error.number,
                           QStringLiteral("The data file has no table records with the columns "
                                          "of this program (") +
                               error.description + QStringLiteral(")."));
    }
    DBEngine().Workspaces(0).Close();
}

// What the repair could not save, or could not tell, with the damaged original to turn to;
// and where that original is when it could not be given its kept name.
QString salvageNotes(const SalvageOutcome& salvage) {
    QStringList notes;
    if (salvage.rowsMayBeMissing)
        notes.append(QStringLiteral("Some row(s) may be missing."));
    else if (salvage.lostRows > 0)
        notes.append(QStringLiteral("%1 row(s) could not be recovered.").arg(salvage.lostRows));
    if (salvage.deletedRowsMayBeBack)
        notes.append(QStringLiteral("Row(s) deleted before the damage may be back."));
    if (notes.isEmpty() && !salvage.keptNameRefused)
        return QString();
    notes.append(QStringLiteral("The damaged original is kept as ") +
                 QDir::toNativeSeparators(KeptOriginalNow(salvage)) + QLatin1Char('.'));
    return kCrLf + notes.join(kCrLf);
}

} // namespace

bool CompactDatabaseFile(const QString& base, QString& message) {
    int unflushed = 0;
    try {
        setUpWorkgroup(base);
        unflushed = compact(base);
    } catch (const RuntimeError& error) {
        message = QStringLiteral("Compacting the database was not successful. The orignal database "
                                 "is still intact. ") +
                  error.description + kCrLf + kCrLf +
                  QStringLiteral("Exit and restart the program.");
        return false;
    }
    message = QStringLiteral("Database successfully compacted.");
    if (unflushed != 0)
        message += unflushedNote(unflushed);
    return true;
}

bool RepairAndCompactDatabase(const QString& base, QString& message) {
    SalvageOutcome salvage;
    try {
        setUpWorkgroup(base);
        DBEngine().RepairDatabase(
            fileOf(base, kDataFileExtension), salvage,
            {QLatin1String(RecordsSchema::kTable), QLatin1String(RecordsSchema::kPathIndex)});
        checkProgramColumns(fileOf(base, kDataFileExtension));
    } catch (const RuntimeError& error) {
        message = QStringLiteral("Repairing the database was not successful.") + kCrLf +
                  error.description + kCrLf + QStringLiteral("Exit and restart the program.") +
                  kCrLf;
        return false;
    }
    int unflushed = 0;
    try {
        unflushed = compact(base);
    } catch (const RuntimeError& error) {
        message = QStringLiteral("Repairing the database was successful.") + kCrLf + kCrLf +
                  QStringLiteral("However, compacting the database was not successful. The orignal "
                                 "database is still "
                                 "intact.") +
                  kCrLf + error.description + kCrLf +
                  QStringLiteral("Exit and restart the program.") + kCrLf + salvageNotes(salvage);
        return false;
    }
    message =
        QStringLiteral("Database successfully repaired and compacted.") + salvageNotes(salvage);
    if (unflushed != 0)
        message += unflushedNote(unflushed);
    return true;
}
