#include "tools/make_data_files/data_files.h"

#include "maintenance/data_file_marks.h"
#include "platform/engine/connection.h"
#include "platform/engine/errors.h"
#include "platform/engine/workgroup.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <sqlite3.h>

namespace {

// Name columns are NULL below a row's level, never empty text; widths are checked by named
// constraints so that an over-long value is reported as too long for its field.
const char* const kRecordsSchema = R"sql(
BEGIN;
CREATE TABLE records (
    Counter INTEGER PRIMARY KEY AUTOINCREMENT,
    Folder_Owner TEXT COLLATE UNICODE_NOCASE CONSTRAINT width_Folder_Owner CHECK (length(Folder_Owner) <= 40),
    File_Cabinet TEXT COLLATE UNICODE_NOCASE CONSTRAINT width_File_Cabinet CHECK (length(File_Cabinet) <= 40),
    Hanging_Folder TEXT COLLATE UNICODE_NOCASE CONSTRAINT width_Hanging_Folder CHECK (length(Hanging_Folder) <= 40),
    File_Folder TEXT COLLATE UNICODE_NOCASE CONSTRAINT width_File_Folder CHECK (length(File_Folder) <= 40),
    Document TEXT COLLATE UNICODE_NOCASE CONSTRAINT width_Document CHECK (length(Document) <= 40),
    Active_Document TEXT COLLATE UNICODE_NOCASE CONSTRAINT width_Active_Document CHECK (length(Active_Document) <= 3),
    Document_Date DATE,
    Comments TEXT COLLATE UNICODE_NOCASE CONSTRAINT width_Comments CHECK (length(Comments) <= 255),
    Record_Marked BOOLEAN NOT NULL DEFAULT 0,
    Document_Link TEXT COLLATE UNICODE_NOCASE CONSTRAINT width_Document_Link CHECK (length(Document_Link) <= 255),
    Document_Link_Size INTEGER,
    Document_Link_Directory TEXT COLLATE UNICODE_NOCASE CONSTRAINT width_Document_Link_Directory CHECK (length(Document_Link_Directory) <= 255),
    Document_Link_HadDocumentLink BOOLEAN NOT NULL DEFAULT 0,
    Document_Link_Type TEXT COLLATE UNICODE_NOCASE CONSTRAINT width_Document_Link_Type CHECK (length(Document_Link_Type) <= 255),
    Document_Link_CreationDate DATETIME,
    Document_Link_LastModified DATETIME,
    Document_Link_LastAccessDate DATETIME,
    Document_Link_IsReadOnly BOOLEAN NOT NULL DEFAULT 0,
    Document_Link_IsNormal BOOLEAN NOT NULL DEFAULT 0,
    Document_Link_IsHidden BOOLEAN NOT NULL DEFAULT 0,
    Document_Link_IsArchived BOOLEAN NOT NULL DEFAULT 0,
    Document_Link_IsTemporary BOOLEAN NOT NULL DEFAULT 0,
    Document_Link_IsCompressed BOOLEAN NOT NULL DEFAULT 0,
    Document_Link_IsSystem BOOLEAN NOT NULL DEFAULT 0,
    Document_Link_IsDirectory BOOLEAN NOT NULL DEFAULT 0
);
-- Every tree and list query asks for the children of one parent: one index over the path
-- makes each of them a range scan.
CREATE INDEX records_path ON records (Folder_Owner, File_Cabinet, Hanging_Folder, File_Folder, Document);
PRAGMA journal_mode = DELETE;
COMMIT;
)sql";

} // namespace

namespace DataFiles {

void CreateDataFile(const QString& path) {
    if (QFile::exists(path))
        EngineErrors::raise(errDatabaseExists);
    sqlite3* db = nullptr;
    const QByteArray name = path.toUtf8();
    if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        EngineErrors::raise(errFileNotFound, path);
    }
    RegisterCatalogueFunctions(db);
    char* error = nullptr;
    int rc = sqlite3_exec(db, kRecordsSchema, nullptr, nullptr, &error);
    // A new file already stores its names in the current form: the start-up must not update
    // it, nor back it up for that.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(
            db,
            QByteArray("PRAGMA user_version = ")
                .append(QByteArray::number(static_cast<int>(DataFileMark::NamesUpdated)))
                .constData(),
            nullptr, nullptr, &error);
    const QString message = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        QFile::remove(path);
        throw RuntimeError(errGeneric, message);
    }
}

void CreateWorkgroupFile(const QString& path, const QString& user, const QString& password) {
    Workgroup::CreateFile(path);
    try {
        Connection workgroup(path, false);
        Workgroup::AddAccount(workgroup, user, user, password);
        Workgroup::AddMember(workgroup, user, QStringLiteral("Admins"));
        Workgroup::AddMember(workgroup, user, QStringLiteral("Users"));
    } catch (...) {
        QFile::remove(path);
        throw;
    }
}

QStringList StageProgramFolder(const QString& folder, const QString& configTemplate) {
    QDir().mkpath(folder);
    QStringList written;
    const QString config = folder + QStringLiteral("/tessaleaf.conf");
    if (!QFile::exists(config)) {
        if (!QFile::copy(configTemplate, config))
            throw RuntimeError(errFileNotFound,
                               QStringLiteral("Could not write '%1'.").arg(config));
        QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        written << config;
    }
    const QString data = folder + QStringLiteral("/Zivazuzazo.mdb");
    if (!QFile::exists(data)) {
        CreateDataFile(data);
        written << data;
    }
    const QString workgroup = folder + QStringLiteral("/Zivazuzazo.mdw");
    if (!QFile::exists(workgroup)) {
        const QSettings settings(config, QSettings::IniFormat);
        CreateWorkgroupFile(workgroup,
                            settings.value(QStringLiteral("Workgroup/UserName")).toString(),
                            settings.value(QStringLiteral("Workgroup/Password")).toString());
        written << workgroup;
    }
    return written;
}

} // namespace DataFiles
