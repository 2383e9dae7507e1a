// Tools > Database Maintenance and File > Export All My Folders: the handlers ask, call the
// maintenance procedures and report.
#include "explorer/frmDatabaseExplorer.h"
#include "maintenance/backup.h"
#include "maintenance/compact_repair.h"
#include "maintenance/export_text.h"
#include "platform/app/app.h"
#include "platform/app/data_file_names.h"
#include "platform/app/runtime_error.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/pointer.h"

namespace {

// Joins message lines in every box built in this file.
const QString kCrLf = QStringLiteral("\r\n");

// Compact and Repair: a question, the procedure, and its message under the icon that fits.
void compactOrRepair(QWidget* window, const QString& question, const QString& questionTitle,
                     bool (*procedure)(const QString&, QString&), const QString& resultTitle) {
    // Only a No answer stops here; Yes goes on to the procedure.
    if (MsgBox(question + kCrLf + QStringLiteral("Continue?"), vbYesNo | vbQuestion,
               App::Title() + questionTitle) == vbNo)
        return;
    SetMousePointer(window, vbHourglass);
    QString message;
    bool succeeded = false;
    // ran turns false only when the procedure throws; no result message is then shown. A
    // RuntimeError shows its description, while any other exception passes silently.
    bool ran = true;
    try {
        // The procedure fills message, and its return value picks the icon: information on
        // success, critical otherwise.
        succeeded = procedure(kDataFilesBase, message);
    } catch (const RuntimeError& error) {
        ran = false;
        MsgBox(error.description, vbOKOnly, App::Title());
    } catch (...) {
        ran = false;
    }
    SetMousePointer(window, vbDefault);
    if (ran)
        MsgBox(message, succeeded ? vbInformation : vbCritical, App::Title() + resultTitle);
    SetMousePointer(window, vbDefault);
}

} // namespace

void frmDatabaseExplorer::mnuBackupDatabase_Click() {
    try {
        // The backups base is passed as both the first and the second argument.
        BackupDatabaseFiles(kBackupsBase, kBackupsBase, this);
    } catch (const RuntimeError& error) {
        SetMousePointer(this, vbDefault);
        // The message shows the error number and description. It returns after resetting the
        // pointer, whereas any other exception is ignored and reaches the reset below.
        MsgBox(QStringLiteral("The program encountered the following error while backing up the "
                              "database files.") +
                   kCrLf + QString::number(error.number) + QStringLiteral(": ") + error.description,
               vbInformation, App::Title() + QStringLiteral(" -Database Backup"));
        return;
    } catch (...) {
    }
    SetMousePointer(this, vbDefault);
}

void frmDatabaseExplorer::mnuExportDatabase_Click() {
    SetMousePointer(this, vbHourglass);
    try {
        ExportDatabaseToText(this);
    } catch (const RuntimeError& error) {
        // A positive number is written with a leading blank.
        const QString number = error.number >= 0
                                   ? QStringLiteral(" ") + QString::number(error.number)
                                   : QString::number(error.number);
        MsgBox(QStringLiteral("Error: ") + number + QStringLiteral(" -- ") + error.description,
               vbInformation, App::Title() + QStringLiteral(" - Export My Folders"));
    } catch (...) {
    }
    // Both error paths end up here, so the hourglass set above is always cleared.
    SetMousePointer(this, vbDefault);
}

void frmDatabaseExplorer::mnuCompactDatabase_Click() {
    // Compacting uses the same suffix for the question and the result title; repairing uses two
    // different ones.
    compactOrRepair(this, QStringLiteral("You selected to compact the database."),
                    QStringLiteral(" - Compacting the database."), &CompactDatabaseFile,
                    QStringLiteral(" - Compacting the database."));
}

void frmDatabaseExplorer::mnuRepairDatabase_Click() {
    compactOrRepair(this, QStringLiteral("You selected to repair the database."),
                    QStringLiteral(" - Repairing the database."), &RepairAndCompactDatabase,
                    QStringLiteral(" - Repairing Database."));
}
