/*
 * Tests the program's start and exit sequences from end to end, against temporary program folders,
 * registries and desktops. A start runs through Main and the splash form's timer to the main
 * window. Along the way it clears up leftover files from killed operations and converts an older
 * data file's collation once. The exit form's timer plays the optional sound, calls help, closes
 * the workspace and then calls the program-end hook, in that order. Hooks set through
 * setMainWindowOpener and setProgramEnd replace the real window and process exit. The helpers
 * startProgram and endProgram must be called as a pair, and cleanup resets the hooks and the
 * program path between test functions.
 */
#include "explorer/frmDatabaseExplorer.h"
#include "platform/app/app.h"
#include "platform/app/passing_file.h"
#include "platform/app/runtime_error.h"
#include "platform/engine/collation_upgrade.h"
#include "platform/engine/connection.h"
#include "platform/engine/dbengine.h"
#include "platform/engine/held_file_reader.h"
#include "platform/help/help.h"
#include "record_store/database_access.h"
#include "shell/frmEnd.h"
#include "shell/frmSplash.h"
#include "shell/settings.h"
#include "shell/start_end.h"
#include "shell/version.h"
#include "shell/window_helpers.h"
#include "support/fake_desktop.h"
#include "support/file_contents.h"
#include "support/program_folder.h"
#include "support/recording_help.h"
#include "support/scripted_messages.h"
#include "support/small_disk.h"
#include "support/temporary_registry.h"
#include "tools/make_data_files/data_files.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <unistd.h>
#include <vector>

class TestStartEnd : public QObject {
    Q_OBJECT

private:
    // Closes the splash screen that a start under test opened, and forgets the start.
    static void closeTheStartedProgram() {
        // Deleting the splash stops its 4-second timer, so no main window opens in a later test.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<frmSplash*>(window))
                delete window;
        }
        // Resets the global state that Main set, so the next Main call starts as a first start.
        gProgramRunning = false;
        App::setPath(QString());
    }

