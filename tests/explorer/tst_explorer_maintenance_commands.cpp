/*
 * Drives the explorer's Options switches and its database maintenance items (compact, repair,
 * backup and export), checking the boxes they show, the settings they store and the files they
 * leave. Each test prepares explorer.folder before start(): tree rows, settings, a damaged data
 * file or restricted permissions. It then scripts message-box answers with ScriptedMessages,
 * triggers one item and inspects the results. Folder and file dialogs are answered through
 * explorer.desktop. The refused-folder test changes file modes or uses a read-only medium, and
 * sets the folder back to mode 0700 after the trigger.
 */
#include "explorer_under_test.h"
#include "platform/app/app.h"
#include "support/file_access_as.h"
#include "support/file_contents.h"
#include "support/read_only_folder.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <sys/stat.h>

namespace {

// Every box title starts with this text, followed by the operation's suffix.
const QString kTitle = QStringLiteral("Tessaleaf 3 - QZ");

// Searches only the direct actions of the Options menu, so an item with the right name elsewhere
// is not found and the caller's null check fails.
QAction* preferenceItem(frmDatabaseExplorer& window, const QString& name) {
    for (QAction* item : window.mnuOptions->actions()) {
        if (item->objectName() == name)
            return item;
    }
    return nullptr;
}

} // namespace

