/*
 * Tests CompactDatabaseFile and RepairAndCompactDatabase on a catalogue built in a throwaway
 * ProgramFolder. A successful compaction keeps every row, removes a leftover copy and leaves the
 * engine's SystemDB on the folder's workgroup file. Each failure must leave the data file
 * unchanged, remove the copy and report a fixed message: a copy with fewer rows, a rename blocked
 * by a bind mount, a writer holding the lock, or a missing file. Further cases check four things:
 * a program still holding the replaced file gets a read-only error, user_version loses only the
 * collation-failure mark, a linked data file is rewritten at its target, and the link stays.
 */
#include "damaged_catalogue.h"
#include "maintenance/compact_repair.h"
#include "platform/engine/collation_upgrade.h"
#include "platform/engine/connection.h"
#include "platform/engine/dbengine.h"
#include "platform/engine/errors.h"
#include "support/file_contents.h"
#include "support/program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <sqlite3.h>
#include <sys/mount.h>

namespace {

// Points the path index at the b-tree of another table's index that holds one entry more:
// counting by the index then finds a row that no copy of the table can hold.
void pointIndexAtALongerOne(const QString& path) {
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
             SQLITE_OK);
    RegisterCatalogueFunctions(db);
    // The shadow copy gets one row more than records, so shadow_path holds one entry more than the
    // real index. With writable_schema on, records_path's rootpage is set to shadow_path's, and
    // counting through records_path then reads that longer b-tree.
    const int rc = sqlite3_exec(
        db,
        "CREATE TABLE shadow AS SELECT * FROM records;"
        "INSERT INTO shadow (Folder_Owner) VALUES ('zz extra');"
        "CREATE INDEX shadow_path ON shadow (Folder_Owner, File_Cabinet, Hanging_Folder, "
        "File_Folder, Document);"
        "PRAGMA writable_schema = ON;"
        "UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM sqlite_master WHERE name = "
        "'shadow_path') WHERE name = 'records_path';",
        nullptr, nullptr, nullptr);
    // Closing before the check keeps the handle from staying open when QCOMPARE fails and returns
    // from the function.
    sqlite3_close(db);
    QCOMPARE(rc, SQLITE_OK);
}

} // namespace

class TestCompaction : public QObject {
    Q_OBJECT

private slots:
    void compactKeepsEveryRow() {
        ProgramFolder folder;
        folder.addTree(
            {QStringLiteral("A/B/C/D/E"), QStringLiteral("A/B/C/D/F"), QStringLiteral("G")});
        // Deleting a row gives the file deleted space to drop, and the row list below is taken
        // after the delete, so the compacted file must match it exactly.
        folder.sql(QStringLiteral("DELETE FROM records WHERE Document = 'F'"));
        // A file already under the copy's name stands for a run that died: compaction must not
        // fail on it, and none may remain afterwards.
        QFile stale(folder.path() + QStringLiteral("/~Zivazuzazo.new"));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("left by an earlier run");
        stale.close();
        const QStringList before = folder.rows();
        // The message is given a value first to show that the call overwrites it and does not
        // append to it.
        QString message = QStringLiteral("caller's text");
        QVERIFY(CompactDatabaseFile(QStringLiteral("Zivazuzazo"), message));
        QCOMPARE(message, QStringLiteral("Database successfully compacted."));
        QCOMPARE(folder.rows(), before);
        QVERIFY(!QFile::exists(folder.path() + QStringLiteral("/~Zivazuzazo.new")));
        // After the data file is replaced, the engine must still use this folder's workgroup file
        // as its system database.
        QCOMPARE(DBEngine().SystemDB, folder.workgroupFile());
    }

