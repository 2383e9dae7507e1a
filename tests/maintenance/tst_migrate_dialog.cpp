/*
 * Drives the migration prompt dialog through its buttons, the Escape key and a frame close, and
 * checks what each path leaves behind: the MigrateApp value under the program key, the message
 * boxes shown, the folder-picker calls, the help calls, whether the migration menu was shown, and
 * whether the dialog is still visible. Each test builds a Scene, which owns fakes for the program
 * folder, registry, desktop, help and message boxes, and then shows the dialog. Answers for
 * message boxes are queued on the fake before the click that raises them. In the data-driven
 * tests, a starting MigrateApp value is paired with the value expected afterwards, and a null
 * QString means the value is absent.
 */
#include "maintenance/frmMigrate.h"
#include "maintenance/migration_menu.h"
#include "platform/app/app.h"
#include "platform/help/help.h"
#include "platform/ui/twips.h"
#include "shell/settings.h"
#include "support/fake_desktop.h"
#include "support/program_folder.h"
#include "support/recording_help.h"
#include "support/scripted_messages.h"
#include "support/temporary_registry.h"
#include "version2_source.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Title that the dialog's migration message boxes carry; tests compare recorded box titles against
// it.
const QString kTitle = QStringLiteral("Migration...");
// Exact call string the fake desktop records when the folder picker opens; tests look for it in
// desktop.calls to tell whether the picker was reached.
const QString kPicker =
    QStringLiteral("browseForFolder:Please select a directory where the previous application is "
                   "installed.");

// Reads MigrateApp from HKEY_LOCAL_MACHINE under the program key; tests compare it with QString()
// where the value should never have been written.
QString migrateApp() {
    return GetRegString(HKEY_LOCAL_MACHINE, ProgramKey(), QStringLiteral("MigrateApp"));
}

// A null value writes nothing, so a data row holding QString() starts the test with MigrateApp
// absent; an empty but non-null string would still be written.
void setMigrateApp(const QString& value) {
    if (!value.isNull())
        SetRegString(ProgramKey(), QStringLiteral("MigrateApp"), value);
}

// Everything a dialog test needs: a program folder, settings, the desktop, the help viewer,
// the message boxes and a count of the times the migration menu was made visible.
struct Scene {
    // The menu hook is installed before the dialog is shown, so every time the migration menu is
    // shown during the test it is counted in menuShown.
    Scene() {
        setShowMigrationMenu([this] { ++menuShown; });
        dialog.show();
    }
    // Clears the hook so the lambda, which captures this, cannot be called after the Scene is
    // destroyed.
    ~Scene() { setShowMigrationMenu({}); }

    ProgramFolder folder;
    TemporaryRegistry registry;
    FakeDesktop desktop;
    RecordingHelp help;
    ScriptedMessages boxes;
    int menuShown = 0;
    // Declared last, so by the language's member order it is constructed after the fakes it relies
    // on and destroyed before them.
    frmMigrate dialog;
};

} // namespace

