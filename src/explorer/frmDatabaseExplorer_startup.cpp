// The deferred start-up: checks for the data files, the migration item, the update of stored
// names with its backup copy, the first tree load and the reselection of the last node.
#include "explorer/frmDatabaseExplorer.h"

#include "explorer/tree_item_node.h"
#include "maintenance/backup.h"
#include "maintenance/data_file_marks.h"
#include "maintenance/frmMigrate.h"
#include "maintenance/update_names.h"
#include "platform/app/app.h"
#include "platform/app/data_file_names.h"
#include "platform/app/runtime_error.h"
#include "platform/engine/collation_upgrade.h"
#include "platform/engine/errors.h"
#include "platform/engine/journal_in_the_way.h"
#include "platform/registry/registry.h"
#include "platform/ui/modal.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/pointer.h"
#include "record_store/database_access.h"
#include "record_store/tree_keys.h"
#include "shell/file_helpers.h"
#include "shell/frmEnd.h"
#include "shell/settings.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <QTreeWidget>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString updateTitle() {
    return App::Title() + QStringLiteral(" -Updating ...");
}

} // namespace

void frmDatabaseExplorer::TimerPopulateTree_Timer() {
    SetMousePointer(this, vbHourglass);
    TimerPopulateTree->stop();
    const QString folder = App::Path();
    for (const QString& name : {DataFileName(), WorkgroupFileName()}) {
        if (QFile::exists(folder + QLatin1Char('/') + name))
            continue;
        MsgBox(QStringLiteral("Unable to find the data file ") + name + QStringLiteral(" in ") +
                   folder +
                   QStringLiteral(
                       ". Please either re-install the application or if you have a backup,") +
                   QStringLiteral(" copy the file to the above directory.") + kCrLf +
                   QStringLiteral("The program will terminate..."),
               vbCritical, QStringLiteral("Missing File."));
        mnuExit_Click();
        return;
    }

    // A change that another user's program left unfinished, in a journal that this user may not
    // roll back, keeps the data file shut: no migration, update or repair can help, and the box
    // names the journal and whose it is. The open tells such a journal from one of a change that
    // is going on now.
    if (!JournalInTheWay(DataFilePath()).isEmpty()) {
        try {
            const std::unique_ptr<Database> db = OpenDataFile();
        } catch (const RuntimeError& error) {
            offerRepairAndExit(error);
            return;
        }
    }

    noteSettingsState(
        SetRegString(ProgramKey(), QStringLiteral("MigrateApp"), QStringLiteral("3")) == 0);
    const QString migrate =
        GetRegString(HKEY_LOCAL_MACHINE, ProgramKey(), QStringLiteral("MigrateApp"));
    if (migrate == QLatin1String("1")) {
        frmMigrate migration(this);
        ShowModal(migration);
    } else {
        mnuMigrateFromVersion2ToVersion3->setVisible(migrate != QLatin1String("3"));
        mnuSepOption->setVisible(migrate != QLatin1String("3"));
    }

    const QString update =
        GetRegString(HKEY_LOCAL_MACHINE, ProgramKey(), QStringLiteral("UpdateDb"));
    // A file that is already in the current form (updated before, or new from the installer)
    // is not updated and backed up again; the setting is brought in line with it.
    if (update.isEmpty() || update == QLatin1String("1")) {
        if (HasDataFileMark(DataFileMark::NamesUpdated))
            noteSettingsState(
                SetRegString(ProgramKey(), QStringLiteral("UpdateDb"), QStringLiteral("2")) == 0);
        else if (!runUpdateAtStartUp())
            return;
    }

    // A data file of an earlier build that could not be converted on its first open is used as
    // it is. A file marked as one that cannot be converted is not tried again, and the user
    // hears of it once; any other failure (a full disk) is tried again at the next start.
    const CollationUpgradeFailure unconverted = TakeCollationUpgradeFailure();
    if (!unconverted.description.isEmpty())
        MsgBox(QStringLiteral("The data file could not be converted to the sort order of this "
                              "version of the program:") +
                   kCrLf + unconverted.description + kCrLf +
                   (unconverted.remembered
                        ? QStringLiteral("The program goes on with the data file as it is and "
                                         "will not try again.")
                        : QStringLiteral("The program goes on with the data file as it is and "
                                         "will try again at its next start.")),
               vbExclamation, App::Title());

    PopulateTree();
    if (mExiting)
        return;

    QString key = GetRegString(HKEY_LOCAL_MACHINE, ProgramKey(), QStringLiteral("CurrentState"));
    if (key.isEmpty() || !nodeByKey(key))
        key = TreeKeys::Root;
    QTreeWidgetItem* node = nodeByKey(key);
    mCurrentNode = node->data(0, kTreeKeyRole).toString();
    selectNode(node);
    tv1_Click();
    SetMousePointer(this, vbDefault);
}