    // A copy that does not hold every row, or that cannot take the data file's place, leaves
    // the data file as it was, byte for byte.
    void failedCompactionKeepsTheDataFile_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("copy holds fewer rows") << "rows";
        QTest::newRow("rename fails") << "rename";
    }

    void failedCompactionKeepsTheDataFile() {
        QFETCH(QString, fault);
        ProgramFolder folder;
        folder.addTree({QStringLiteral("aa/bb/cc"), QStringLiteral("dd")});
        const QString data = folder.dataFile();
        bool mounted = false;
        if (fault == QLatin1String("rows")) {
            // The tree gives four rows (aa, aa/bb, aa/bb/cc, dd) while the swapped index counts
            // five, hence "holds 4 of 5 rows" below.
            pointIndexAtALongerOne(data);
        } else {
            // A file mounted in place cannot be renamed over.
            mounted = ::mount(QFile::encodeName(data).constData(),
                              QFile::encodeName(data).constData(), nullptr, MS_BIND, nullptr) == 0;
            if (!mounted)
                QSKIP("Mounting a file in place needs administrator rights.");
        }
        // The file is read afresh on each call, and an empty array stands for a file that cannot
        // be opened.
        const auto contents = [&data] {
            QFile file(data);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray before = contents();
        QString message;
        const bool compacted = CompactDatabaseFile(QStringLiteral("Zivazuzazo"), message);
        // The unmount comes before any check, so that a failing check, which returns at once, does
        // not leave the mount behind.
        if (mounted)
            ::umount2(QFile::encodeName(data).constData(), MNT_DETACH);
        QVERIFY(!compacted);
        const QString reason = fault == QLatin1String("rows")
                                   ? QStringLiteral("The compacted copy holds 4 of 5 rows.")
                                   : QStringLiteral("Device or resource busy");
        QCOMPARE(message, QStringLiteral("Compacting the database was not successful. The orignal "
                                         "database is still intact. ") +
                              reason + QStringLiteral("\r\n\r\nExit and restart the program."));
        QCOMPARE(contents(), before);
        QVERIFY(!QFile::exists(folder.path() + QStringLiteral("/~Zivazuzazo.new")));
    }

    // Another program in the middle of a change holds the file past the busy timeout: the
    // compaction leaves the file to it, so that the change it then commits is kept.
    void compactionWaitsForNoWriter() {
        ProgramFolder folder;
        folder.addTree({QStringLiteral("aa/bb")});
        Connection other(folder.dataFile(), false);
        // BEGIN IMMEDIATE takes the write lock and holds it until COMMIT, longer than the
        // compaction's busy timeout.
        other.execute(QStringLiteral("BEGIN IMMEDIATE"));
        other.execute(QStringLiteral("INSERT INTO records (Folder_Owner) VALUES ('written')"));
        QString message;
        const bool compacted = CompactDatabaseFile(QStringLiteral("Zivazuzazo"), message);
        // The commit only comes after the compaction has returned, so the "written" row survives
        // only if the compaction left the file in place.
        other.execute(QStringLiteral("COMMIT"));
        other.close();
        QVERIFY(!compacted);
        QCOMPARE(message, QStringLiteral("Compacting the database was not successful. The orignal "
                                         "database is still intact. Could not update; currently "
                                         "locked.\r\n\r\nExit and restart the program."));
        QCOMPARE(folder.rows(), (QStringList{"aa", "aa/bb", "written"}));
        QVERIFY(!QFile::exists(folder.path() + QStringLiteral("/~Zivazuzazo.new")));
    }

    // Another program that keeps the catalogue open while a compaction or a repair puts a new
    // file in its place can no longer write through it, and is told why and what to do.
    void programThatKeptTheReplacedFileOpenIsToldToRestart_data() {
        QTest::addColumn<bool>("repair");
        QTest::newRow("compaction") << false;
        QTest::newRow("repair") << true;
    }

    void programThatKeptTheReplacedFileOpenIsToldToRestart() {
        QFETCH(bool, repair);
        ProgramFolder folder;
        folder.addTree({QStringLiteral("aa/bb")});
        Connection other(folder.dataFile(), false);
        // The query opens the old file through this connection, which keeps it open while the new
        // file takes its place.
        QCOMPARE(other.query(QStringLiteral("SELECT count(*) FROM records")).rows.first().first(),
                 QVariant(2));
        QString message;
        QVERIFY2(repair ? RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), message)
                        : CompactDatabaseFile(QStringLiteral("Zivazuzazo"), message),
                 qPrintable(message));
        // Starting with number 0 means that an insert that does not throw fails the number check
        // below.
        RuntimeError refused(0, QString());
        try {
            other.execute(QStringLiteral("INSERT INTO records (Folder_Owner) VALUES ('late')"));
        } catch (const RuntimeError& error) {
            refused = error;
        }
        other.close();
        QCOMPARE(refused.number, int(errReadOnly));
        QCOMPARE(refused.description,
                 QStringLiteral("Cannot update. Database or object is read-only (the data file "
                                "was replaced by a compaction or repair; exit and restart the "
                                "program)."));
        // The refused "late" row must not reach the new file, which still holds just the two
        // original rows.
        QCOMPARE(folder.rows(), (QStringList{"aa", "aa/bb"}));
    }

    void missingDataFile() {
        ProgramFolder folder;
        QFile::remove(folder.dataFile());
        QString message;
        QVERIFY(!CompactDatabaseFile(QStringLiteral("Zivazuzazo"), message));
        QCOMPARE(message,
                 QStringLiteral(
                     "Compacting the database was not successful. The orignal database is still "
                     "intact. Could not find file '%1'.\r\n\r\nExit and restart the program.")
                     .arg(folder.dataFile()));
        // The repair reports the same missing file in its own format, with single line breaks and
        // a trailing CRLF.
        QVERIFY(!RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), message));
        QCOMPARE(
            message,
            QStringLiteral("Repairing the database was not successful.\r\nCould not find file '%1'."
                           "\r\nExit and restart the program.\r\n")
                .arg(folder.dataFile()));
        // Neither call may recreate the data file or leave a copy behind.
        QCOMPARE(QDir(folder.path())
                     .entryList({QStringLiteral("*.mdb"), QStringLiteral("*.new")}, QDir::Files),
                 QStringList());
    }

    // A compaction or a repair writes the rows anew: a file marked as one whose conversion
    // failed gets a new try, and keeps its other marks.
    void newFileForgetsAFailedConversion_data() {
        QTest::addColumn<bool>("repair");
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<bool>("compactionFails");
        QTest::newRow("compaction") << false << false << false;
        QTest::newRow("repair") << true << true << false;
        QTest::newRow("repair of a sound file") << true << false << false;
        QTest::newRow("a repair whose compaction fails") << true << true << true;
        QTest::newRow("a repair of a sound file whose compaction fails") << true << false << true;
    }

    void newFileForgetsAFailedConversion() {
        QFETCH(bool, repair);
        QFETCH(bool, damaged);
        QFETCH(bool, compactionFails);
        ProgramFolder folder;
        addOwners(folder, 300);
        // The failure mark is ORed with 3, and afterwards the value must be exactly 3: the mark is
        // cleared and the low bits are kept.
        folder.sql(QStringLiteral("PRAGMA user_version = %1").arg(kCollationUpgradeFailedMark | 3));
        if (damaged)
            damageRow(folder.dataFile(), true);
        // A folder under the name of the compacted copy, which no compaction can remove.
        if (compactionFails)
            QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("~Zivazuzazo.new/kept")));
        QString message;
        const bool done = repair ? RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), message)
                                 : CompactDatabaseFile(QStringLiteral("Zivazuzazo"), message);
        // Success is expected exactly when no compaction failure was arranged, and the message is
        // shown if not.
        QVERIFY2(done != compactionFails, qPrintable(message));
        if (compactionFails) {
            QVERIFY2(message.startsWith(QStringLiteral(
                         "Repairing the database was successful.\r\n\r\nHowever, compacting "
                         "the database was not successful.")),
                     qPrintable(message));
        }
        QCOMPARE(folder.value(QStringLiteral("PRAGMA user_version")), QVariant(3));
    }

    // A data file that is a link to a file elsewhere: the file it names is compacted or
    // repaired where it lies, and the link stays.
    void dataFileThatIsALinkStaysALink_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("compaction") << "compact";
        QTest::newRow("repair") << "repair";
    }

    void dataFileThatIsALinkStaysALink() {
        QFETCH(QString, action);
        ProgramFolder folder;
        addOwners(folder, 300);
        // This removes counters 200 to 260, which is 61 rows, leaving 239 of 300. The compaction
        // then has space to drop, so the linked file's bytes must change.
        folder.sql(QStringLiteral("DELETE FROM records WHERE Counter BETWEEN 200 AND 260"));
        const bool repair = action == QLatin1String("repair");
        QTemporaryDir elsewhere;
        const QString linked = elsewhere.filePath(QStringLiteral("catalogue.mdb"));
        // The data file moves into another folder, and a symbolic link to it takes its place.
        QVERIFY(QFile::rename(folder.dataFile(), linked));
        QVERIFY(QFile::link(linked, folder.dataFile()));
        if (repair)
            damageRow(linked, true);
        const QByteArray before = fileContents(linked);
        QString message;
        QVERIFY2(repair ? RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), message)
                        : CompactDatabaseFile(QStringLiteral("Zivazuzazo"), message),
                 qPrintable(message));
        QVERIFY(QFileInfo(folder.dataFile()).isSymLink());
        QCOMPARE(QFileInfo(folder.dataFile()).symLinkTarget(), linked);
        QVERIFY(fileContents(linked) != before);
        QStringList besideTheFile = QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden);
        besideTheFile.removeOne(QStringLiteral("catalogue.mdb"));
        // A repair leaves exactly one copy of the damaged bytes, prefixed catalogue--damaged--,
        // beside the link's target and not in the program folder.
        if (repair) {
            QCOMPARE(besideTheFile.size(), 1);
            QVERIFY(besideTheFile.first().startsWith(QStringLiteral("catalogue--damaged--")));
            QVERIFY(fileContents(elsewhere.filePath(besideTheFile.first())) == before);
        } else {
            QCOMPARE(besideTheFile, QStringList());
            QCOMPARE(folder.rows().size(), 239);
        }
        QCOMPARE(leftBeside(folder), QStringList());
    }
};

QTEST_MAIN(TestCompaction)
#include "tst_compaction.moc"
