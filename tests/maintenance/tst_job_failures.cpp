#include "damaged_catalogue.h"
#include "maintenance/compact_repair.h"
#include "shell/start_end.h"
#include "support/file_contents.h"
#include "support/program_folder.h"
#include "traced_job.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

class TestJobFailures : public QObject {
    Q_OBJECT

private slots:
    // A step of a compaction or a repair that the system fails leaves the data file as it was,
    // byte for byte, and nothing beside it; the user is told the system's reason. The compacted
    // or repaired file is flushed to the disk before it replaces the data file. A hold that the
    // system refuses (a network share that carries out holds as byte-range locks, a server
    // without locks) names the file that could not be held. A copy that loses a write, or whose
    // folder refuses it, never takes the data file's place.
    void failedStepLeavesTheDataFileAsItWas_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("injections");
        QTest::addColumn<QStringList>("only"); // the files whose calls fail, or all
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("held"); // the file that could not be held
        QTest::newRow("compaction, the copy not flushed")
            << "compact" << QStringList{"fsync:error=EIO"} << QStringList() << "Input/output error"
            << QString();
        QTest::newRow("repair, the new file not flushed")
            << "repair" << QStringList{"fsync:error=EIO"} << QStringList() << "Input/output error"
            << QString();
        for (const auto& [errorName, reason] : {std::pair{"EBADF", "Bad file descriptor"},
                                                std::pair{"ENOLCK", "No locks available"}}) {
            const QStringList refused{
                QStringLiteral("flock:error=%1").arg(QLatin1String(errorName))};
            QTest::addRow("compaction, the hold refused with %s", errorName)
                << "compact" << refused << QStringList() << reason << "~Zivazuzazo.new";
            QTest::addRow("repair, the hold refused with %s", errorName)
                << "repair" << refused << QStringList() << reason << "Zivazuzazo.mdb";
        }
        // Where the file system makes no file without a name, the passing file is held under the
        // name it is born with: a hold refused there stops the job as well.
        const QStringList bornUnheld{QStringLiteral("openat:error=EOPNOTSUPP:when=1"),
                                     QStringLiteral("flock:error=ENOLCK")};
        QTest::newRow("compaction without files without a name, the hold refused with ENOLCK")
            << "compact" << bornUnheld << QStringList{".", "~Zivazuzazo.new-birth"}
            << "No locks available"
            << "~Zivazuzazo.new";
        QTest::newRow("repair without files without a name, the hold refused with ENOLCK")
            << "repair" << bornUnheld << QStringList{".", "Zivazuzazo.mdb.salvage-birth"}
            << "No locks available"
            << "Zivazuzazo.mdb.salvage";
        QTest::newRow("compaction, a write of the copy failed")
            << "compact" << QStringList{"pwrite64:error=EIO"} << QStringList{"~Zivazuzazo.new"}
            << "disk I/O error" << QString();
        // The write of a page is skipped while the system says it was made: the copy misses it.
        QTest::newRow("compaction, a write of the copy lost")
            << "compact" << QStringList{"pwrite64:retval=4096:when=2"}
            << QStringList{"~Zivazuzazo.new"}
            << "~Zivazuzazo.new'. It may not be a database that your application recognizes, or "
               "the file may be corrupt."
            << QString();
        QTest::newRow("compaction, the folder refuses the copy")
            << "compact" << QStringList{"openat:error=EACCES"} << QStringList{"."}
            << "Permission denied" << QString();
    }

    void failedStepLeavesTheDataFileAsItWas() {
        QFETCH(QString, action);
        QFETCH(QStringList, injections);
        QFETCH(QStringList, only);
        QFETCH(QString, reason);
        QFETCH(QString, held);
        ProgramFolder folder;
        const bool repair = action == QLatin1String("repair");
        fillWithFreePages(folder, repair);
        const QByteArray before = fileContents(folder.dataFile());
        QStringList paths;
        for (const QString& name : std::as_const(only))
            paths.append(QDir::cleanPath(folder.path() + QLatin1Char('/') + name));
        const TracedRun run = runTraced(folder, action, injections, paths);
        if (!run.traced)
            QSKIP("Tracing a child process is not possible here.");
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.message.contains(reason), qPrintable(run.message));
        QVERIFY2(run.message.startsWith(repair ? QStringLiteral("Repairing the database was not "
                                                                "successful.\r\n")
                                               : QStringLiteral("Compacting the database was not "
                                                                "successful.")),
                 qPrintable(run.message));
        if (!held.isEmpty()) {
            const QString named = QStringLiteral("Cannot hold the file '%1/%2': %3.")
                                      .arg(folder.path(), held, reason);
            QVERIFY2(run.message.contains(named), qPrintable(run.message));
        }
        QVERIFY(fileContents(folder.dataFile()) == before);
        QCOMPARE(leftBeside(folder), QStringList());
    }

    // A repair whose new file cannot take the data file's place, or that is killed there,
    // leaves the data file as it was and no kept original of a repair that did not happen; the
    // next repair goes through.
    void failedPlacementKeepsNoDamagedName_data() {
        QTest::addColumn<QStringList>("injections");
        QTest::addColumn<QStringList>("only");
        QTest::addColumn<bool>("killed");
        QTest::addColumn<QString>("reason");
        QTest::newRow("the rename fails")
            << QStringList{"rename,renameat,renameat2:error=EIO:when=1"} << QStringList() << false
            << "Input/output error";
        QTest::newRow("killed at the rename")
            << QStringList{"rename,renameat,renameat2:error=EIO:signal=SIGKILL:when=1"}
            << QStringList() << true << QString();
        // A full stick without second names: the copy of the damaged original finds no room.
        QTest::newRow("no second names and no room for the damaged original's copy")
            << QStringList{"link,linkat:error=EPERM", "write,pwrite64:error=ENOSPC"}
            << QStringList{"Zivazuzazo.mdb.damaged", "Zivazuzazo.mdb.damaged-copy"} << false
            << "No space left on device";
    }

    void failedPlacementKeepsNoDamagedName() {
        QFETCH(QStringList, injections);
        QFETCH(QStringList, only);
        QFETCH(bool, killed);
        QFETCH(QString, reason);
        ProgramFolder folder;
        addOwners(folder, 300);
        damageRow(folder.dataFile(), true);
        const QByteArray damaged = fileContents(folder.dataFile());

        QStringList paths;
        for (const QString& name : only)
            paths.append(folder.path() + QLatin1Char('/') + name);
        const TracedRun run = runTraced(folder, QStringLiteral("repair"), injections, paths);
        if (!run.traced)
            QSKIP("Tracing a child process is not possible here.");
        QCOMPARE(run.killed, killed);
        if (!killed) {
            QCOMPARE(run.message, QStringLiteral("Repairing the database was not successful.\r\n"
                                                 "The repaired copy could not be put in place: "
                                                 "%1. The data file is left as it was.\r\nExit "
                                                 "and restart the program.\r\n")
                                      .arg(reason));
            QCOMPARE(leftBeside(folder), QStringList());
        }
        QVERIFY(fileContents(folder.dataFile()) == damaged);
        QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("*--damaged--*")}), QStringList());

        QString message;
        QVERIFY2(RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), message),
                 qPrintable(message));
        const QString kept = keptDamagedFile(folder);
        QVERIFY(!kept.isEmpty());
        QVERIFY(fileContents(kept) == damaged);
        QCOMPARE(leftBeside(folder), QStringList{QFileInfo(kept).fileName()});
    }

    // A rename that was made stands even when its folder cannot be flushed after it: the box
    // says the file is in place, never that the original is intact, and a repair keeps the
    // damaged original.
    void placedFileWhoseFolderCannotBeFlushed_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("compaction") << "compact";
        QTest::newRow("repair") << "repair";
    }

    void placedFileWhoseFolderCannotBeFlushed() {
        QFETCH(QString, action);
        ProgramFolder folder;
        const bool repair = action == QLatin1String("repair");
        fillWithFreePages(folder, repair);
        const QByteArray before = fileContents(folder.dataFile());

        const TracedRun run =
            runTraced(folder, action, {QStringLiteral("fsync:error=EIO")}, {folder.path()});
        if (!run.traced)
            QSKIP("Tracing a child process is not possible here.");
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.message.startsWith(repair
                                            ? QStringLiteral("Database successfully repaired and "
                                                             "compacted.")
                                            : QStringLiteral("Database successfully compacted.")),
                 qPrintable(run.message));
        QVERIFY2(run.message.endsWith(
                     QStringLiteral("\r\n\r\nThe data file is in place, but its folder could not "
                                    "be written to the disk: Input/output error. A power cut now "
                                    "may bring back the earlier file.")),
                 qPrintable(run.message));
        QVERIFY(fileContents(folder.dataFile()) != before);
        if (repair) {
            const QString kept = keptDamagedFile(folder);
            QVERIFY(!kept.isEmpty());
            QVERIFY(fileContents(kept) == before);
        } else {
            QCOMPARE(folder.rows().size(), 239);
        }
        QCOMPARE(leftBeside(folder).filter(QStringLiteral("~Zivazuzazo.new")), QStringList());
    }

    // Where the file system makes no file without a name, each passing file is born under a
    // name of its own, and the job goes through as anywhere else.
    void aJobWhereFilesWithoutANameAreRefused_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("refused"); // the folder's openings that make a nameless file
        QTest::newRow("compaction") << "compact"
                                    << "when=1";
        QTest::newRow("repair and its compaction") << "repair"
                                                   << "when=1+3";
    }

    void aJobWhereFilesWithoutANameAreRefused() {
        QFETCH(QString, action);
        QFETCH(QString, refused);
        ProgramFolder folder;
        const bool repair = action == QLatin1String("repair");
        fillWithFreePages(folder, repair);
        const QByteArray before = fileContents(folder.dataFile());
        const TracedRun run =
            runTraced(folder, action, {QStringLiteral("openat:error=EOPNOTSUPP:") + refused},
                      {folder.path()});
        if (!run.traced)
            QSKIP("Tracing a child process is not possible here.");
        QVERIFY2(run.exitCode == 0, qPrintable(run.message));
        QCOMPARE(folder.value(QStringLiteral("PRAGMA integrity_check")),
                 QVariant(QStringLiteral("ok")));
        if (!repair) {
            QCOMPARE(run.message, QStringLiteral("Database successfully compacted."));
            QCOMPARE(folder.rows().size(), 239);
            QCOMPARE(leftBeside(folder), QStringList());
            return;
        }
        const QString kept = keptDamagedFile(folder);
        QVERIFY2(!kept.isEmpty(), qPrintable(run.message));
        QVERIFY(fileContents(kept) == before);
        QCOMPARE(leftBeside(folder), QStringList{QFileInfo(kept).fileName()});
    }

    // A job killed while it makes, holds, names or places a passing file leaves the data file
    // whole, before or after, and the next start leaves nothing but a kept damaged original,
    // byte for byte; the next job goes through.
    void killedWhileMakingAPassingFile_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("kill");
        QTest::addColumn<bool>("links");
        const QStringList making{"flock:when=1",     "fchown:when=1", "fchmod:when=1",
                                 "fsetxattr:when=1", "linkat:when=1", "rename:when=1"};
        for (const QString& call : making)
            QTest::addRow("compaction, at %s", qPrintable(call)) << "compact" << call << true;
        // The repair holds the damaged file first, and gives it its second name and then its
        // kept name; its compaction makes and places a file of its own after it.
        for (const QString& call :
             making + QStringList{"flock:when=2", "linkat:when=2", "link:when=1", "rename:when=2",
                                  "renameat2:when=1"})
            QTest::addRow("repair, at %s", qPrintable(call)) << "repair" << call << true;
        // Without second names, each passing file is born under a name of its own and renamed.
        QTest::newRow("compaction without second names, at the copy's naming")
            << "compact"
            << "renameat2:when=1" << false;
        for (int when = 1; when <= 5; ++when) {
            QTest::addRow("repair without second names, at renameat2:when=%d", when)
                << "repair" << QStringLiteral("renameat2:when=%1").arg(when) << false;
        }
    }

    void killedWhileMakingAPassingFile() {
        QFETCH(QString, action);
        QFETCH(QString, kill);
        QFETCH(bool, links);
        ProgramFolder folder;
        const bool repair = action == QLatin1String("repair");
        fillWithFreePages(folder, repair);
        const QByteArray before = fileContents(folder.dataFile());
        const QStringList call = kill.split(QLatin1Char(':'));
        QStringList injections{call.first() + QStringLiteral(":signal=SIGKILL:") + call.last()};
        if (!links)
            injections.append(QStringLiteral("link,linkat:error=EPERM"));
        const TracedRun run = runTraced(folder, action, injections);
        if (!run.traced)
            QSKIP("Tracing a child process is not possible here.");
        QVERIFY(run.killed);
        RemoveLeftoversOfKilledJobs(folder.path());
        const QString kept = keptDamagedFile(folder);
        if (fileContents(folder.dataFile()) != before) {
            QCOMPARE(folder.value(QStringLiteral("PRAGMA integrity_check")),
                     QVariant(QStringLiteral("ok")));
            QVERIFY(repair ? !kept.isEmpty() : folder.rows().size() == 239);
        }
        if (!kept.isEmpty())
            QVERIFY(fileContents(kept) == before);
        QCOMPARE(leftBeside(folder),
                 kept.isEmpty() ? QStringList() : QStringList{QFileInfo(kept).fileName()});
        QString message;
        QVERIFY2(repair ? RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), message)
                        : CompactDatabaseFile(QStringLiteral("Zivazuzazo"), message),
                 qPrintable(message));
    }
};

QTEST_MAIN(TestJobFailures)
#include "tst_job_failures.moc"
