#include "maintenance/compact_repair.h"
#include "platform/engine/dbengine.h"
#include "support/program_folder.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Overwrites the last page of a file, where the rows of a big table live.
void damageLastPage(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    file.seek(size - 4096);
    file.write(QByteArray(4096, '\x5a'));
}

} // namespace

class TestCompactRepair : public QObject {
    Q_OBJECT

private slots:
    void compactKeepsEveryRow() {
        ProgramFolder folder;
        folder.addTree(
            {QStringLiteral("A/B/C/D/E"), QStringLiteral("A/B/C/D/F"), QStringLiteral("G")});
        folder.sql(QStringLiteral("DELETE FROM records WHERE Document = 'F'"));
        QFile stale(folder.path() + QStringLiteral("/~Zivazuzazo.new"));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("left by an earlier run");
        stale.close();
        const QStringList before = folder.rows();
        QString message = QStringLiteral("caller's text");
        QVERIFY(CompactDatabaseFile(QStringLiteral("Zivazuzazo"), message));
        QCOMPARE(message, QStringLiteral("Database successfully compacted."));
        QCOMPARE(folder.rows(), before);
        QVERIFY(!QFile::exists(folder.path() + QStringLiteral("/~Zivazuzazo.new")));
        QCOMPARE(DBEngine().SystemDB, folder.workgroupFile());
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
        QVERIFY(!RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), message));
        QCOMPARE(
            message,
            QStringLiteral("Repairing the database was not successful.\r\nCould not find file '%1'."
                           "\r\nExit and restart the program.\r\n")
                .arg(folder.dataFile()));
        QCOMPARE(QDir(folder.path())
                     .entryList({QStringLiteral("*.mdb"), QStringLiteral("*.new")}, QDir::Files),
                 QStringList());
    }

    void repairOfASoundFile() {
        ProgramFolder folder;
        folder.addTree({QStringLiteral("A/B")});
        QString message;
        QVERIFY(RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), message));
        QCOMPARE(message, QStringLiteral("Database successfully repaired and compacted."));
        QCOMPARE(folder.rows(), (QStringList{"A", "A/B"}));
    }

    void repairSalvagesReadableRowsAndKeepsTheDamagedFile() {
        ProgramFolder folder;
        for (int i = 0; i < 400; ++i)
            folder.addRow(QStringLiteral("Owner %1/Cabinet with a long name %1").arg(i));
        damageLastPage(folder.dataFile());
        QString message;
        const bool repaired = RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), message);
        QVERIFY2(repaired, qPrintable(message));
        const int rows = folder.rows().size();
        QVERIFY(rows > 0 && rows < 400);
        const QStringList kept =
            QDir(folder.path()).entryList({QStringLiteral("Zivazuzazo--damaged--*.mdb")});
        QCOMPARE(kept.size(), 1);
    }

    void unreadableFileIsNotReplaced() {
        ProgramFolder folder;
        QFile file(folder.dataFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(8192, '\x5a'));
        file.close();
        QString message;
        QVERIFY(!RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), message));
        QVERIFY(
            message.startsWith(QStringLiteral("Repairing the database was not successful.\r\n")));
        QCOMPARE(QFile(folder.dataFile()).size(), 8192);
    }
};

QTEST_MAIN(TestCompactRepair)
#include "tst_compact_repair.moc"
