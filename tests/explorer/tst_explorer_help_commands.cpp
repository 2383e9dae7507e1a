/*
 * Drives the explorer window's help, web, mail, About and migration menu items and checks what
 * each one hands to its outside service. RecordingHelp captures help-viewer calls,
 * ScriptedMessages counts message boxes, explorer.desktop records web and mail requests, and
 * explorer.modal.script runs inside each modal dialog before that dialog returns. Each test builds
 * its own explorer and calls start() before triggering one item. The recorders exist by the time
 * the item fires, and the checks come afterwards.
 */
#include "explorer_under_test.h"
#include "maintenance/frmMigrate.h"
#include "platform/help/help.h"
#include "shell/frmAbout.h"
#include "support/recording_help.h"

#include <QLabel>
#include <QTest>

namespace {

// Finds the action by object name among all the window's descendants, not just one menu, and
// returns null when no child has that name.
QAction* item(frmDatabaseExplorer& window, const QString& name) {
    return window.findChild<QAction*>(name);
}

} // namespace

class TestExplorerHelpCommands : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a menu or toolbar item with the help file name relative to the program
    // folder, the help command and its data value. The toolbar button and the contents item share
    // one target, and only the licence row passes a nonzero context number, 6.
    void helpCommands_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("file");
        QTest::addColumn<unsigned>("command");
        QTest::addColumn<int>("data");
        QTest::newRow("contents") << QStringLiteral("mnuContents")
                                  << QStringLiteral("quirewell.hlp") << HELP_FINDER << 0;
        QTest::newRow("toolbar help")
            << QStringLiteral("Toolbar1_15") << QStringLiteral("quirewell.hlp") << HELP_FINDER << 0;
        QTest::newRow("search") << QStringLiteral("mnuSearch") << QStringLiteral("quirewell.hlp")
                                << HELP_PARTIALKEY << 0;
        QTest::newRow("how to use help") << QStringLiteral("mnuHowToUseHelp")
                                         << QStringLiteral("quirewell.hlp") << HELP_HELPONHELP << 0;
        QTest::newRow("license") << QStringLiteral("mnuLicenseAgreement")
                                 << QStringLiteral("hlpOrderingLicensingqwl3.hlp") << HELP_CONTEXT
                                 << 6;
    }

    // Exactly one help call must be made, owned by the main window, with the file joined to the
    // program folder by a slash. For example, folder /tmp/x gives /tmp/x/quirewell.hlp. No message
    // box may appear.
    void helpCommands() {
        QFETCH(QString, item);
        QFETCH(QString, file);
        QFETCH(unsigned, command);
        QFETCH(int, data);
        ExplorerUnderTest explorer;
        frmDatabaseExplorer& w = explorer.start();
        // Created after start() and before the trigger, so the call list checked below can only
        // have come from the triggered item.
        RecordingHelp help;
        ScriptedMessages boxes;
        ::item(w, item)->trigger();
        QCOMPARE(help.calls.size(), 1);
        // The owner is compared by address, so the help call must name this very main window
        // instance.
        QCOMPARE(help.calls.at(0).ownerAddress, &w);
        QCOMPARE(help.calls.at(0).file, explorer.folder.path() + QLatin1Char('/') + file);
        QCOMPARE(help.calls.at(0).command, command);
        QCOMPARE(help.calls.at(0).data.toInt(), data);
        QCOMPARE(boxes.count(), 0);
    }

    // The licence file missing from the program folder: the viewer shows nothing and the
    // program says nothing.
    void aMissingLicenceFileSaysNothing() {
        ExplorerUnderTest explorer;
        frmDatabaseExplorer& w = explorer.start();
        // Never read by the test; only its lifetime spanning the setHelpService swap on the next
        // line matters.
        const RecordingHelp restoresTheService;
        // Routes help to the real viewer, so the missing file produces an actual lookup failure
        // instead of a recorded call.
        setHelpService(&HelpViewerService());
        ScriptedMessages boxes;
        w.mnuLicenseAgreement->trigger();
        QCOMPARE(boxes.count(), 0);
        // Calling WinHelp directly with the same file and context shows that the viewer really
        // fails here. The absence of boxes above therefore means the failure was kept quiet, not
        // that the call succeeded.
        QVERIFY(!WinHelp(&w,
                         explorer.folder.path() + QStringLiteral("/hlpOrderingLicensingqwl3.hlp"),
                         HELP_CONTEXT, 6));
    }

    // The expected call is the desktop recorder's string: the operation name, a colon, then its
    // argument. For mail, the address and the subject are joined by '|'.
    void webAndMail_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("call");
        QTest::newRow("rate") << QStringLiteral("mnuRateThisSoftware")
                              << QStringLiteral("openWebPage:https://www.kavrorevu.example/"
                                                "tessaleaf/rate");
        QTest::newRow("home page") << QStringLiteral("mnuVisitKAVROZura")
                                   << QStringLiteral("openWebPage:https://www.kavrorevu.example/");
        // The revision is always written, and the subject ends with a colon and a blank.
        QTest::newRow("mail") << QStringLiteral("mnuemailsupport")
                              << QStringLiteral("openMail:support@kavrorevu.example|Tessaleaf 3 "
                                                "- QZ - Version 3.1.3: ");
    }

    // With the browser reporting failure, the item must make exactly one desktop request, show no
    // box and leave the cursor as the arrow.
    void webAndMail() {
        QFETCH(QString, item);
        QFETCH(QString, call);
        ExplorerUnderTest explorer;
        frmDatabaseExplorer& w = explorer.start();
        // start() may already have recorded desktop calls, so the list is emptied to compare only
        // what the item asks for.
        explorer.desktop.calls.clear();
        explorer.desktop.webResult = false; // no browser: nothing is said
        ScriptedMessages boxes;
        ::item(w, item)->trigger();
        QCOMPARE(explorer.desktop.calls, QStringList{call});
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(w.cursor().shape(), Qt::ArrowCursor);
    }

    void aboutShowsTheMainWindowsIcon() {
        ExplorerUnderTest explorer;
        frmDatabaseExplorer& w = explorer.start();
        bool iconShown = false;
        // Runs while frmAbout is modal: checks the title, notes whether the icon picture holds a
        // pixmap, then clicks the action button with index 0 to close the dialog. A failing
        // QCOMPARE here leaves only the lambda, which is why iconShown is verified again after the
        // trigger.
        explorer.modal.script = [&](QDialog& dialog) {
            auto& about = dynamic_cast<frmAbout&>(dialog);
            QCOMPARE(about.windowTitle(), QStringLiteral("About Tessaleaf 3 - QZ"));
            iconShown = !about.picIcon->pixmap().isNull();
            about.cmdAction_Click(0);
        };
        w.mnuAbout->trigger();
        // shown lists the class names of dialogs opened modally, and frmAbout must be the only
        // one.
        QCOMPARE(explorer.modal.shown, QStringList{QStringLiteral("frmAbout")});
        QVERIFY(iconShown);
    }

    // Whatever the migration window did, the tree shows the table as it is when it closes.
    void migrateRebuildsTheTreeAfterLater() {
        ExplorerUnderTest explorer;
        explorer.folder.addTree({QStringLiteral("Ann")});
        frmDatabaseExplorer& w = explorer.start();
        // Adds Bob/Desk to the data while the migration window is open, then leaves by its Later
        // button. The tree must still show the new cabinet, so it has to be built from the data
        // after the dialog closes.
        explorer.modal.script = [&](QDialog& dialog) {
            explorer.folder.addTree({QStringLiteral("Bob/Desk")});
            dynamic_cast<frmMigrate&>(dialog).cmdLater_Click();
        };
        ScriptedMessages boxes;
        w.mnuMigrateFromVersion2ToVersion3->trigger();
        QCOMPARE(explorer.modal.shown, QStringList{QStringLiteral("frmMigrate")});
        // Node labels use '|' where the stored path has '/'; for example, Bob/Desk appears as File
        // Cabinet: Bob|Desk.
        QVERIFY(explorer.node(QStringLiteral("File Cabinet: Bob|Desk")));
        QCOMPARE(w.cursor().shape(), Qt::ArrowCursor);
    }
};

QTEST_MAIN(TestExplorerHelpCommands)
#include "tst_explorer_help_commands.moc"