void frmDatabaseExplorer::noteSettingsState(bool saved) {
    // Told once for as long as the settings stay unwritable; a successful save starts afresh.
    if (saved) {
        if (HasDataFileMark(DataFileMark::SettingsWarningShown))
            SetDataFileMark(DataFileMark::SettingsWarningShown, false);
        return;
    }
    if (HasDataFileMark(DataFileMark::SettingsWarningShown))
        return;
    MsgBox(QStringLiteral("The program cannot save its settings in ") +
               QDir::toNativeSeparators(Registry::folder()) + QStringLiteral(".") + kCrLf +
               QStringLiteral("Changed settings will be lost when the program ends."),
           vbExclamation, App::Title());
    SetDataFileMark(DataFileMark::SettingsWarningShown, true);
}

bool frmDatabaseExplorer::runUpdateAtStartUp() {
    MsgBox(QStringLiteral("The program will need to perform a database update.") + kCrLf +
               QStringLiteral("The data files will be backed up."),
           vbInformation, updateTitle());
    const QString folder = App::Path();
    const QString dataFile = DataFileIn(folder);
    QDateTime creation, lastAccess, lastWrite;
    GetFileTimes(dataFile, creation, lastAccess, lastWrite, false);
    const QString backup = BackupFileName(kBackupsBase, kDataFileExtension, lastAccess);
    RuntimeError failure(0, QString());
    if (!CopyDatabaseFile(dataFile, folder + QLatin1Char('/') + backup, failure)) {
        // A file the engine cannot read can be copied at no start: the repair is the only way
        // out, and the update waits for a start with a sound file.
        if (failure.number == errCorrupt || failure.number == errUnrecognizedFormat) {
            offerRepairAndExit(failure);
            return false;
        }
        MsgBox(QStringLiteral("The program was not able to backup the database files."),
               vbInformation, updateTitle());
        // The exit screen ends the program a few seconds later; nothing is updated. It keeps
        // the main window from opening a question that the end would cut off.
        auto* end = new frmEnd(this);
        end->setAttribute(Qt::WA_DeleteOnClose);
        end->setWindowModality(Qt::ApplicationModal);
        end->show();
        return false;
    }
    MsgBoxWithNames(QStringLiteral("The backup database filename is: ") + backup + kCrLf + kCrLf +
                        QStringLiteral("It is located in: ") + folder,
                    {backup}, vbInformation, updateTitle());
    QString status;
    if (UpdateDatabaseNames(status) || status == QLatin1String("No Data")) {
        MsgBox(QStringLiteral("Update was successful."), vbInformation, updateTitle());
        SetDataFileMark(DataFileMark::NamesUpdated, true);
        noteSettingsState(
            SetRegString(ProgramKey(), QStringLiteral("UpdateDb"), QStringLiteral("2")) == 0);
    } else {
        MsgBox(QStringLiteral("The program was not able to update the database files."),
               vbInformation, updateTitle());
    }
    return true;
}
