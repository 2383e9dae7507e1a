/*
 * A fixed-size dialog that offers to move data from an older installation. Now asks for the older
 * folder, checks that it holds folders.mdb, runs MigrateVersion2Data, stores the outcome in the
 * MigrateApp setting and refreshes the migration menu. Later shows a reminder and may reset the
 * setting to "2". Help opens the migration help file, and Escape does the same. Most calls run
 * through step, so one failing call does not stop the ones after it.
 */
#include "maintenance/frmMigrate.h"

#include "maintenance/file_lookup.h"
#include "maintenance/migration.h"
#include "maintenance/migration_menu.h"
#include "platform/app/app.h"
#include "platform/desktop/desktop.h"
#include "platform/help/help.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/pointer.h"
#include "platform/ui/twips.h"
#include "shell/settings.h"
#include "shell/window_helpers.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kTitle = QStringLiteral("Migration...");
const QString kSetting = QStringLiteral("MigrateApp");

// Runs one step; a step that fails is skipped and the next one runs.
template <typename Step> void step(const Step& work) {
    try {
        work();
    } catch (...) {
    }
}

// Layout is given in twips; each axis is converted to pixels by its own factor.
QRect twipsRect(int left, int top, int width, int height) {
    return QRect(Twips::toPixelsX(left), Twips::toPixelsY(top), Twips::toPixelsX(width),
                 Twips::toPixelsY(height));
}

QPushButton* button(const QString& caption, const QString& name, const QRect& place,
                    QWidget* parent) {
    auto* control = new QPushButton(caption, parent);
    control->setObjectName(name);
    control->setGeometry(place);
    // With auto-default off, a focused button does not take over Enter, so Enter keeps going to
    // cmdNow.
    control->setAutoDefault(false);
    return control;
}

// The setting holds "4" once the data has been migrated; it is compared as a number.
bool isMigrated(const QString& value) {
    bool isNumber = false;
    // "4", " 4 " and "4.0" all count as migrated. An empty or non-numeric value does not.
    const double number = value.trimmed().toDouble(&isNumber);
    return isNumber && number == 4;
}

QString readSetting() {
    return GetRegString(HKEY_LOCAL_MACHINE, ProgramKey(), kSetting);
}

// The explanation that the dialog shows, its eleven pieces joined.
QString MigrationExplanation() {
    return QStringLiteral("The system has detected that you had an older version of the "
                          "Tessaleaf.") +
           kCrLf +
           QStringLiteral("You may transfer the data from the previous version to the new "
                          "version.") +
           QStringLiteral(" Transfering the data preserves your previous work, and saves you time "
                          "and effort from manually re-entering") +
           QStringLiteral(" the previously entered information.") + kCrLf + kCrLf +
           QStringLiteral(" You are not required to transfer your data from the previous "
                          "version.") +
           QStringLiteral(" However, If you decided to migrate your data at later time,") +
           QStringLiteral(" you may do so by selecting the option from the Tool menu.") + kCrLf +
           kCrLf +
           QStringLiteral(" Do you want to migrate your data to the new version at this time?");
}

} // namespace

frmMigrate::frmMigrate(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmMigrate"));
    setWindowTitle(QStringLiteral("Migrate"));
    setFixedSize(Twips::toPixelsX(7890), Twips::toPixelsY(3480));

    lblDescription = new QLabel(this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setGeometry(twipsRect(705, 240, 6495, 2295));
    lblDescription->setWordWrap(true);
    lblDescription->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    cmdNow = button(QStringLiteral("&Now"), QStringLiteral("cmdNow"),
                    twipsRect(240, 2880, 1215, 375), this);
    cmdNow->setDefault(true);
    cmdLater = button(QStringLiteral("&Later"), QStringLiteral("cmdLater"),
                      twipsRect(1920, 2880, 1215, 375), this);
    cmdHelp = button(QStringLiteral("&Help"), QStringLiteral("cmdHelp"),
                     twipsRect(6360, 2880, 1215, 375), this);

    connect(cmdNow, &QPushButton::clicked, this, &frmMigrate::cmdNow_Click);
    connect(cmdLater, &QPushButton::clicked, this, &frmMigrate::cmdLater_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmMigrate::cmdHelp_Click);

    // Runs once the controls exist, to fill the label.
    Form_Load();
}

void frmMigrate::Form_Load() {
    step([&] { lblDescription->setText(MigrationExplanation()); });
}

void frmMigrate::Form_Resize() {
    step([&] {
        PointerScope pointer(this, vbHourglass);
        CenterOnScreen(this);
    });
}

void frmMigrate::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Each resize centres the dialog on the screen again.
    Form_Resize();
}