class TestExplorerMaintenanceCommands : public QObject {
    Q_OBJECT

private slots:
    // Each row stores the setting as false in a different letter case. The item must start
    // unchecked in all three, so reading the stored value must ignore case.
    void preferenceSwitches_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("stored");
        QTest::newRow("add more data, stored False")
            << QStringLiteral("mnuAddMoreData") << QStringLiteral("AddMoreData")
            << QStringLiteral("False");
        QTest::newRow("sound, stored false")
            << QStringLiteral("mnuPlayKAVROSound") << QStringLiteral("PlaySoundOnExit")
            << QStringLiteral("false");
        QTest::newRow("look and feel, stored FALSE")
            << QStringLiteral("mnuPreserveLookAndFeel") << QStringLiteral("PreserveLookAndFeel")
            << QStringLiteral("FALSE");
    }

    // One click moves the check mark once and stores what it shows.
    void preferenceSwitches() {
        QFETCH(QString, item);
        QFETCH(QString, setting);
        QFETCH(QString, stored);
        ExplorerUnderTest explorer;
        explorer.setting(setting, stored);
        frmDatabaseExplorer& w = explorer.start();
        QAction* action = preferenceItem(w, item);
        QVERIFY(action);
        QVERIFY(!action->isChecked());
        // Each trigger flips the check mark and writes True or False in exactly that case,
        // whatever case was stored before.
        action->trigger();
        QVERIFY(action->isChecked());
        QCOMPARE(explorer.setting(setting), QStringLiteral("True"));
        action->trigger();
        QVERIFY(!action->isChecked());
        QCOMPARE(explorer.setting(setting), QStringLiteral("False"));
        QCOMPARE(w.cursor().shape(), Qt::ArrowCursor);
    }

    // Answering No must leave the data file byte for byte as it was and create no file beginning
    // with '~' in the program folder.
    void compactAnsweredNoDoesNothing() {
        ExplorerUnderTest explorer;
        explorer.folder.addTree({QStringLiteral("Ann/Desk")});
        frmDatabaseExplorer& w = explorer.start();
        const QByteArray before = fileContents(explorer.folder.dataFile());
        ScriptedMessages boxes;
        boxes.answer(vbNo);
        w.mnuCompactDatabase->trigger();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt,
                 QStringLiteral("You selected to compact the database.\r\nContinue?"));
        // The stored buttons value holds the button set and the icon together: here, Yes/No with
        // the question icon.
        QCOMPARE(boxes.at(0).buttons, int(vbYesNo | vbQuestion));
        QCOMPARE(boxes.at(0).title, kTitle + QStringLiteral(" - Compacting the database."));
        QCOMPARE(fileContents(explorer.folder.dataFile()), before);
        QVERIFY(!QDir(explorer.folder.path()).entryList({QStringLiteral("~*")}).size());
    }

    // Rows cover a good compaction, a compaction of a damaged file and a repair. Only the repair's
    // result title differs from its question title.
    void compactAndRepair_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("questionTitle");
        QTest::addColumn<QString>("resultStart");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("resultTitle");
        QTest::newRow("compact") << QStringLiteral("mnuCompactDatabase") << false
                                 << QStringLiteral("You selected to compact the database.")
                                 << QStringLiteral(" - Compacting the database.")
                                 << QStringLiteral("Database successfully compacted.")
                                 << int(vbInformation)
                                 << QStringLiteral(" - Compacting the database.");
        QTest::newRow("compact fails")
            << QStringLiteral("mnuCompactDatabase") << true
            << QStringLiteral("You selected to compact the database.")
            << QStringLiteral(" - Compacting the database.")
            << QStringLiteral("Compacting the database was not "
                              "successful.")
            << int(vbCritical) << QStringLiteral(" - Compacting the database.");
        QTest::newRow("repair") << QStringLiteral("mnuRepairDatabase") << false
                                << QStringLiteral("You selected to repair the database.")
                                << QStringLiteral(" - Repairing the database.")
                                << QStringLiteral("Database successfully repaired and compacted.")
                                << int(vbInformation) << QStringLiteral(" - Repairing Database.");
    }

    void compactAndRepair() {
        QFETCH(QString, item);
        QFETCH(bool, damaged);
        QFETCH(QString, question);
        QFETCH(QString, questionTitle);
        QFETCH(QString, resultStart);
        QFETCH(int, icon);
        QFETCH(QString, resultTitle);
        ExplorerUnderTest explorer;
        explorer.folder.addTree({QStringLiteral("Ann/Desk"), QStringLiteral("Bob")});
        frmDatabaseExplorer& w = explorer.start();
        // Overwrites the data file after start() with text that is not a database, so the
        // compaction must fail and report it with the critical icon.
        if (damaged) {
            QFile data(explorer.folder.dataFile());
            QVERIFY(data.open(QIODevice::WriteOnly | QIODevice::Truncate));
            data.write("not a database");
        }
        ScriptedMessages boxes;
        boxes.answer(vbYes);
        w.findChild<QAction*>(item)->trigger();
        // Two boxes are expected: the Yes/No confirmation with its first button as default, and
        // the outcome, which is checked only by how it starts.
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(boxes.at(0).prompt, question + QStringLiteral("\r\nContinue?"));
        QCOMPARE(boxes.at(0).title, kTitle + questionTitle);
        QCOMPARE(boxes.at(0).defaultButton(), int(vbDefaultButton1));
        QVERIFY2(boxes.at(1).prompt.startsWith(resultStart), qPrintable(boxes.at(1).prompt));
        // icon() and buttonSet() split the stored buttons value, and the outcome box offers OK
        // only.
        QCOMPARE(boxes.at(1).icon(), icon);
        QCOMPARE(boxes.at(1).buttonSet(), int(vbOKOnly));
        QCOMPARE(boxes.at(1).title, kTitle + resultTitle);
        // After a successful run, the three rows added for Ann/Desk and Bob must all still be
        // there.
        if (!damaged)
            QCOMPARE(explorer.folder.rows().size(), 3);
        QCOMPARE(w.cursor().shape(), Qt::ArrowCursor);
    }

    // In a program folder that takes no new file, compaction and repair say why the system
    // refused it, in the place of the engine's error, and leave the data file as it was; on a
    // read-only medium the data file itself may not be changed, and that is refused as an edit
    // of it is.
    void refusedProgramFolderIsToldWithTheSystemsReason_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("readOnlyMedium");
        QTest::addColumn<QString>("resultTitle");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("after");
        // before and after are the fixed texts around the system's reason; the middle part is
        // built in the test function from the reason and the folder path.
        const QString compacting = QStringLiteral(" - Compacting the database.");
        const QString compactFailed =
            QStringLiteral("Compacting the database was not successful. The orignal database is "
                           "still intact. ");
        const QString compactEnd = QStringLiteral("\r\n\r\nExit and restart the program.");
        const QString repairing = QStringLiteral(" - Repairing Database.");
        const QString repairedCompactFailed =
            QStringLiteral("Repairing the database was successful.\r\n\r\nHowever, compacting "
                           "the database was not successful. The orignal database is still "
                           "intact.\r\n");
        const QString repairEnd = QStringLiteral("\r\nExit and restart the program.\r\n");
        const QString readOnly = QStringLiteral("Read-only file system");
        const QString denied = QStringLiteral("Permission denied");
        QTest::newRow("compact, read-only medium")
            << QStringLiteral("mnuCompactDatabase") << true << compacting << compactFailed
            << readOnly << compactEnd;
        QTest::newRow("compact, no permission")
            << QStringLiteral("mnuCompactDatabase") << false << compacting << compactFailed
            << denied << compactEnd;
        QTest::newRow("repair, read-only medium")
            << QStringLiteral("mnuRepairDatabase") << true << repairing << repairedCompactFailed
            << readOnly << repairEnd;
        QTest::newRow("repair, no permission")
            << QStringLiteral("mnuRepairDatabase") << false << repairing << repairedCompactFailed
            << denied << repairEnd;
    }

    void refusedProgramFolderIsToldWithTheSystemsReason() {
        QFETCH(QString, item);
        QFETCH(bool, readOnlyMedium);
        QFETCH(QString, resultTitle);
        QFETCH(QString, before);
        QFETCH(QString, reason);
        QFETCH(QString, after);
        // Skipped rather than failed when FileAccessAs cannot act as another user.
        if (!FileAccessAs::possible())
            QSKIP("Checking files as another user needs administrator rights.");
        ExplorerUnderTest explorer;
        explorer.folder.addTree({QStringLiteral("Ann/Desk"), QStringLiteral("Bob")});
        const QByteArray data = fileContents(explorer.folder.dataFile());
        const QByteArray folder = QFile::encodeName(explorer.folder.path());
        std::optional<ReadOnlyFolder> medium;
        // On a read-only medium the whole folder refuses writes. Otherwise the data file stays
        // writable (0666) while the folder becomes 0555, so only creating a new file in it is
        // refused.
        if (readOnlyMedium) {
            medium.emplace(explorer.folder.path());
            if (!medium->readOnly())
                QSKIP("Mounting a file system needs administrator rights.");
        } else {
            QVERIFY(::chmod(QFile::encodeName(explorer.folder.dataFile()).constData(), 0666) == 0);
            QVERIFY(::chmod(folder.constData(), 0555) == 0);
        }
        frmDatabaseExplorer& w = explorer.start();
        ScriptedMessages boxes;
        boxes.answer(vbYes);
        {
            // user exists only inside this block and only in the permission case, so acting as
            // kNobody covers just the trigger and ends before the folder mode is set back.
            std::optional<FileAccessAs> user;
            if (!readOnlyMedium)
                user.emplace(kNobody);
            w.findChild<QAction*>(item)->trigger();
        }
        ::chmod(folder.constData(), 0700);
        QCOMPARE(boxes.count(), 2);
        // The outcome must be before, then a middle part, then after, with nothing else. On a
        // read-only medium the middle is the engine's read-only message with the reason in
        // brackets. Otherwise it is 'Cannot open the file' naming any file directly inside the
        // folder, then the reason and a full stop, e.g. '/tmp/x/abc': Permission denied.
        const QRegularExpression told(
            QStringLiteral("^") + QRegularExpression::escape(before) +
            (readOnlyMedium
                 ? QRegularExpression::escape(
                       QStringLiteral("Cannot update. Database or object is read-only (%1).")
                           .arg(reason))
                 : QStringLiteral("Cannot open the file '") +
                       QRegularExpression::escape(explorer.folder.path()) +
                       QStringLiteral("/[^/']+': ") +
                       QRegularExpression::escape(reason + QLatin1Char('.'))) +
            QRegularExpression::escape(after) + QStringLiteral("$"));
        QVERIFY2(told.match(boxes.at(1).prompt).hasMatch(), qPrintable(boxes.at(1).prompt));
        QCOMPARE(boxes.at(1).icon(), int(vbCritical));
        QCOMPARE(boxes.at(1).title, kTitle + resultTitle);
        // In all four rows the data file must be unchanged.
        QCOMPARE(fileContents(explorer.folder.dataFile()), data);
    }

    // Backup names come from the lower-case base name, whatever the files are called.
    void backupCopiesBothFiles() {
        ExplorerUnderTest explorer;
        explorer.folder.addTree({QStringLiteral("Ann")});
        frmDatabaseExplorer& w = explorer.start();
        QTemporaryDir target;
        // The folder picker is answered with this temporary folder, so the backup copies land
        // there.
        explorer.desktop.folderChoice = target.path();
        ScriptedMessages boxes;
        w.mnuBackupDatabase->trigger();
        const QStringList copies = QDir(target.path()).entryList(QDir::Files, QDir::Name);
        // Both the backup copies must be present and share the versioned name prefix.
        QCOMPARE(copies.size(), 2);
        for (const QString& copy : copies)
            QVERIFY2(copy.startsWith(QStringLiteral("zivazuzazo--Ver 3.1.3--")), qPrintable(copy));
        // The single box announces the backup file names.
        QCOMPARE(boxes.count(), 1);
        QVERIFY(boxes.at(0).prompt.startsWith(QStringLiteral("The backup database filenames are")));
        QCOMPARE(w.cursor().shape(), Qt::ArrowCursor);
    }

    void exportAllWritesTheCatalogue() {
        ExplorerUnderTest explorer;
        explorer.folder.addTree({QStringLiteral("Ann/Desk/Bills/Water/Jan")});
        frmDatabaseExplorer& w = explorer.start();
        QTemporaryDir target;
        const QString file = target.path() + QStringLiteral("/all folders.txt");
        // Fills the file name NUL-terminated, picks the first filter and returns true only for a
        // save dialog, so an open request would count as cancelled.
        explorer.desktop.fileDialog = [file](OpenFileName& ofn, bool save) {
            ofn.lpstrFile = file + QChar(0);
            ofn.nFilterIndex = 1;
            return save;
        };
        ScriptedMessages boxes;
        w.mnuExportDatabase->trigger();
        QCOMPARE(explorer.desktop.fileDialogRequests.size(), 1);
        // Exactly one dialog request, and it must be owned by the main window.
        QCOMPARE(explorer.desktop.fileDialogRequests.first().hwndOwner, &w);
        // Each folder path is written with '^' after every level, so Ann/Desk/Bills/Water/Jan
        // becomes Ann^Desk^Bills^Water^Jan^.
        QVERIFY(fileContents(file).contains("Ann^Desk^Bills^Water^Jan^"));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(w.cursor().shape(), Qt::ArrowCursor);
    }
};

QTEST_MAIN(TestExplorerMaintenanceCommands)
#include "tst_explorer_maintenance_commands.moc"
