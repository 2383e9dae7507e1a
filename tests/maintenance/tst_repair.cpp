#include "damaged_catalogue.h"
#include "maintenance/compact_repair.h"
#include "platform/engine/connection.h"
#include "platform/engine/errors.h"
#include "support/file_access_as.h"
#include "support/file_contents.h"
#include "support/program_folder.h"
#include "support/read_only_folder.h"
#include "support/small_disk.h"
#include "traced_job.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>

class TestRepair : public QObject {
    Q_OBJECT

private slots:
    void repairOfASoundFile() {
        ProgramFolder folder;
        folder.addTree({QStringLiteral("A/B")});
        // Left by a repair that was killed while it rebuilt the file.
        for (const QString& suffix :
             {QStringLiteral(".salvage"), QStringLiteral(".salvage-journal")}) {
            QFile stale(folder.dataFile() + suffix);
            QVERIFY(stale.open(QIODevice::WriteOnly));
            stale.write("left by an earlier run");
        }
        QString message;
        QVERIFY(RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), message));
        QCOMPARE(message, QStringLiteral("Database successfully repaired and compacted."));
        QCOMPARE(folder.rows(), (QStringList{"A", "A/B"}));
        QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("*.salvage*")}), QStringList());
    }

    // The repair reads a data file of an earlier build as it is: the damaged original it keeps
    // is not converted, nor marked as a file that could not be.
    void repairKeepsAnEarlierBuildsFileAsItWas_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("a damaged row") << "row";
        QTest::newRow("a damaged index") << "index";
        // Another SQLite program wrote rows under its own NOCASE, which sorts accented capitals
        // apart from their small letters: the index is out of the order the program reads it in.
        QTest::newRow("rows indexed by another program") << "order";
    }

    void repairKeepsAnEarlierBuildsFileAsItWas() {
        QFETCH(QString, damage);
        ProgramFolder folder;
        addOwners(folder, 300);
        {
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open_v2(folder.dataFile().toUtf8().constData(), &db,
                                     SQLITE_OPEN_READWRITE, nullptr),
                     SQLITE_OK);
            int rc = sqlite3_exec(db,
                                  "PRAGMA writable_schema = ON;"
                                  "UPDATE sqlite_master SET sql = replace(sql, "
                                  "'UNICODE_NOCASE', 'NOCASE') WHERE sql IS NOT NULL;",
                                  nullptr, nullptr, nullptr);
            sqlite3_close(db);
            QCOMPARE(rc, SQLITE_OK);
            if (damage == QLatin1String("order")) {
                QCOMPARE(sqlite3_open_v2(folder.dataFile().toUtf8().constData(), &db,
                                         SQLITE_OPEN_READWRITE, nullptr),
                         SQLITE_OK);
                rc = sqlite3_exec(db,
                                  "INSERT INTO records (Folder_Owner) VALUES ('\u00e9a'), "
                                  "('\u00c9b'), ('\u00e9c'), ('\u00c9d')",
                                  nullptr, nullptr, nullptr);
                sqlite3_close(db);
                QCOMPARE(rc, SQLITE_OK);
            }
        }
        const QStringList before = folder.rows();
        if (damage == QLatin1String("index")) {
            damagePage(folder.dataFile(),
                       folder
                           .value(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name "
                                                 "= 'records_path'"))
                           .toLongLong());
        } else if (damage == QLatin1String("row")) {
            damageRow(folder.dataFile(), true);
        }
        const QByteArray damaged = fileContents(folder.dataFile());
        QString message;
        QVERIFY2(RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), message),
                 qPrintable(message));
        const QString kept = keptDamagedFile(folder);
        QVERIFY(!kept.isEmpty());
        QVERIFY(fileContents(kept) == damaged);
        if (damage != QLatin1String("row")) {
            QCOMPARE(message, QStringLiteral("Database successfully repaired and compacted."));
            QCOMPARE(folder.rows(), before);
            QCOMPARE(folder.value(QStringLiteral("PRAGMA integrity_check")),
                     QVariant(QStringLiteral("ok")));
        }
    }

    // The check of a sound file only reads it: another program's change in progress does not
    // stop it, only the compaction that follows, which waits for no writer.
    void soundFileIsCheckedWhileAnotherProgramWrites() {
        ProgramFolder folder;
        addOwners(folder, 300);
        Connection other(folder.dataFile(), false);
        other.execute(QStringLiteral("BEGIN IMMEDIATE"));
        other.execute(QStringLiteral("INSERT INTO records (Folder_Owner) VALUES ('written')"));
        QString message;
        const bool repaired = RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), message);
        other.execute(QStringLiteral("COMMIT"));
        other.close();
        QVERIFY(!repaired);
        QCOMPARE(message, QStringLiteral("Repairing the database was successful.\r\n\r\nHowever, "
                                         "compacting the database was not successful. The orignal "
                                         "database is still intact.\r\nCould not update; "
                                         "currently locked.\r\nExit and restart the program.\r\n"));
        QVERIFY(keptDamagedFile(folder).isEmpty());
        QCOMPARE(folder.rows().size(), 301);
    }

    void repairWaitsForNoWriter() {
        ProgramFolder folder;
        addOwners(folder, 300);
        damageRow(folder.dataFile(), true);
        Connection other(folder.dataFile(), false);
        other.execute(QStringLiteral("BEGIN IMMEDIATE"));
        other.execute(QStringLiteral("INSERT INTO records (Folder_Owner) VALUES ('written')"));
        QString message;
        const bool repaired = RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), message);
        other.execute(QStringLiteral("COMMIT"));
        other.close();
        QVERIFY(!repaired);
        QCOMPARE(message, QStringLiteral("Repairing the database was not successful.\r\nCould not "
                                         "update; currently locked.\r\nExit and restart the "
                                         "program.\r\n"));
        QCOMPARE(folder.value(QStringLiteral("SELECT count(*) FROM records WHERE Folder_Owner = "
                                             "'written'")),
                 QVariant(1));
        QVERIFY(keptDamagedFile(folder).isEmpty());
        QVERIFY(!QFile::exists(folder.dataFile() + QStringLiteral(".salvage")));
    }

    // Another program that writes while a repair runs either waits until the repaired file is
    // in place or is refused: no change it was told was committed stays behind in the damaged
    // original. The repair's flushes are slowed down, so that the writer keeps trying while the
    // repair reads the damaged file and puts the new one in its place. Where the file system
    // makes no second name of a file, the repair keeps a copy of the damaged original instead.
    void writesDuringARepairAreKept_data() {
        QTest::addColumn<QStringList>("injections");
        const QString slowFlushes = QStringLiteral("fsync,fdatasync:delay_enter=300000");
        QTest::newRow("the original kept under a second name") << QStringList{slowFlushes};
        QTest::newRow("the original kept as a copy")
            << QStringList{slowFlushes, QStringLiteral("link,linkat:error=EPERM")};
    }

    void writesDuringARepairAreKept() {
        QFETCH(QStringList, injections);
        ProgramFolder folder;
        addOwners(folder, 300);
        damageRow(folder.dataFile(), true);
        QProcess child;
        if (!startTraced(child, folder, QStringLiteral("repair"), injections))
            QSKIP("strace is not installed.");
        QStringList committed;
        int refused = 0;
        for (int i = 0; child.state() != QProcess::NotRunning; ++i) {
            const QString name = QStringLiteral("written %1").arg(i);
            try {
                Connection writer(folder.dataFile(), false);
                writer.execute(QStringLiteral("BEGIN IMMEDIATE"));
                writer.execute(QStringLiteral("INSERT INTO records (Folder_Owner) VALUES (?)"),
                               {name});
                writer.execute(QStringLiteral("COMMIT"));
                committed.append(name);
            } catch (const RuntimeError&) {
                ++refused;
            }
            child.waitForFinished(20);
        }
        if (QString::fromLocal8Bit(child.readAllStandardError())
                .contains(QStringLiteral("ptrace"), Qt::CaseInsensitive))
            QSKIP("Tracing a child process is not possible here.");
        QVERIFY2(child.exitCode() == 0, child.readAllStandardOutput().constData());
        const QStringList kept = folder.rows(QStringLiteral("Folder_Owner LIKE 'written*'"));
        for (const QString& name : std::as_const(committed))
            QVERIFY2(kept.contains(name), qPrintable(name));
        // The writer met the repair: it was refused at least where a file it had opened was
        // replaced under it.
        QVERIFY(refused > 0);
    }

    // Where the file system makes no second name of a file, the damaged original is kept as a
    // copy of it, byte for byte, also one of several megabytes.
    void damagedOriginalIsKeptAsACopy_data() {
        // Rows of long comments beside those of the owners: the size, not the number of rows,
        // is what the copy is about.
        QTest::addColumn<int>("commented");
        QTest::newRow("a small file") << 0;
        QTest::newRow("a file of several megabytes") << 13000;
    }

    void damagedOriginalIsKeptAsACopy() {
        QFETCH(int, commented);
        ProgramFolder folder;
        addOwners(folder, 300);
        if (commented > 0)
            folder.sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                      "FROM n WHERE i < ?) INSERT INTO records (Folder_Owner, "
                                      "Comments) SELECT 'Commented ' || i, printf('%.255c', 'c') "
                                      "FROM n"),
                       {commented});
        damageRow(folder.dataFile(), true);
        const QByteArray damaged = fileContents(folder.dataFile());
        struct stat original {};
        QCOMPARE(::stat(QFile::encodeName(folder.dataFile()).constData(), &original), 0);

        const TracedRun run = runTraced(folder, QStringLiteral("repair"),
                                        {QStringLiteral("link,linkat:error=EPERM")});
        if (!run.traced)
            QSKIP("Tracing a child process is not possible here.");
        QVERIFY2(run.exitCode == 0, qPrintable(run.message));
        const QString kept = keptDamagedFile(folder);
        QVERIFY(!kept.isEmpty());
        QVERIFY(fileContents(kept) == damaged);
        struct stat copy {};
        QCOMPARE(::stat(QFile::encodeName(kept).constData(), &copy), 0);
        QVERIFY(copy.st_ino != original.st_ino);
        QVERIFY(commented == 0 || copy.st_size > 3 * 1024 * 1024);
    }

    // A disk too full for the repaired copy fails the repair with the system's reason and
    // leaves nothing but the data file as it was. Keeping the damaged original takes no room.
    void repairOnAFullDisk_data() {
        QTest::addColumn<int>("spareKb");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no room for the rows") << 20 << "No space left on device";
        QTest::newRow("room for the repaired rows") << 70 << QString();
    }

    void repairOnAFullDisk() {
        QFETCH(int, spareKb);
        QFETCH(QString, reason);
        SmallDisk disk("2m");
        if (!disk.mounted())
            QSKIP("No right to mount a small file system here.");
        // The fixture's files are staged once, off the small disk, which goes with this test.
        { const ProgramFolder staged; }
        qputenv("TMPDIR", QFile::encodeName(disk.path()));
        ProgramFolder folder;
        qunsetenv("TMPDIR");
        addOwners(folder, 300);
        damageRow(folder.dataFile(), true);
        const QByteArray damaged = fileContents(folder.dataFile());
        // The program folder itself needs room again when the test ends.
        const QString filler = disk.path() + QStringLiteral("/filler");
        const auto emptied = qScopeGuard([&] { QFile::remove(filler); });
        {
            QFile file(filler);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'x');
            while (file.write(block) == block.size()) {
            }
        }
        QVERIFY(QFile::resize(filler, QFileInfo(filler).size() - qint64(spareKb) * 1024));

        QString message;
        const bool repaired = RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), message);
        if (reason.isEmpty()) {
            // The compaction that follows may still find the disk too full for its own copy.
            QVERIFY2(repaired || message.startsWith(
                                     QStringLiteral("Repairing the database was successful.")),
                     qPrintable(message));
            QVERIFY(!keptDamagedFile(folder).isEmpty());
            QCOMPARE(fileContents(keptDamagedFile(folder)), damaged);
            return;
        }
        QVERIFY(!repaired);
        QVERIFY2(
            message.startsWith(QStringLiteral("Repairing the database was not successful.\r\n")),
            qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
        QVERIFY(fileContents(folder.dataFile()) == damaged);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"tessaleaf.conf", "Zivazuzazo.mdb", "Zivazuzazo.mdw"}));
    }

    void aTableWithOtherColumnsIsNotRepaired() {
        ProgramFolder folder;
        folder.sql(QStringLiteral("DROP TABLE records"));
        folder.sql(QStringLiteral("CREATE TABLE records (Name TEXT, Notes TEXT)"));
        folder.sql(QStringLiteral("INSERT INTO records VALUES ('kept', 'as it was')"));
        QString message;
        QVERIFY(!RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), message));
        QVERIFY2(message.startsWith(QStringLiteral(
                     "Repairing the database was not successful.\r\nThe data file has no table "
                     "records with the columns of this program")),
                 qPrintable(message));
        QVERIFY(message.endsWith(QStringLiteral("\r\nExit and restart the program.\r\n")));
        QCOMPARE(folder.value(QStringLiteral("SELECT Notes FROM records")),
                 QVariant(QStringLiteral("as it was")));
    }

    // A file of which nothing can be read is left as it is, with nothing beside it.
    void unreadableFileIsNotReplaced_data() {
        QTest::addColumn<bool>("header");
        QTest::newRow("no page of a database") << false;
        QTest::newRow("a database's header, no page") << true;
    }

    void unreadableFileIsNotReplaced() {
        QFETCH(bool, header);
        ProgramFolder folder;
        QByteArray garbage(8192, '\x5a');
        if (header)
            garbage.replace(0, 100, fileContents(folder.dataFile()).left(100));
        QFile file(folder.dataFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(garbage);
        file.close();
        QString message;
        QVERIFY(!RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), message));
        QVERIFY2(
            message.startsWith(QStringLiteral("Repairing the database was not successful.\r\n")),
            qPrintable(message));
        QVERIFY(fileContents(folder.dataFile()) == garbage);
        QCOMPARE(leftBeside(folder), QStringList());
    }

    // A repaired file that the system will not let the program make is told with the system's
    // reason, not as a damaged data file; the data file stays as it was.
    void repairInAFolderNotToBeWritten_data() {
        QTest::addColumn<bool>("readOnlyMedium");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("sticky");
        QTest::newRow("a folder not to be written") << false << "Permission denied" << false;
        QTest::newRow("a read-only medium") << true << "Read-only file system" << false;
        // A shared folder that lets only a file's owner remove or replace it: the data file is
        // another user's, whom the job's user may not leave a second name of it.
        QTest::newRow("a shared folder, of another user's data file")
            << false << "Operation not permitted" << true;
    }

    void repairInAFolderNotToBeWritten() {
        QFETCH(bool, readOnlyMedium);
        QFETCH(QString, reason);
        QFETCH(bool, sticky);
        if (!FileAccessAs::possible())
            QSKIP("Checking files as another user needs administrator rights.");
        ProgramFolder folder;
        addOwners(folder, 300);
        damageRow(folder.dataFile(), true);
        const QByteArray damaged = fileContents(folder.dataFile());
        std::optional<ReadOnlyFolder> medium;
        std::optional<FileAccessAs> user;
        if (readOnlyMedium) {
            medium.emplace(folder.path());
            if (!medium->readOnly())
                QSKIP("Mounting a file system needs administrator rights.");
        } else {
            for (const QString& file : {folder.dataFile(), folder.workgroupFile()})
                QVERIFY(::chmod(QFile::encodeName(file).constData(), 0666) == 0);
            if (sticky)
                QVERIFY(::chown(QFile::encodeName(folder.dataFile()).constData(), 4321, 4321) == 0);
            QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), sticky ? 01777 : 0555) ==
                    0);
            user.emplace(kNobody);
        }
        QString message;
        const bool repaired = RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), message);
        user.reset();
        ::chmod(QFile::encodeName(folder.path()).constData(), 0700);
        QVERIFY(!repaired);
        QVERIFY2(
            message.startsWith(QStringLiteral("Repairing the database was not successful.\r\n")),
            qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
        QVERIFY2(!message.contains(QStringLiteral("corrupt")), qPrintable(message));
        QVERIFY(fileContents(folder.dataFile()) == damaged);
        QCOMPARE(leftBeside(folder), QStringList());
    }

    // A damaged original that an earlier repair could not give its kept name is the only copy
    // of what that repair could not read: the next repair keeps it.
    void anOriginalLeftUnderThePassingNameIsKept() {
        ProgramFolder folder;
        addOwners(folder, 300);
        damageRow(folder.dataFile(), true);
        const QByteArray damaged = fileContents(folder.dataFile());
        const QByteArray earlier("the original an earlier repair kept");
        {
            QFile left(folder.dataFile() + QStringLiteral(".damaged"));
            QVERIFY(left.open(QIODevice::WriteOnly));
            left.write(earlier);
        }
        QString message;
        QVERIFY2(RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), message),
                 qPrintable(message));
        QList<QByteArray> kept;
        for (const QString& name :
             QDir(folder.path()).entryList({QStringLiteral("Zivazuzazo--damaged--*.mdb")}))
            kept.append(fileContents(folder.path() + QLatin1Char('/') + name));
        QCOMPARE(kept.size(), 2);
        QVERIFY(kept.contains(earlier));
        QVERIFY(kept.contains(damaged));
    }

    // Where the system cannot refuse to overwrite in a rename (exFAT, network shares), the
    // damaged original still gets its kept name, never over another file, so that the next
    // repair is not refused: two repairs in a row keep both originals byte for byte, also where
    // kept originals of the second repair's second are there already. A file system that keeps
    // its own modes, whether its driver refuses a change of them or has no such call, stops no
    // step of the repair or of its compaction.
    void keptNameWhereRenamesCannotRefuseToOverwrite_data() {
        QTest::addColumn<QStringList>("injections");
        QTest::addColumn<bool>("sameSecond");
        const QString noNoReplace = QStringLiteral("renameat2:error=EINVAL");
        const QString noLinks = QStringLiteral("link,linkat:error=EPERM");
        QTest::newRow("with second names") << QStringList{noNoReplace} << false;
        QTest::newRow("without second names") << QStringList{noNoReplace, noLinks} << false;
        QTest::newRow("without second names, in the second of earlier kept originals")
            << QStringList{noNoReplace, noLinks} << true;
        // As on an exFAT stick, whose files keep the modes it was mounted with.
        QTest::newRow("without second names, modes or access lists")
            << QStringList{noNoReplace, noLinks, QStringLiteral("fchmod:error=EPERM"),
                           QStringLiteral("fsetxattr:error=EOPNOTSUPP")}
            << false;
        for (const char* error : {"ENOSYS", "EOPNOTSUPP"}) {
            QTest::addRow("without second names, access lists, or calls to change modes (%s)",
                          error)
                << QStringList{noNoReplace, noLinks,
                               QStringLiteral("fchmod,fchown:error=%1").arg(QLatin1String(error)),
                               QStringLiteral("fsetxattr:error=EOPNOTSUPP")}
                << false;
        }
    }

    void keptNameWhereRenamesCannotRefuseToOverwrite() {
        QFETCH(QStringList, injections);
        QFETCH(bool, sameSecond);
        ProgramFolder folder;
        addOwners(folder, 300);
        QList<QByteArray> originals;
        QMap<QString, QByteArray> earlier;
        for (int repair = 0; repair < 2; ++repair) {
            damagePage(folder.dataFile(),
                       folder
                           .value(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE "
                                                 "name = 'records'"))
                           .toLongLong());
            originals.append(fileContents(folder.dataFile()));
            // Kept originals of every second that the repair may fall in.
            const QDateTime now = QDateTime::currentDateTime();
            for (int second = 0; sameSecond && repair == 1 && second < 60; ++second) {
                const QString name =
                    QStringLiteral("Zivazuzazo--damaged--%1.mdb")
                        .arg(now.addSecs(second).toString(QStringLiteral("yyyyMMdd-HHmmss")));
                // The first repair's own may be of this second already.
                if (QFileInfo::exists(folder.path() + QLatin1Char('/') + name))
                    continue;
                earlier.insert(name, "an earlier kept original " + name.toUtf8());
                writeFile(folder.path() + QLatin1Char('/') + name, earlier.value(name));
            }
            const TracedRun run = runTraced(folder, QStringLiteral("repair"), injections);
            if (!run.traced)
                QSKIP("Tracing a child process is not possible here.");
            QCOMPARE(run.message, QStringLiteral("Database successfully repaired and compacted."));
            QCOMPARE(folder.rows().size(), 300);
        }
        QStringList left = leftBeside(folder);
        for (auto file = earlier.cbegin(); file != earlier.cend(); ++file) {
            QVERIFY(left.removeOne(file.key()));
            QCOMPARE(fileContents(folder.path() + QLatin1Char('/') + file.key()), file.value());
        }
        QCOMPARE(left.size(), 2);
        for (const QString& name : left) {
            QVERIFY2(name.startsWith(QStringLiteral("Zivazuzazo--damaged--")), qPrintable(name));
            QVERIFY(originals.removeOne(fileContents(folder.path() + QLatin1Char('/') + name)));
        }
    }
};

QTEST_MAIN(TestRepair)
#include "tst_repair.moc"