void frmMigrate::keyPressEvent(QKeyEvent* event) {
    // Escape with no modifier opens help instead of QDialog's usual reject. With a modifier,
    // Escape goes to QDialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdHelp->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmMigrate::unload() {
    // Both Now and Later close with Accepted, so the result code does not tell them apart.
    done(QDialog::Accepted);
}

void frmMigrate::cmdNow_Click() {
    // The hourglass stays on until one of the paths below sets the default pointer again.
    step([&] { SetMousePointer(this, vbHourglass); });
    QString oldValue;
    step([&] { oldValue = readSetting(); });
    if (isMigrated(oldValue)) {
        // A failing message box counts as Yes, so the migration goes on.
        int answer = vbYes;
        step([&] {
            answer = MsgBox(QStringLiteral("The system has detected that you previously migrated "
                                           "the information from ") +
                                QStringLiteral("Version 2.x to the Current Version.") + kCrLf +
                                QStringLiteral("Do you want to continue?"),
                            vbYesNo + vbQuestion, kTitle);
        });
        if (answer == vbNo) {
            SetMousePointer(this, vbDefault);
            unload();
            return;
        }
    }

    QString folder;
    step([&] {
        folder = Desktop().browseForFolder(
            this, QStringLiteral(
                      "Please select a directory where the previous application is installed."));
    });
    // An empty folder, whether from a cancelled picker or a failed step, returns with the dialog
    // still open.
    if (folder.isEmpty()) {
        SetMousePointer(this, vbDefault);
        return;
    }
    // The name is matched in any letter case. A folder without it keeps the dialog open for
    // another choice.
    if (!QFileInfo(FileInFolder(folder, QStringLiteral("folders.mdb"))).isFile()) {
        MsgBox(QStringLiteral("Unable to find the data file folders.mdb in ") + folder +
                   QStringLiteral(". Please select another directory."),
               vbOKOnly + vbCritical, QStringLiteral("Missing File."));
        SetMousePointer(this, vbDefault);
        return;
    }

    bool tryAgain = false;
    bool ok = false;
    // If this step throws, ok and tryAgain stay false, so the migration counts as failed and the
    // dialog closes.
    step([&] { MigrateVersion2Data(folder, tryAgain, ok); });
    // An earlier "4" stays "4" even if this run fails. Otherwise a failure writes "2", and success
    // always writes "4".
    QString newValue = isMigrated(oldValue) ? QStringLiteral("4") : QStringLiteral("2");
    if (ok) {
        MsgBox(QStringLiteral("Migration was successful."), vbOKOnly + vbInformation, kTitle);
        newValue = QStringLiteral("4");
    }
    // The setting and the menu are updated whatever the outcome.
    step([&] { SetRegString(ProgramKey(), kSetting, newValue); });
    step([&] { ShowMigrationMenu(); });
    SetMousePointer(this, vbDefault);
    // When the migration reports tryAgain, the dialog stays open so the user can press Now again.
    if (!tryAgain)
        unload();
}

void frmMigrate::cmdLater_Click() {
    MsgBox(QStringLiteral("You have chosen not to migrate your data at this time.") + kCrLf +
               QStringLiteral("If you decided to migrate your data at later time,") +
               QStringLiteral(" you may do so by selecting the option from the Tool menu."),
           vbOKOnly + vbInformation, kTitle);
    step([&] {
        const QString value = readSetting();
        // An empty value and "4" are left as they are. Any other value is reset to "2" and the
        // menu refreshed.
        if (!value.isEmpty() && !isMigrated(value)) {
            SetRegString(ProgramKey(), kSetting, QStringLiteral("2"));
            ShowMigrationMenu();
        }
    });
    unload();
}

void frmMigrate::cmdHelp_Click() {
    // Opens the help file from the program folder at its contents.
    step([&] { WinHelp(this, App::Path() + QStringLiteral("/Migrateqwl.hlp"), HELP_FINDER, 0); });
}
