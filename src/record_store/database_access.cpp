/*
 * Gathers the data file's location, the workgroup account read from configuration, the texts of
 * failure messages and the writer protocol through which single statements change the table.
 * RunWriter opens the data file as the workgroup account inside an engine transaction, and
 * ExecuteSQL is RunWriter with a fixed title.
 */
#include "record_store/database_access.h"

#include "platform/app/app.h"
#include "platform/app/data_file_names.h"
#include "platform/app/runtime_error.h"
#include "platform/engine/dbengine.h"
#include "platform/ui/msgbox.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Writer messages join their parts with LF then CR; reader messages use the usual CR LF.
const QString kLfCr = QStringLiteral("\n\r");

} // namespace

QString DataFilePath() {
    return DataFileIn(App::Path());
}

QString WorkgroupFilePath() {
    return WorkgroupFileIn(App::Path());
}

QString WorkgroupUserName() {
    return App::Config(QStringLiteral("Workgroup/UserName"));
}

QString WorkgroupPassword() {
    return App::Config(QStringLiteral("Workgroup/Password"));
}

QString ConnectText() {
    return QStringLiteral(";uid=") + WorkgroupUserName() + QStringLiteral(";pwd=") +
           WorkgroupPassword();
}

std::unique_ptr<Database> OpenDataFile() {
    return OpenAsWorkgroupAccount(DataFilePath(), false);
}

std::unique_ptr<Database> OpenAsWorkgroupAccount(const QString& file, bool readOnly) {
    return DBEngine().Workspaces(0).OpenDatabaseAs(file, readOnly, WorkgroupUserName(),
                                                   WorkgroupPassword());
}

QString WriterFailureMessage(const QString& description) {
    return QStringLiteral("The program encountered the following error:") + kLfCr + description +
           kLfCr + QStringLiteral("The transaction is canceled.");
}

QString ReaderFailureLines(const QString& description) {
    return QStringLiteral("The Program encountered an error while accessing the database.") +
           kCrLf + description + kCrLf +
           QStringLiteral("Make sure that the database files exist in ") + App::Path() +
           QStringLiteral(".") + kCrLf +
           QStringLiteral("Also make sure that you have permissions to read, write, and modify the "
                          "directory ") +
           App::Path() + QStringLiteral(".");
}

QString ReaderFailureMessage(const QString& description) {
    return ReaderFailureLines(description) + kCrLf + QStringLiteral("The transaction is canceled.");
}

bool RunWriter(const QString& sql, const QVariantList& params, const QString& title,
               int quietError) {
    try {
        DBEngine().BeginTrans();
        {
            const std::unique_ptr<Database> db = OpenDataFile();
            db->Execute(sql, params);
            DBEngine().CommitTrans();
        }
        return true;
    } catch (const RuntimeError& error) {
        DBEngine().Rollback();
        // A zero quietError never silences anything, even an error numbered zero, because that
        // test comes first.
        if (quietError == 0 || error.number != quietError)
            MsgBox(WriterFailureMessage(error.description), vbCritical, title);
    } catch (const std::exception& error) {
        // Other exceptions always show their message; quietError applies only to RuntimeError.
        DBEngine().Rollback();
        MsgBox(WriterFailureMessage(QString::fromLocal8Bit(error.what())), vbCritical, title);
    }
    return false;
}

void ExecuteSQL(const QString& sql, bool& ok, const QVariantList& params) {
    ok = false;
    ok = RunWriter(sql, params, QStringLiteral("Error!."));
}
