/*
 * Creates the files of a new install: the configuration copied from a template, an SQLite data
 * file holding the records table, and a workgroup file with one account. StageProgramFolder
 * creates only the files that are missing, so running it again fills in just those. It writes the
 * configuration first because the workgroup account's name and password are read from it.
 * CreateDataFile and CreateWorkgroupFile each delete their half-made file when they fail.
 */
#include "tools/make_data_files/data_files.h"

#include "maintenance/data_file_marks.h"
#include "platform/app/data_file_names.h"
#include "platform/engine/connection.h"
#include "platform/engine/errors.h"
#include "platform/engine/workgroup.h"
#include "record_store/records_schema.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <sqlite3.h>

namespace {

// The installer's whole step, in one transaction.
const QByteArray kRecordsSchema = QByteArray("BEGIN;\n") + RecordsSchema::kTable + ";\n" +
                                  RecordsSchema::kPathIndex +
                                  ";\nPRAGMA journal_mode = DELETE;\nCOMMIT;\n";

} // namespace

namespace DataFiles {

void CreateDataFile(const QString& path) {
    // An existing file is an error and is never overwritten.
    if (QFile::exists(path))
        EngineErrors::raise(errDatabaseExists);
    sqlite3* db = nullptr;
    const QByteArray name = path.toUtf8();
    if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        // The handle is closed even when opening fails, because sqlite3_open_v2 may still allocate
        // one.
        sqlite3_close(db);
        EngineErrors::raise(errFileNotFound, path);
    }
    RegisterCatalogueFunctions(db);
    char* error = nullptr;
    // The schema string wraps the table and index in one transaction, so a failure leaves neither
    // behind.
    int rc = sqlite3_exec(db, kRecordsSchema.constData(), nullptr, nullptr, &error);
    // A new file already stores its names in the current form: the start-up must not update
    // it, nor back it up for that.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(
            db,
            QByteArray("PRAGMA user_version = ")
                .append(QByteArray::number(static_cast<int>(DataFileMark::NamesUpdated)))
                .constData(),
            nullptr, nullptr, &error);
    // The message is copied before sqlite3_free releases it.
    const QString message = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        // The failed file is removed so that a retry does not stop at errDatabaseExists.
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
        // Any failure after Workgroup::CreateFile has run deletes the file, so a workgroup without
        // its account is never left behind, and the error is passed on.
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
        // Only the owner can write the file and only the owner and group can read it, because it
        // holds the workgroup password read below.
        QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        written << config;
    }
    const QString data = DataFileIn(folder);
    if (!QFile::exists(data)) {
        CreateDataFile(data);
        written << data;
    }
    const QString workgroup = WorkgroupFileIn(folder);
    if (!QFile::exists(workgroup)) {
        const QSettings settings(config, QSettings::IniFormat);
        CreateWorkgroupFile(workgroup,
                            settings.value(QStringLiteral("Workgroup/UserName")).toString(),
                            settings.value(QStringLiteral("Workgroup/Password")).toString());
        written << workgroup;
    }
    // Lists only the files this call created; the list is empty when all three already existed.
    return written;
}

} // namespace DataFiles