class TestMigrateDialog : public QObject {
    Q_OBJECT

private slots:
    // Checks the state set up on load: the title, a size fixed in twips, no minimise or maximise
    // buttons, the long description, the three captions, and Now as the default button.
    void loadFillsTheDialog() {
        Scene scene;
        frmMigrate& dialog = scene.dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Migrate"));
        // The twips size is converted separately on each axis, 7890 wide and 3480 high, so the
        // comparison holds whatever the screen's pixels per twip.
        QCOMPARE(dialog.size(), QSize(Twips::toPixelsX(7890), Twips::toPixelsY(3480)));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMinMaxButtonsHint));
        QCOMPARE(dialog.lblDescription->text(),
                 QStringLiteral(
                     "The system has detected that you had an older version of the Tessaleaf.\r\n"
                     "You may transfer the data from the previous version to the new version. "
                     "Transfering the data preserves your previous work, and saves you time and "
                     "effort from manually re-entering the previously entered information.\r\n\r\n"
                     " You are not required to transfer your data from the previous version. "
                     "However, If you decided to migrate your data at later time, you may do so by "
                     "selecting the option from the Tool menu.\r\n\r\n"
                     " Do you want to migrate your data to the new version at this time?"));
        QCOMPARE(dialog.cmdNow->text(), QStringLiteral("&Now"));
        QCOMPARE(dialog.cmdLater->text(), QStringLiteral("&Later"));
        QCOMPARE(dialog.cmdHelp->text(), QStringLiteral("&Help"));
        QVERIFY(dialog.cmdNow->isDefault());
    }

    // A good source always ends with MigrateApp at 4. A failed one ends at 2, unless the value was
    // already 4, in which case it keeps 4.
    void nowRecordsTheOutcome_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("sourceIsGood");
        QTest::addColumn<QString>("after");
        QTest::newRow("missing, success") << QString() << true << "4";
        QTest::newRow("1, success") << "1" << true << "4";
        QTest::newRow("2, success") << "2" << true << "4";
        QTest::newRow("3, success") << "3" << true << "4";
        QTest::newRow("4, success") << "4" << true << "4";
        QTest::newRow("missing, failure") << QString() << false << "2";
        QTest::newRow("1, failure") << "1" << false << "2";
        QTest::newRow("3, failure") << "3" << false << "2";
        QTest::newRow("4, failure") << "4" << false << "4";
    }

    void nowRecordsTheOutcome() {
        QFETCH(QString, before);
        QFETCH(bool, sourceIsGood);
        QFETCH(QString, after);
        Scene scene;
        setMigrateApp(before);
        Version2Source source;
        // The good case gets one five-level entry, which migrates to five catalogue rows. The bad
        // case overwrites the source file with 4096 bytes of 'Z', so it no longer opens as a
        // database.
        if (sourceIsGood) {
            source.add(QStringLiteral("Smith/A/B/C/D"));
        } else {
            QFile file(source.file());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QByteArray(4096, 'Z'));
        }
        scene.desktop.folderChoice = source.folder();
        // When MigrateApp is already 4, the dialog first asks whether to continue, and a Yes is
        // queued so the migration goes ahead.
        if (before == QLatin1String("4"))
            scene.boxes.answer(vbYes);
        QTest::mouseClick(scene.dialog.cmdNow, Qt::LeftButton);

        QVERIFY(scene.desktop.calls.contains(kPicker));
        QCOMPARE(migrateApp(), after);
        // The menu is shown exactly once, whether the migration succeeded or failed, and the
        // dialog closes in both cases.
        QCOMPARE(scene.menuShown, 1);
        QVERIFY(!scene.dialog.isVisible());
        // The last box is the outcome report. On failure only its opening words are compared,
        // because the rest carries the engine's error text.
        const MessageBoxRequest& last = scene.boxes.last();
        if (sourceIsGood) {
            QCOMPARE(last.prompt, QStringLiteral("Migration was successful."));
            QCOMPARE(last.buttons, int(vbOKOnly + vbInformation));
            QCOMPARE(last.title, kTitle);
            QCOMPARE(scene.folder.rows().size(), 5);
        } else {
            QVERIFY(last.prompt.startsWith(QStringLiteral("Unable to migration")));
        }
    }

    // With MigrateApp at 4 and a No to the continue question, the dialog closes without opening
    // the picker, changing the value or showing the menu.
    void migratedBeforeAsksFirst() {
        Scene scene;
        setMigrateApp(QStringLiteral("4"));
        scene.boxes.answer(vbNo);
        scene.dialog.cmdNow->click();
        QCOMPARE(scene.boxes.count(), 1);
        QCOMPARE(scene.boxes.at(0).prompt,
                 QStringLiteral("The system has detected that you previously migrated the "
                                "information from Version 2.x to the Current Version.\r\nDo you "
                                "want to continue?"));
        QCOMPARE(scene.boxes.at(0).buttons, int(vbYesNo + vbQuestion));
        QCOMPARE(scene.boxes.at(0).title, kTitle);
        QCOMPARE(scene.desktop.calls, QStringList());
        QVERIFY(!scene.dialog.isVisible());
        QCOMPARE(migrateApp(), QStringLiteral("4"));
        QCOMPARE(scene.menuShown, 0);
    }

    // Leaving folderChoice unset stands for a cancelled picker: no box appears, nothing is
    // written, and the dialog stays open for another try.
    void cancelledPickerKeepsTheDialogOpen() {
        Scene scene;
        scene.dialog.cmdNow->click();
        QCOMPARE(scene.desktop.calls, QStringList{kPicker});
        QCOMPARE(scene.boxes.count(), 0);
        QVERIFY(scene.dialog.isVisible());
        QCOMPARE(migrateApp(), QString());
        QCOMPARE(scene.menuShown, 0);
    }

    // A chosen folder without folders.mdb produces a Missing File box that names the folder.
    // MigrateApp stays at 1 and the dialog stays open so that another folder can be picked.
    void folderWithoutTheDataFile() {
        Scene scene;
        setMigrateApp(QStringLiteral("1"));
        Version2Source source;
        QFile::remove(source.file());
        scene.desktop.folderChoice = source.folder();
        scene.dialog.cmdNow->click();
        QCOMPARE(scene.boxes.count(), 1);
        QCOMPARE(scene.boxes.at(0).prompt,
                 QStringLiteral("Unable to find the data file folders.mdb in ") + source.folder() +
                     QStringLiteral(". Please select another directory."));
        QCOMPARE(scene.boxes.at(0).buttons, int(vbOKOnly + vbCritical));
        QCOMPARE(scene.boxes.at(0).title, QStringLiteral("Missing File."));
        QVERIFY(scene.dialog.isVisible());
        QCOMPARE(migrateApp(), QStringLiteral("1"));
        QCOMPARE(scene.menuShown, 0);
    }

    // A fresh Version2Source holds no rows, so the migration finds no information and asks whether
    // to try again.
    void emptySourceAndTryAgainKeepsTheDialogOpen_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("missing") << QString() << "2";
        QTest::newRow("4") << "4"
                           << "4";
    }

    // Traced cases: from an absent value, one Yes to try again writes 2. From 4, the first Yes
    // continues past the previously-migrated question and the second answers try again, and the
    // value stays 4. In both cases the menu is shown once and the dialog stays open.
    void emptySourceAndTryAgainKeepsTheDialogOpen() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        Scene scene;
        setMigrateApp(before);
        Version2Source source;
        scene.desktop.folderChoice = source.folder();
        if (before == QLatin1String("4"))
            scene.boxes.answer(vbYes);
        // Queued answers go to the boxes in the order they are raised, so for 4 this second Yes
        // reaches the try-again question.
        scene.boxes.answer(vbYes);
        scene.dialog.cmdNow->click();
        QCOMPARE(scene.boxes.last().prompt,
                 QStringLiteral("The data file, folders.mdb, has no information in it.\r\nDo you "
                                "want to try again?"));
        QCOMPARE(migrateApp(), after);
        QCOMPARE(scene.menuShown, 1);
        QVERIFY(scene.dialog.isVisible());
    }

    // Later writes 2 when MigrateApp was 1 or 3 and then shows the menu. A value of 4 is kept and
    // an absent value stays absent, and in both of those cases the menu is not shown.
    void later_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("menuShown");
        QTest::newRow("3") << "3"
                           << "2" << 1;
        QTest::newRow("1") << "1"
                           << "2" << 1;
        QTest::newRow("4") << "4"
                           << "4" << 0;
        QTest::newRow("missing") << QString() << QString() << 0;
    }

    // Every case shows the same single information box and closes the dialog without opening the
    // folder picker.
    void later() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, menuShown);
        Scene scene;
        setMigrateApp(before);
        scene.dialog.cmdLater->click();
        QCOMPARE(scene.boxes.count(), 1);
        QCOMPARE(scene.boxes.at(0).prompt,
                 QStringLiteral("You have chosen not to migrate your data at this time.\r\nIf you "
                                "decided to migrate your data at later time, you may do so by "
                                "selecting the option from the Tool menu."));
        QCOMPARE(scene.boxes.at(0).buttons, int(vbOKOnly + vbInformation));
        QCOMPARE(scene.boxes.at(0).title, kTitle);
        QCOMPARE(migrateApp(), after);
        QCOMPARE(scene.menuShown, menuShown);
        QVERIFY(!scene.dialog.isVisible());
        QCOMPARE(scene.desktop.calls, QStringList());
    }

    // Help is reached two ways, the Help button and the Escape key, and both must make the same
    // help call.
    void helpShowsTheContentsOfTheMigrationHelp_data() {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("Help") << false;
        QTest::newRow("Esc") << true;
    }

    void helpShowsTheContentsOfTheMigrationHelp() {
        QFETCH(bool, byKey);
        Scene scene;
        if (byKey)
            QTest::keyClick(&scene.dialog, Qt::Key_Escape);
        else
            scene.dialog.cmdHelp->click();
        QCOMPARE(scene.help.calls.size(), 1);
        const RecordingHelp::Call& call = scene.help.calls.first();
        // The help call must be owned by the dialog itself and ask for the finder on the migration
        // help file, with a data value of 0.
        QCOMPARE(call.ownerAddress, &scene.dialog);
        QCOMPARE(call.file, App::Path() + QStringLiteral("/Migrateqwl.hlp"));
        QCOMPARE(call.command, HELP_FINDER);
        QCOMPARE(call.data.toInt(), 0);
        QVERIFY(scene.dialog.isVisible());
    }

    // Closing through close() runs none of the button handlers: no box appears, MigrateApp stays
    // 3, and neither the menu nor help is shown.
    void closingByTheFrameRunsNoHandler() {
        Scene scene;
        setMigrateApp(QStringLiteral("3"));
        scene.dialog.close();
        QVERIFY(!scene.dialog.isVisible());
        QCOMPARE(scene.boxes.count(), 0);
        QCOMPARE(migrateApp(), QStringLiteral("3"));
        QCOMPARE(scene.menuShown, 0);
        QCOMPARE(scene.help.calls.size(), 0);
    }
};

QTEST_MAIN(TestMigrateDialog)
#include "tst_migrate_dialog.moc"