private slots:
    void initTestCase() {
        // A runtime folder of this test's own, so no other test's instance lock interferes.
        qputenv("XDG_RUNTIME_DIR", mRuntime.path().toUtf8());
    }

    void cleanup() {
        // Runs after every test function, so a failing end hook left by one test cannot fire in a
        // later one.
        setProgramEnd({});
        App::setPath(QString());
    }

    void versionText() {
        // With no arguments VersionText uses the current version. A zero patch number is dropped,
        // as in 3.1.0 becoming "Version 3.1".
        QCOMPARE(VersionText(), QStringLiteral("Version 3.1.3"));
        QCOMPARE(VersionText(3, 1, 0), QStringLiteral("Version 3.1"));
        QCOMPARE(VersionText(10, 0, 2), QStringLiteral("Version 10.0.2"));
        QCOMPARE(SupportMailSubject(), QStringLiteral("Tessaleaf 3 - QZ - Version 3.1.3: "));
        // Unlike VersionText, the mail subject keeps a zero patch number.
        QCOMPARE(SupportMailSubject(3, 1, 0), QStringLiteral("Tessaleaf 3 - QZ - Version 3.1.0: "));
    }

    void startShowsTheSplashScreenThenTheMainWindow() {
        int opened = 0;
        bool runningWhenOpened = false;
        bool splashGoneWhenOpened = false;
        QPointer<frmSplash> splash;
        setMainWindowOpener([&] {
            ++opened;
            runningWhenOpened = gProgramRunning;
            // splash is assigned only after Main returns. The opener runs later, from
            // Timer1_Timer, and by then the splash must already be hidden.
            splashGoneWhenOpened = splash && !splash->isVisible();
        });
        // Any call to the end hook during this start fails the test.
        setProgramEnd([] { QFAIL("The program ended"); });

        QVERIFY(!gProgramRunning);
        Main();
        QVERIFY(gProgramRunning);
        const QWidgetList windows = QApplication::topLevelWidgets();
        QCOMPARE(windows.size(), 1);
        splash = qobject_cast<frmSplash*>(windows.first());
        QVERIFY(splash);
        QVERIFY(splash->isVisible());
        // The splash is not modal, so Main returns while it is still shown.
        QVERIFY(!splash->isModal());
        QCOMPARE(splash->lblTitle[0]->text(), QStringLiteral("Tessaleaf 3 - QZ"));
        QCOMPARE(splash->lblTitle[1]->text(), QStringLiteral("Tessaleaf 3 - QZ"));
        QCOMPARE(splash->lblVersion->text(), QStringLiteral("Version 3.1.3"));
        QVERIFY(!splash->lblWarning->text().isEmpty());
        QVERIFY(splash->windowIcon().isNull());
        QCOMPARE(splash->Timer1->interval(), 4000);
        QVERIFY(splash->Timer1->isActive());
        QCOMPARE(splash->objectName(), QStringLiteral("frmSplash"));

        // Fires the timer's handler directly instead of waiting 4000 ms.
        splash->Timer1_Timer();
        QCOMPARE(opened, 1);
        QVERIFY(runningWhenOpened);
        QVERIFY(splashGoneWhenOpened);
        QVERIFY(!splash->Timer1->isActive());
        // Unloaded once control is back in the event loop.
        QTRY_VERIFY(splash.isNull());
        // The deferred unload must not call the opener a second time.
        QCOMPARE(opened, 1);
        setMainWindowOpener({});
        gProgramRunning = false;
    }

    // The installer has just written the data file: the first start goes straight to the main
    // window, without an update of stored names or a backup copy for it.
    void firstStartOnAFreshProgramFolderAsksNothing() {
        QTemporaryDir program;
        // StageProgramFolder lays out a program folder from the configured template, with the data
        // file as the installer leaves it.
        DataFiles::StageProgramFolder(program.path(), QStringLiteral(TESSALEAF_CONFIG_TEMPLATE));
        App::setPath(program.path());
        TemporaryRegistry registry;
        FakeDesktop desktop;
        ScriptedMessages boxes;

        startProgram();
        QCOMPARE(boxes.count(), 0);
        // The first start stores "2" under UpdateDb, which marks the data file as handled for
        // later starts.
        QCOMPARE(GetRegString(HKEY_LOCAL_MACHINE, ProgramKey(), QStringLiteral("UpdateDb")),
                 QStringLiteral("2"));
        // No backup copy, named with the lowercase "zivazuzazo--" prefix, is made for a fresh data
        // file.
        QCOMPARE(QDir(program.path()).entryList({QStringLiteral("zivazuzazo--*")}), QStringList());
        endProgram();
    }

    // A data file of an earlier build that cannot be converted (a row breaks a check of its
    // table) is told once; the next start neither tells it again nor tries again.
    void unconvertibleDataFileIsToldOnce() {
        QTemporaryDir program;
        DataFiles::StageProgramFolder(program.path(), QStringLiteral(TESSALEAF_CONFIG_TEMPLATE));
        App::setPath(program.path());
        const QString data = program.filePath(QStringLiteral("Zivazuzazo.mdb"));
        {
            Connection earlier(data, false);
            // Turning off check constraints lets in a row that the table's check rejects, here a
            // 41-character Folder_Owner, which makes the later conversion fail.
            earlier.execute(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
            earlier.execute(QStringLiteral("INSERT INTO records (Folder_Owner) VALUES (?)"),
                            {QString(41, QLatin1Char('x'))});
            // Rewrites the collation names in the stored schema SQL, so the file looks like one
            // written by an earlier build.
            earlier.execute(QStringLiteral("PRAGMA writable_schema = ON"));
            earlier.execute(QStringLiteral("UPDATE sqlite_master SET sql = replace(sql, "
                                           "'UNICODE_NOCASE', 'NOCASE') WHERE sql IS NOT NULL"));
        }
        TemporaryRegistry registry;
        FakeDesktop desktop;
        ScriptedMessages boxes;

        startProgram();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).title, QStringLiteral("Tessaleaf 3 - QZ"));
        QCOMPARE(boxes.at(0).icon(), int(vbExclamation));
        QVERIFY2(boxes.at(0).prompt.startsWith(
                     QStringLiteral("The data file could not be converted to the sort order of "
                                    "this version of the program:\r\n") +
                     data + QStringLiteral(": ")),
                 qPrintable(boxes.at(0).prompt));
        QVERIFY(boxes.at(0).prompt.endsWith(QStringLiteral(
            "\r\nThe program goes on with the data file as it is and will not try again.")));
        endProgram();

        // The second start adds no box, since the count stays at 1.
        startProgram();
        QCOMPARE(boxes.count(), 1);
        endProgram();
        Connection check(data, true);
        // The records table still uses NOCASE, so no second conversion ran.
        QVERIFY(check.query(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'records'"))
                    .rows.first()
                    .first()
                    .toString()
                    .contains(QStringLiteral("COLLATE NOCASE")));
    }

    // A data file that cannot be converted for want of room is tried again at the next start:
    // the user is told so, and the file takes no mark that would stop the next try.
    void conversionOnAFullDiskIsTriedAgain() {
        // A 4 MB file system is small enough to fill; the test is skipped where mounting is not
        // allowed.
        SmallDisk disk("4m");
        if (!disk.mounted())
            QSKIP("No right to mount a small file system here.");
        const QString program = disk.path() + QStringLiteral("/program");
        DataFiles::StageProgramFolder(program, QStringLiteral(TESSALEAF_CONFIG_TEMPLATE));
        App::setPath(program);
        const QString data = program + QStringLiteral("/Zivazuzazo.mdb");
        {
            Connection earlier(data, false);
            // One transaction for all 3000 inserts, so the rows are written in a single commit.
            earlier.begin();
            for (int i = 0; i < 3000; ++i)
                earlier.execute(
                    QStringLiteral("INSERT INTO records (Folder_Owner, Comments) VALUES (?, ?)"),
                    {QStringLiteral("Owner %1").arg(i), QString(200, QLatin1Char('c'))});
            earlier.commit();
            earlier.execute(QStringLiteral("PRAGMA writable_schema = ON"));
            earlier.execute(QStringLiteral("UPDATE sqlite_master SET sql = replace(sql, "
                                           "'UNICODE_NOCASE', 'NOCASE') WHERE sql IS NOT NULL"));
        }
        const QString filler = disk.path() + QStringLiteral("/filler");
        {
            QFile file(filler);
            // An unbuffered write shows a full disk on the very write that runs short, which ends
            // the loop.
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'x');
            while (file.write(block) == block.size()) {
            }
        }
        // Shrinking the filler frees 64 KiB, which is enough for the start itself but far less
        // than the roughly 600 kB of comment text (3000 rows × 200 characters) the conversion must
        // rewrite.
        QVERIFY(QFile::resize(filler, QFileInfo(filler).size() - 64 * 1024));
        TemporaryRegistry registry;
        FakeDesktop desktop;
        ScriptedMessages boxes;

        startProgram();
        QCOMPARE(boxes.count(), 1);
        QVERIFY2(boxes.at(0).prompt.startsWith(
                     QStringLiteral("The data file could not be converted to the sort order of "
                                    "this version of the program:\r\n") +
                     data + QStringLiteral(": ")),
                 qPrintable(boxes.at(0).prompt));
        QVERIFY2(boxes.at(0).prompt.endsWith(
                     QStringLiteral("\r\nThe program goes on with the data file as it is and "
                                    "will try again at its next start.")),
                 qPrintable(boxes.at(0).prompt));
        endProgram();
        // Frees the disk before the check connection opens the file.
        QFile::remove(filler);
        Connection check(data, true);
        // The failed-conversion bit in user_version stays clear, so the next start tries again.
        QCOMPARE(check.query(QStringLiteral("PRAGMA user_version")).rows.first().first().toInt() &
                     kCollationUpgradeFailedMark,
                 0);
    }

    // A repair killed before its new file took the data file's place leaves a second name of
    // the data file; the next start removes that name and never a damaged original it kept.
    // The name a repair gives the damaged file while its new file takes its place: a second name
    // of the data file itself goes, a damaged original left under it gets its kept name, and a
    // link the user made stays.
    void startSettlesTheDamagedFilesPassingName_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("second name of the data file") << "second name";
        QTest::newRow("damaged original under that name") << "original";
        QTest::newRow("a link of the user's") << "link";
    }

    void startSettlesTheDamagedFilesPassingName() {
        QFETCH(QString, kind);
        QTemporaryDir program;
        App::setPath(program.path());
        const QString data = program.filePath(QStringLiteral("Zivazuzazo.mdb"));
        // The name a repair uses for the damaged file, the data file's name plus ".damaged".
        const QString second = data + QStringLiteral(".damaged");
        const QString linked = program.filePath(QStringLiteral("elsewhere.mdb"));
        writeFile(data, "the catalogue");
        if (kind == QLatin1String("second name")) {
            // A hard link, so the second name points to the same file as the data file.
            QCOMPARE(
                ::link(QFile::encodeName(data).constData(), QFile::encodeName(second).constData()),
                0);
        } else if (kind == QLatin1String("original")) {
            // A separate file holding different contents, standing in for the damaged original.
            writeFile(second, "the damaged original");
        } else {
            writeFile(linked, "another file");
            // A symbolic link to an unrelated file, which the start must leave alone.
            QVERIFY(QFile::link(linked, second));
        }
        setProgramEnd([] { QFAIL("The program ended"); });

        Main();
        QVERIFY(gProgramRunning);
        QCOMPARE(fileContents(data), QByteArray("the catalogue"));
        const QStringList kept =
            QDir(program.path()).entryList({QStringLiteral("Zivazuzazo--damaged--*.mdb")});
        if (kind == QLatin1String("second name")) {
            QVERIFY(!QFileInfo::exists(second));
            QCOMPARE(kept, QStringList());
        } else if (kind == QLatin1String("original")) {
            QVERIFY(!QFileInfo::exists(second));
            QCOMPARE(kept.size(), 1);
            QCOMPARE(fileContents(program.filePath(kept.first())),
                     QByteArray("the damaged original"));
        } else {
            // The link and its target both stay unchanged, and nothing is renamed.
            QCOMPARE(QFileInfo(second).symLinkTarget(), linked);
            QCOMPARE(fileContents(linked), QByteArray("another file"));
            QCOMPARE(kept, QStringList());
        }

        // Main opened a splash; closing it here keeps its timer from running the main-window
        // opener later.
        closeTheStartedProgram();
    }

    // A repair or a compaction that runs in another session on the same program folder holds
    // its new file and the damaged file's passing name: a start passes over them.
    void startPassesOverTheFilesOfARunningRepairOrCompaction() {
        QTemporaryDir program;
        App::setPath(program.path());
        const QString data = program.filePath(QStringLiteral("Zivazuzazo.mdb"));
        writeFile(data, "the catalogue");
        const QString second = data + QStringLiteral(".damaged");
        // Here the ".damaged" name is a hard link of the data file, as during a repair.
        QCOMPARE(::link(QFile::encodeName(data).constData(), QFile::encodeName(second).constData()),
                 0);
        const QStringList running{
            QStringLiteral("~Zivazuzazo.new"), QStringLiteral("Zivazuzazo.mdb.salvage"),
            QStringLiteral("Zivazuzazo.mdb.damaged"),
            QStringLiteral("~zivazuzazo--Ver 3.1.3--01-02-2026--03-04-05.mdb.tmp")};
        // Held as the jobs hold them: the data file, and so its second name, by the repair's
        // reader, the others from birth.
        HeldFileReader repair;
        QVERIFY(repair.open(data));
        // The repair's reader keeps the data file open, which also holds its second name.
        QCOMPARE(repair.hold(), 0);
        std::vector<PassingFile> holds;
        // Skips index 2, the ".damaged" name, which is held through the data file and not as a
        // file of its own.
        for (const QString& name : running.mid(0, 2) + running.mid(3)) {
            holds.push_back(PassingFile::create(program.filePath(name), data));
            // Each of the other three names is created already held, as a running job holds it.
            QVERIFY(holds.back().held());
        }
        setProgramEnd([] { QFAIL("The program ended"); });

        Main();
        QVERIFY(gProgramRunning);
        for (const QString& name : running)
            QVERIFY2(QFileInfo::exists(program.filePath(name)), qPrintable(name));
        QCOMPARE(fileContents(data), QByteArray("the catalogue"));

        closeTheStartedProgram();
    }

    // Files that a compaction, a repair, the start-up's backup copy or an export left when the
    // program was killed during it are gone after the next start; every other file stays, the
    // passing file of an export that still runs included.
    void startRemovesLeftoversOfKilledOperations() {
        QTemporaryDir program;
        App::setPath(program.path());
        const QStringList stale{
            QStringLiteral("~Zivazuzazo.new"),
            QStringLiteral("~Zivazuzazo.new-journal"),
            QStringLiteral("Zivazuzazo.mdb.salvage"),
            QStringLiteral("Zivazuzazo.mdb.salvage-journal"),
            QStringLiteral("~zivazuzazo--Ver 3.1.3--01-02-2026--03-04-05.mdb.tmp"),
            QStringLiteral("~zivazuzazo--Ver 3.1.3--01-02-2026--03-04-05.mdb.tmp-journal"),
            QStringLiteral(".index.csv.tessaleaf-export-Ab12Cd"),
            QStringLiteral(".Document Index.xls.tessaleaf-export-x9Y8z7")};
        // Each kept name differs from a stale one only in an extension, a prefix, a missing
        // leading dot or a shorter tail after "tessaleaf-export-". Each stays because the cleanup
        // matches only the exact patterns.
        const QStringList kept{QStringLiteral("Zivazuzazo.mdb"),
                               QStringLiteral("Zivazuzazo.mdb-journal"),
                               QStringLiteral("Zivazuzazo.mdw"),
                               QStringLiteral("zivazuzazo--Ver 3.1.3--01-02-2026--03-04-05.mdb"),
                               QStringLiteral("~Zivazuzazo.new.txt"),
                               QStringLiteral("Zivazuzazo.mdb.salvage.old"),
                               QStringLiteral("notes~Zivazuzazo.new"),
                               QStringLiteral("index.csv.tessaleaf-export-Ab12Cd"),
                               QStringLiteral(".index.csv.tessaleaf-export-Ab12C"),
                               QStringLiteral(".labels.txt.tessaleaf-export-Held01")};
        for (const QString& name : stale + kept) {
            QFile file(program.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("left behind");
        }
        // The last kept name is recreated as a held passing file, so it stands for an export that
        // is still running.
        QVERIFY(QFile::remove(program.filePath(kept.last())));
        const PassingFile running = PassingFile::create(program.filePath(kept.last()), 0644);
        QVERIFY(running.held());
        setProgramEnd([] { QFAIL("The program ended"); });

        Main();
        QVERIFY(gProgramRunning);
        QStringList expected = kept;
        expected.sort();
        // Hidden is needed, because the export leftovers are dot files and would not be listed
        // otherwise.
        QStringList found = QDir(program.path()).entryList(QDir::Files | QDir::Hidden);
        found.sort();
        QCOMPARE(found, expected);

        closeTheStartedProgram();
    }

    void exitSound_data() {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("plays");
        // Any capitalisation of "true" plays the sound.
        QTest::newRow("True") << true << QStringLiteral("True") << true;
        QTest::newRow("TRUE") << true << QStringLiteral("TRUE") << true;
        QTest::newRow("true") << true << QStringLiteral("true") << true;
        QTest::newRow("False") << true << QStringLiteral("False") << false;
        QTest::newRow("empty") << true << QString() << false;
        QTest::newRow("missing") << false << QString() << false;
        // Only the exact word counts, so "yes" or a trailing blank does not play; an empty or
        // missing value means no sound.
        QTest::newRow("yes") << true << QStringLiteral("yes") << false;
        QTest::newRow("True with a blank") << true << QStringLiteral("True ") << false;
    }

    void exitSound() {
        QFETCH(bool, stored);
        QFETCH(QString, value);
        QFETCH(bool, plays);
        TemporaryRegistry registry;
        QTemporaryDir program;
        App::setPath(program.path());
        // For the "missing" row nothing is written, so the value is absent from the registry.
        if (stored)
            SetRegString(ProgramKey(), QStringLiteral("PlaySoundOnExit"), value);
        FakeDesktop desktop;
        RecordingHelp help;
        int ends = 0;
        setProgramEnd([&] { ++ends; });

        frmEnd end;
        // Runs the exit directly instead of waiting for the 3000 ms timer.
        end.Timer1_Timer();

        const QStringList sounds = desktop.calls.filter(QStringLiteral("playWave:"));
        if (plays)
            QCOMPARE(sounds, QStringList{QStringLiteral("playWave:") + program.path() +
                                         QStringLiteral("/kavro.wav")});
        else
            QVERIFY(sounds.isEmpty());
        // The exit ends the program once, whether or not the sound played.
        QCOMPARE(ends, 1);
        App::setPath(QString());
    }

    void exitRunsItsStepsInOrder() {
        ProgramFolder folder;
        TemporaryRegistry registry;
        SetRegString(ProgramKey(), QStringLiteral("PlaySoundOnExit"), QStringLiteral("True"));
        setApplicationHelpFile(folder.path() + QStringLiteral("/quirewell.hlp"));

        // An uncommitted change in the default workspace: closing the workspace drops it.
        DBEngine().BeginTrans();
        std::unique_ptr<Database> db = OpenDataFile();
        db->Execute(QStringLiteral("INSERT INTO records (Folder_Owner) VALUES ('Mona')"));
        // A foreign SystemDB value shows whether the exit resets it to the program folder's .mdw
        // before help runs.
        DBEngine().SystemDB = QStringLiteral("elsewhere.mdw");

        QStringList order;
        FakeDesktop desktop;
        desktop.onCall = [&](const QString& call) {
            order << call;
            // The sound plays before the engine is touched.
            order << QStringLiteral("SystemDB=") + DBEngine().SystemDB;
        };
        RecordingHelp help;
        help.onCall = [&](const RecordingHelp::Call& call) {
            order << QStringLiteral("help:%1").arg(call.command);
            order << QStringLiteral("SystemDB=") + DBEngine().SystemDB;
            bool open = true;
            try {
                // A statement on a closed workspace throws RuntimeError, which reveals whether the
                // workspace was still open during the help call.
                db->Execute(QStringLiteral("SELECT 1"));
            } catch (const RuntimeError&) {
                open = false;
            }
            order << (open ? QStringLiteral("workspace open") : QStringLiteral("workspace closed"));
        };
        setProgramEnd([&] { order << QStringLiteral("end"); });

        frmEnd end;
        QCOMPARE(end.objectName(), QStringLiteral("frmEnd"));
        QCOMPARE(end.windowTitle(), QString());
        QCOMPARE(end.Timer1->interval(), 3000);
        QVERIFY(end.Timer1->isActive());
        end.show();
        end.Timer1_Timer();

        const QString mdw = folder.path() + QStringLiteral("/Zivazuzazo.mdw");
        // The expected order is the sound first, with SystemDB untouched. Help comes next, with
        // SystemDB already pointing at the folder's Zivazuzazo.mdw and the workspace already
        // closed. The end hook comes last.
        QCOMPARE(order, (QStringList{QStringLiteral("playWave:") + folder.path() +
                                         QStringLiteral("/kavro.wav"),
                                     QStringLiteral("SystemDB=elsewhere.mdw"),
                                     QStringLiteral("help:2"), QStringLiteral("SystemDB=") + mdw,
                                     QStringLiteral("workspace closed"), QStringLiteral("end")}));
        QCOMPARE(help.calls.size(), 1);
        // The exit form itself is passed as the help call's owner.
        QCOMPARE(help.calls.at(0).ownerAddress, &end);
        QCOMPARE(help.calls.at(0).file, folder.path() + QStringLiteral("/quirewell.hlp"));
        QCOMPARE(help.calls.at(0).data.toInt(), 0);
        QVERIFY(!end.Timer1->isActive());
        // The exit stops its timer and hides the form before the program ends.
        QVERIFY(!end.isVisible());
        // The uncommitted insert was rolled back when the workspace closed.
        QVERIFY(folder.rows().isEmpty());
        setApplicationHelpFile(QString());
    }

    void exitGoesOnWhenTheSoundCannotPlay() {
        TemporaryRegistry registry;
        SetRegString(ProgramKey(), QStringLiteral("PlaySoundOnExit"), QStringLiteral("True"));
        FakeDesktop desktop;
        // Makes the desktop's playWave report failure.
        desktop.playResult = false;
        RecordingHelp help;
        int ends = 0;
        setProgramEnd([&] { ++ends; });
        frmEnd end;
        end.Timer1_Timer();
        // Help and the program end still follow, each exactly once.
        QCOMPARE(help.calls.size(), 1);
        QCOMPARE(ends, 1);
    }

    void centringFollowsTheWindowState() {
        frmEnd end;
        end.show();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QSize outer = end.frameGeometry().size();
        end.move(0, 0);
        // Form_Resize centres by frame size. For example, on a 1920×1080 screen at the origin, a
        // 400×300 frame moves to (760, 390).
        end.Form_Resize();
        QCOMPARE(end.frameGeometry().topLeft(),
                 QPoint(screen.x() + (screen.width() - outer.width()) / 2,
                        screen.y() + (screen.height() - outer.height()) / 2));

        QWidget window;
        window.resize(200, 100);
        window.setWindowState(Qt::WindowMinimized);
        window.move(5, 7);
        // CenterOnScreen leaves minimized and maximized windows where they are.
        CenterOnScreen(&window);
        QCOMPARE(window.pos(), QPoint(5, 7));
        window.setWindowState(Qt::WindowMaximized);
        CenterOnScreen(&window);
        QCOMPARE(window.pos(), QPoint(5, 7));
        // Stops the exit timer, so the shown exit form cannot run the exit sequence before it is
        // destroyed.
        end.Timer1->stop();
    }

private:
    // Starts the program as its executable does, up to the main window's filled tree.
    void startProgram() {
        // Delete on close, together with the QPointer member, makes mExplorer turn null when the
        // window goes away.
        setMainWindowOpener([this] {
            mExplorer = new frmDatabaseExplorer;
            mExplorer->setAttribute(Qt::WA_DeleteOnClose);
            mExplorer->show();
        });
        // A start that ends the program fails the test instead.
        setProgramEnd([] { QFAIL("The program ended"); });
        Main();
        frmSplash* splash = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* shown = qobject_cast<frmSplash*>(window))
                splash = shown;
        }
        QVERIFY(splash);
        // Calls the splash timer's handler directly, which opens the main window through the
        // opener above.
        splash->Timer1_Timer();
        QVERIFY(mExplorer);
        // Waits until the tree-filling timer has finished, so the tree is complete before the
        // check.
        QTRY_VERIFY(!mExplorer->TimerPopulateTree->isActive());
        QVERIFY(mExplorer->nodeByKey(QStringLiteral("db")));
    }

    void endProgram() {
        // Clears the running flag, so the next startProgram in the same test counts as a new
        // start.
        gProgramRunning = false;
        // Deleting a null QPointer does nothing, so this is harmless if the window has already
        // closed.
        delete mExplorer;
        setMainWindowOpener({});
        // Closing the default workspace releases the data file before a following start or a check
        // connection opens it.
        DBEngine().Workspaces(0).Close();
    }

    // Lives as long as the test object, so the runtime folder set in initTestCase exists for every
    // test function.
    QTemporaryDir mRuntime;
    QPointer<frmDatabaseExplorer> mExplorer;
};

QTEST_MAIN(TestStartEnd)
#include "tst_start_end.moc"
