#include "maintenance/backup.h"
#include "maintenance/compact_repair.h"
#include "platform/engine/collation_upgrade.h"
#include "platform/engine/connection.h"
#include "platform/engine/dbengine.h"
#include "platform/engine/errors.h"
#include "record_store/database_access.h"
#include "shell/start_end.h"
#include "support/file_access_as.h"
#include "support/file_contents.h"
#include "support/process_as_user.h"
#include "support/program_folder.h"
#include "support/read_only_folder.h"
#include "support/small_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <QtEndian>
#include <acl/libacl.h>
#include <algorithm>
#include <fcntl.h>
#include <optional>
#include <sqlite3.h>
#include <sys/acl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

// Overwrites the last page of a file, where the rows of a big table live.
void damageLastPage(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    file.seek(size - 4096);
    file.write(QByteArray(4096, '\x5a'));
}

// The offset of a row's record in the table: its first text value is the owner's name with
// the cabinet's right behind it, after a header of one byte for its size and one serial type
// for each of the table's 26 columns (Counter is NULL there).
qint64 recordOf(const QByteArray& bytes, const QString& owner, const QString& cabinet) {
    const QByteArray values = (owner + cabinet).toUtf8();
    constexpr int kHeader = 27;
    for (qsizetype at = bytes.indexOf(values); at >= 0; at = bytes.indexOf(values, at + 1)) {
        if (at >= kHeader && bytes.at(at - kHeader) == kHeader && bytes.at(at - kHeader + 1) == 0)
            return at - kHeader;
    }
    return -1;
}

// Damages the stored file at the row of owner "Owner 150": its record's header, or its page.
void damageRow(const QString& path, bool wholePage) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const QByteArray bytes = file.readAll();
    const qint64 record = recordOf(bytes, QStringLiteral("Owner 150"),
                                   QStringLiteral("Cabinet with a long name 150"));
    QVERIFY(record > 0);
    if (wholePage) {
        file.seek(record - record % 4096);
        file.write(QByteArray(4096, '\0'));
    } else {
        // A header larger than the whole record.
        file.seek(record);
        file.write(QByteArray(1, '\x7f'));
    }
}

// Adds the rows "Owner <i>/Cabinet with a long name <i>" for i from 0 to count - 1, laid out
// in the file as damageRow and recordOf expect, in one statement.
void addOwners(const ProgramFolder& folder, int count) {
    folder.sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n "
                              "WHERE i < ?) INSERT INTO records (Folder_Owner, File_Cabinet) "
                              "SELECT 'Owner ' || i, 'Cabinet with a long name ' || i FROM n"),
               {count - 1});
}

// 300 rows with free pages among them, so that a compacted file differs from the data file;
// for a repair, one of their pages zeroed.
void fillWithFreePages(const ProgramFolder& folder, bool damaged) {
    addOwners(folder, 300);
    folder.sql(QStringLiteral("DELETE FROM records WHERE Counter BETWEEN 200 AND 260"));
    if (damaged)
        damageRow(folder.dataFile(), true);
}

// Points the path index at the b-tree of another table's index that holds one entry more:
// counting by the index then finds a row that no copy of the table can hold.
void pointIndexAtALongerOne(const QString& path) {
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
             SQLITE_OK);
    RegisterCatalogueFunctions(db);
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
    sqlite3_close(db);
    QCOMPARE(rc, SQLITE_OK);
}

// Overwrites one page of a file with bytes of fill; page 1 keeps the file's 100-byte header.
void damagePage(const QString& path, qint64 page, qint64 pageSize = 4096, char fill = '\x5a') {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const qint64 from = page == 1 ? 100 : (page - 1) * pageSize;
    file.seek(from);
    file.write(QByteArray(page * pageSize - from, fill));
}

// Points the cell pointer of the row of owner and cabinet past the end of its page.
void pointCellPastItsPage(const QString& path, const QString& owner, const QString& cabinet) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const QByteArray bytes = file.readAll();
    const qint64 record = recordOf(bytes, owner, cabinet);
    QVERIFY(record > 0);
    const qint64 page = record - record % 4096;
    // The row's cell begins with its size and its row number, right before its record: it is
    // the cell that begins the nearest before it.
    qint64 nearest = -1;
    const int cells = qFromBigEndian<quint16>(bytes.constData() + page + 3);
    for (int cell = 0; cell < cells; ++cell) {
        const qint64 pointer = page + 8 + 2 * cell;
        const qint64 at = page + qFromBigEndian<quint16>(bytes.constData() + pointer);
        if (at < record &&
            (nearest < 0 || at > page + qFromBigEndian<quint16>(bytes.constData() + nearest)))
            nearest = pointer;
    }
    QVERIFY(nearest > 0);
    file.seek(nearest);
    file.write(QByteArray(2, '\xff'));
}

// Overwrites the root pages of the table records and of its index, and the first page of the
// list of free pages, so that neither the table nor the index nor that list can be read.
void damageRootsAndFreelist(const QString& data) {
    const qint64 trunk = qFromBigEndian<quint32>(fileContents(data).constData() + 32);
    QVERIFY(trunk > 0);
    QList<qint64> pages{trunk};
    {
        Connection db(data, true);
        for (const QVariantList& row :
             db.query(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name IN "
                                     "('records', 'records_path')"))
                 .rows)
            pages.append(row.first().toLongLong());
    }
    QCOMPARE(pages.size(), 3);
    for (const qint64 page : std::as_const(pages))
        damagePage(data, page);
}

// The success text of a repair that has more to say than its plain success.
QString repairedWithNotes(const QStringList& notes, const QString& kept) {
    return QStringLiteral("Database successfully repaired and compacted.\r\n") +
           notes.join(QStringLiteral("\r\n")) +
           QStringLiteral("\r\nThe damaged original is kept as %1.").arg(kept);
}

// What a compaction or a repair run in a process of its own did: its exit code and message,
// or that it was killed.
struct TracedRun {
    bool traced = false;
    bool killed = false;
    int exitCode = -1;
    QString message;
};

// Starts "compact" or "repair" of the folder's data file in a process of its own under strace,
// with the given injections (strace's inject=... without the word), tampering only with the
// calls that touch one of paths when they are given; false without strace.
bool startTraced(QProcess& child, const ProgramFolder& folder, const QString& action,
                 const QStringList& injections, const QStringList& paths = {}) {
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        return false;
    QStringList arguments{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                          QStringLiteral("/dev/null")};
    for (const QString& path : paths)
        arguments << QStringLiteral("-P") << path;
    for (const QString& inject : injections)
        arguments << QStringLiteral("-e") << QStringLiteral("inject=") + inject;
    arguments << QStringLiteral(TESSALEAF_COMPACT_REPAIR_CHILD) << folder.path() << action;
    child.start(strace, arguments);
    return child.waitForStarted();
}

// Runs "compact" or "repair" as startTraced starts it, to its end.
TracedRun runTraced(const ProgramFolder& folder, const QString& action,
                    const QStringList& injections, const QStringList& paths = {}) {
    TracedRun run;
    QProcess child;
    if (!startTraced(child, folder, action, injections, paths) || !child.waitForFinished(120000))
        return run;
    const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
    run.traced = !errors.contains(QStringLiteral("ptrace"), Qt::CaseInsensitive);
    run.killed = child.exitStatus() == QProcess::CrashExit;
    run.exitCode = child.exitCode();
    run.message = QString::fromUtf8(child.readAllStandardOutput());
    return run;
}

// The job that strace started under tracer.
qint64 tracedJob(const QProcess& tracer) {
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(tracer.processId()));
    if (!children.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray first = children.readAll().simplified().split(' ').first();
    return first.isEmpty() ? -1 : first.toLongLong();
}

// The descriptors through which the process pid holds a file (a lock it took with flock), each
// with whether it is open for writing.
QMap<int, bool> heldDescriptors(qint64 pid) {
    QMap<int, bool> held;
    const QDir fdinfo(QStringLiteral("/proc/%1/fdinfo").arg(pid));
    for (const QString& fd : fdinfo.entryList(QDir::Files)) {
        QFile info(fdinfo.filePath(fd));
        if (!info.open(QIODevice::ReadOnly))
            continue;
        int flags = -1;
        bool holds = false;
        for (const QByteArray& line : info.readAll().split('\n')) {
            if (line.startsWith("flags:"))
                flags = line.mid(6).trimmed().toInt(nullptr, 8);
            holds = holds || (line.startsWith("lock:") && line.contains("FLOCK"));
        }
        if (holds)
            held.insert(fd.toInt(), (flags & O_ACCMODE) != O_RDONLY);
    }
    return held;
}

// The files of the program folder but the installed ones.
QStringList leftBeside(const ProgramFolder& folder) {
    QStringList files = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    for (const char* installed : {"tessaleaf.conf", "Zivazuzazo.mdb", "Zivazuzazo.mdw"})
        files.removeOne(QLatin1String(installed));
    return files;
}

// Every row of a data file, each as its Counter and stored values, their bytes in hexadecimal,
// in Counter order.
QStringList storedRows(const QString& data) {
    Connection db(data, true);
    QStringList rows;
    QStringList columns{QStringLiteral("Counter")};
    for (const char* column : {"Folder_Owner", "File_Cabinet", "Hanging_Folder", "Comments",
                               "Document_Link", "Document_Link_Directory", "Document_Link_Type"})
        columns.append(QStringLiteral("CASE WHEN %1 IS NULL THEN NULL ELSE hex(%1) END")
                           .arg(QLatin1String(column)));
    for (const QVariantList& row :
         db.query(QStringLiteral("SELECT %1 FROM records ORDER BY Counter")
                      .arg(columns.join(QStringLiteral(", "))))
             .rows) {
        QStringList values;
        for (const QVariant& value : row)
            values.append(value.isNull() ? QStringLiteral("(null)") : value.toString());
        rows.append(values.join(QLatin1Char('|')));
    }
    return rows;
}

// A name of the catalogue of long rows: 40 characters, 160 bytes, where it is to be long.
QString longRowName(const char* start, int i, bool longNames) {
    QString text = QLatin1String(start) + QString::number(i);
    while (longNames && text.toUcs4().size() < 40)
        text += QString::fromUcs4(U"\U0001F5C2");
    return text;
}

// Makes the data file one of 1 KB pages, as an earlier release may have written it, and adds 40
// rows "Owner <i>/Cabinet <i>" that each run over overflow pages; written gets their four long
// texts. Each text is two letters and up to 253 characters of four bytes each, up to 1,014 bytes,
// so that a row runs over several overflow pages, or, of Latin letters, up to 255 bytes, so that
// a row just overflows its leaf page; rows of different lengths keep different parts there.
void addLongRows(ProgramFolder& folder, bool longNames, bool latin, QList<QStringList>& written) {
    {
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open_v2(folder.dataFile().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE,
                                 nullptr),
                 SQLITE_OK);
        RegisterCatalogueFunctions(db);
        const int rc =
            sqlite3_exec(db, "PRAGMA page_size = 1024; VACUUM;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        QCOMPARE(rc, SQLITE_OK);
    }
    QCOMPARE(folder.value(QStringLiteral("PRAGMA page_size")), QVariant(1024));
    const QString wide = QString::fromUcs4(U"\U0001F5C2\U0001F4C1\U00010348");
    const QStringList columns{QStringLiteral("Comments"), QStringLiteral("Document_Link"),
                              QStringLiteral("Document_Link_Directory"),
                              QStringLiteral("Document_Link_Type")};
    for (int i = 0; i < 40; ++i) {
        QVariantMap values;
        QStringList texts;
        for (int c = 0; c < columns.size(); ++c) {
            QString text = QString(1, QLatin1Char('a' + i % 26)) + QString::number(c);
            if (latin) {
                text = text.leftJustified(255 - (i + c) % 5, QLatin1Char('x'));
            } else {
                while (text.size() < 2 * 255)
                    text += wide;
                text.truncate(2 * 254 - 2 * ((i * 7 + c * 5) % 40));
            }
            values.insert(columns.at(c), text);
            texts.append(text);
        }
        written.append(texts);
        folder.addRow(longRowName("Owner ", i, longNames) + QLatin1Char('/') +
                          longRowName("Cabinet ", i, longNames),
                      values);
    }
}

// Reads the variable-length integer of a page at bytes[at], and moves at past it.
qint64 varint(const QByteArray& bytes, qint64& at) {
    qint64 value = 0;
    for (int i = 0; i < 9; ++i) {
        const auto byte = static_cast<unsigned char>(bytes.at(at++));
        if (i == 8)
            return (value << 8) | byte;
        value = (value << 7) | (byte & 0x7F);
        if (!(byte & 0x80))
            break;
    }
    return value;
}

// The pages of the overflow chain of the row numbered rowid in a file of pages of pageSize
// bytes, as the file format lays them out: the row's cell on its table leaf page, the part of
// its record that stays there, then the chain's pages each naming the next. Only the pages of
// leaves are searched when given: a free page may still hold an older copy of the row.
QList<qint64> overflowChainOf(const QByteArray& file, qint64 pageSize, qint64 rowid,
                              qint64* leaf = nullptr, const QSet<qint64>& leaves = {}) {
    QList<qint64> chain;
    for (qint64 start = pageSize; start + pageSize <= file.size(); start += pageSize) {
        if (file.at(start) != 0x0D || (!leaves.isEmpty() && !leaves.contains(start / pageSize + 1)))
            continue;
        const int cells = qFromBigEndian<quint16>(file.constData() + start + 3);
        for (int cell = 0; cell < cells; ++cell) {
            qint64 at = start + qFromBigEndian<quint16>(file.constData() + start + 8 + 2 * cell);
            const qint64 size = varint(file, at);
            if (varint(file, at) != rowid)
                continue;
            if (leaf)
                *leaf = start / pageSize + 1;
            const qint64 most = pageSize - 35;
            const qint64 least = (pageSize - 12) * 32 / 255 - 23;
            const qint64 spread = least + (size - least) % (pageSize - 4);
            if (size <= most)
                return chain;
            qint64 next =
                qFromBigEndian<quint32>(file.constData() + at + (spread <= most ? spread : least));
            while (next != 0) {
                chain.append(next);
                next = qFromBigEndian<quint32>(file.constData() + (next - 1) * pageSize);
            }
            return chain;
        }
    }
    return chain;
}

// A catalogue file to damage, with what was written into it and what it holds, some of its rows
// deleted by the program, which leaves free pages: at pages of 4 KB, rows of three levels and
// comments of many lengths; or at pages of 1 KB, rows longer than a page (addLongRows).
struct TruthCatalogue {
    QByteArray file;
    qint64 pageSize = 4096;
    QStringList written;
    QStringList live;
    QList<qint64> roots;                      // of the table and of its index
    QList<qint64> chainEnds;                  // the last pages of the live rows' overflow chains
    QHash<QString, QList<qint64>> pagesOfRow; // a live row's leaf page and overflow pages
    QList<qint64> numberingPages; // of the schema and of the numbering that AUTOINCREMENT keeps
    qint64 lastNumber = 0;        // the highest Counter ever given, deleted rows' too
};

TruthCatalogue makeTruthCatalogue(bool longRows) {
    TruthCatalogue made;
    ProgramFolder folder;
    if (longRows) {
        made.pageSize = 1024;
        QList<QStringList> texts;
        addLongRows(folder, false, false, texts);
        addLongRows(folder, true, true, texts);
    } else {
        folder.sql(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 899) "
            "INSERT INTO records (Folder_Owner, File_Cabinet, Hanging_Folder, Comments) "
            "SELECT 'Owner ' || (i / 100), 'Cabinet ' || (i / 10), 'Hanging folder ' || i, "
            "substr(printf('%.255c', 'c'), 1, (i * 37) % 256) FROM n"));
    }
    // Sound rows with text that no damage explains away: Latin-1 that another program wrote,
    // and zero characters that a box once took.
    folder.sql(QStringLiteral(
        "UPDATE records SET Comments = CASE Counter % 30 WHEN 7 THEN "
        "CAST(x'436166e9206372e86d6520e0206c27e974616765' AS TEXT) "
        "WHEN 17 THEN CAST(x'506169640020696e2066756c6c' AS TEXT) "
        "ELSE CAST(substr(CAST(Comments AS BLOB), 1, 9) || x'00' || "
        "substr(CAST(Comments AS BLOB), 10) AS TEXT) END WHERE Counter % 30 IN (7, 17, 27)"));
    made.written = storedRows(folder.dataFile());
    folder.sql(longRows ? QStringLiteral("DELETE FROM records WHERE Counter % 7 = 3")
                        : QStringLiteral("DELETE FROM records WHERE Counter BETWEEN 400 AND 520 "
                                         "OR Counter % 9 = 4"));
    folder.sql(QStringLiteral("PRAGMA user_version = 3"));
    made.live = storedRows(folder.dataFile());
    for (const char* name : {"records", "records_path"})
        made.roots.append(
            folder
                .value(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"),
                       {QLatin1String(name)})
                .toLongLong());
    QSet<qint64> leaves;
    {
        Connection db(folder.dataFile(), true);
        for (const QVariantList& row :
             db.query(QStringLiteral("SELECT pageno FROM dbstat WHERE name IN ('sqlite_schema', "
                                     "'sqlite_master', 'sqlite_sequence')"))
                 .rows)
            made.numberingPages.append(row.first().toLongLong());
        for (const QVariantList& row :
             db.query(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'records' AND "
                                     "pagetype = 'leaf'"))
                 .rows)
            leaves.insert(row.first().toLongLong());
    }
    for (const QString& row : std::as_const(made.written))
        made.lastNumber = qMax(made.lastNumber, row.section(QLatin1Char('|'), 0, 0).toLongLong());
    made.file = fileContents(folder.dataFile());
    for (const QString& row : std::as_const(made.live)) {
        qint64 leaf = 0;
        const QList<qint64> chain =
            overflowChainOf(made.file, made.pageSize,
                            row.section(QLatin1Char('|'), 0, 0).toLongLong(), &leaf, leaves);
        if (!chain.isEmpty())
            made.chainEnds.append(chain.last());
        made.pagesOfRow.insert(row, QList<qint64>{leaf} + chain);
    }
    return made;
}

const TruthCatalogue& truthCatalogue(bool longRows) {
    static const TruthCatalogue catalogue = makeTruthCatalogue(false);
    static const TruthCatalogue ofLongRows = makeTruthCatalogue(true);
    return longRows ? ofLongRows : catalogue;
}

QString keptDamagedFile(const ProgramFolder& folder) {
    const QStringList kept =
        QDir(folder.path()).entryList({QStringLiteral("Zivazuzazo--damaged--*.mdb")});
    return kept.size() == 1 ? folder.path() + QLatin1Char('/') + kept.first() : QString();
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
            pointIndexAtALongerOne(data);
        } else {
            // A file mounted in place cannot be renamed over.
            mounted = ::mount(QFile::encodeName(data).constData(),
                              QFile::encodeName(data).constData(), nullptr, MS_BIND, nullptr) == 0;
            if (!mounted)
                QSKIP("Mounting a file in place needs administrator rights.");
        }
        const auto contents = [&data] {
            QFile file(data);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray before = contents();
        QString message;
        const bool compacted = CompactDatabaseFile(QStringLiteral("Zivazuzazo"), message);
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
        folder.sql(QStringLiteral("PRAGMA user_version = %1").arg(kCollationUpgradeFailedMark | 3));
        if (damaged)
            damageRow(folder.dataFile(), true);
        // A folder under the name of the compacted copy, which no compaction can remove.
        if (compactionFails)
            QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("~Zivazuzazo.new/kept")));
        QString message;
        const bool done = repair ? RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), message)
                                 : CompactDatabaseFile(QStringLiteral("Zivazuzazo"), message);
        QVERIFY2(done != compactionFails, qPrintable(message));
        if (compactionFails) {
            QVERIFY2(message.startsWith(QStringLiteral(
                         "Repairing the database was successful.\r\n\r\nHowever, compacting "
                         "the database was not successful.")),
                     qPrintable(message));
        }
        QCOMPARE(folder.value(QStringLiteral("PRAGMA user_version")), QVariant(3));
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

    // Another program in the middle of a change holds the file past the busy timeout: the
    // compaction leaves the file to it, so that the change it then commits is kept.
    void compactionWaitsForNoWriter() {
        ProgramFolder folder;
        folder.addTree({QStringLiteral("aa/bb")});
        Connection other(folder.dataFile(), false);
        other.execute(QStringLiteral("BEGIN IMMEDIATE"));
        other.execute(QStringLiteral("INSERT INTO records (Folder_Owner) VALUES ('written')"));
        QString message;
        const bool compacted = CompactDatabaseFile(QStringLiteral("Zivazuzazo"), message);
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
        QCOMPARE(other.query(QStringLiteral("SELECT count(*) FROM records")).rows.first().first(),
                 QVariant(2));
        QString message;
        QVERIFY2(repair ? RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), message)
                        : CompactDatabaseFile(QStringLiteral("Zivazuzazo"), message),
                 qPrintable(message));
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

    void repairSalvagesReadableRowsAndKeepsTheDamagedFile() {
        ProgramFolder folder;
        for (int i = 0; i < 400; ++i)
            folder.addRow(QStringLiteral("Owner %1/Cabinet with a long name %1").arg(i));
        damageLastPage(folder.dataFile());
        const QByteArray damaged = fileContents(folder.dataFile());
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(folder.dataFile()).constData(), &before), 0);
        QString message;
        const bool repaired = RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), message);
        QVERIFY2(repaired, qPrintable(message));
        const int rows = folder.rows().size();
        QVERIFY(rows > 0 && rows < 400);
        const QString kept = keptDamagedFile(folder);
        QVERIFY(!kept.isEmpty());
        QCOMPARE(fileContents(kept), damaged);
        // The damaged file itself is kept, not a copy that a kill could leave half written.
        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(kept).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
    }

    // A row that reads but cannot be what the program wrote, its text too long for its column,
    // is a damaged row too.
    void damageCostsOnlyTheRowsItHolds_data() {
        QTest::addColumn<bool>("wholePage");
        QTest::addColumn<QString>("comments"); // of the row, written past the table's checks
        QTest::newRow("one bad record") << false << "";
        QTest::newRow("a damaged page in the middle") << true << "";
        QTest::newRow("a text too long for its column") << false << "printf('%.256c', 'c')";
    }

    void damageCostsOnlyTheRowsItHolds() {
        QFETCH(bool, wholePage);
        QFETCH(QString, comments);
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        ProgramFolder folder;
        addOwners(folder, 300);
        if (comments.isEmpty()) {
            damageRow(folder.dataFile(), wholePage);
        } else {
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open_v2(folder.dataFile().toUtf8().constData(), &db,
                                     SQLITE_OPEN_READWRITE, nullptr),
                     SQLITE_OK);
            RegisterCatalogueFunctions(db);
            const int rc = sqlite3_exec(
                db,
                QStringLiteral("PRAGMA ignore_check_constraints = ON; UPDATE records SET Comments "
                               "= %1 WHERE Folder_Owner = 'Owner 150'")
                    .arg(comments)
                    .toUtf8()
                    .constData(),
                nullptr, nullptr, nullptr);
            sqlite3_close(db);
            QCOMPARE(rc, SQLITE_OK);
            // A compaction carries the damaged row over as it is: it loses nothing, and leaves
            // the row to the repair.
            QString compacted;
            QVERIFY2(CompactDatabaseFile(QStringLiteral("Zivazuzazo"), compacted),
                     qPrintable(compacted));
            QCOMPARE(folder.rows().size(), 300);
            QCOMPARE(leftBeside(folder), QStringList());
        }
        QString message;
        const bool repaired = RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), message);
        QVERIFY2(repaired, qPrintable(message));
        const QStringList rows = folder.rows();
        QVERIFY(!rows.contains(QStringLiteral("Owner 150/Cabinet with a long name 150")));
        if (!wholePage)
            QCOMPARE(rows.size(), 299);
        QVERIFY2(rows.size() > 200, qPrintable(QString::number(rows.size())));
        const QString kept = keptDamagedFile(folder);
        QVERIFY(!kept.isEmpty());
        QCOMPARE(message, QStringLiteral("Database successfully repaired and compacted.\r\n"
                                         "%1 row(s) could not be recovered.\r\n"
                                         "The damaged original is kept as %2.")
                              .arg(300 - rows.size())
                              .arg(kept));
        QCOMPARE(folder.value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = "
                                             "'index' AND name = 'records_path'")),
                 QVariant(1));
    }

    // Text that another program wrote with plain SQL, in Latin-1, or that a box once took with a
    // zero character in it, is what the file holds, not damage: the repair of a sound file
    // leaves it alone and says nothing was lost, and a repair of damage elsewhere copies the row
    // byte for byte, whichever way it reads it.
    void oddButSoundTextComesBackByteForByte_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("damage"); // "", "leaf" or "root"
        const QList<std::tuple<const char*, const char*, QByteArray>> texts{
            {"a Latin-1 comment", "Comments", QByteArray("Caf\xe9 cr\xe8me \xe0 l'\xe9tage")},
            {"a zero in a comment", "Comments", QByteArray("Paid\0in full", 12)},
            // As a lost write of a long row's last page leaves it, on a row without such a page.
            {"a zero at the end of a comment", "Comments", QByteArray("Paid in full\0", 13)},
            {"a zero in a Document name", "Document", QByteArray("Letter\0 2", 9)},
        };
        for (const auto& [name, column, bytes] : texts) {
            QTest::addRow("%s, a sound file", name) << column << bytes << "";
            QTest::addRow("%s, a leaf page damaged elsewhere", name) << column << bytes << "leaf";
            QTest::addRow("%s, the table's root page damaged", name) << column << bytes << "root";
        }
    }

    void oddButSoundTextComesBackByteForByte() {
        QFETCH(QString, column);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, damage);
        ProgramFolder folder;
        addOwners(folder, 300);
        const QString data = folder.dataFile();
        {
            sqlite3* db = nullptr;
            QCOMPARE(
                sqlite3_open_v2(data.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
                SQLITE_OK);
            RegisterCatalogueFunctions(db);
            sqlite3_stmt* update = nullptr;
            QCOMPARE(sqlite3_prepare_v2(db,
                                        QStringLiteral("UPDATE records SET %1 = ? WHERE "
                                                       "Folder_Owner = 'Owner 10'")
                                            .arg(column)
                                            .toUtf8()
                                            .constData(),
                                        -1, &update, nullptr),
                     SQLITE_OK);
            sqlite3_bind_text(update, 1, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
            const int rc = sqlite3_step(update);
            sqlite3_finalize(update);
            sqlite3_close(db);
            QCOMPARE(rc, SQLITE_DONE);
        }
        const QString stored =
            QStringLiteral("SELECT hex(%1) FROM records WHERE Counter = 11").arg(column);
        QCOMPARE(folder.value(stored).toString(), QString::fromLatin1(bytes.toHex().toUpper()));
        if (damage == QLatin1String("leaf"))
            damageRow(data, true);
        if (damage == QLatin1String("root"))
            damagePage(data,
                       folder
                           .value(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = "
                                                 "'records'"))
                           .toLongLong());

        QString message;
        QVERIFY2(RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), message),
                 qPrintable(message));
        QCOMPARE(folder.value(stored).toString(), QString::fromLatin1(bytes.toHex().toUpper()));
        const int rows = folder.rows().size();
        if (damage.isEmpty()) {
            QCOMPARE(message, QStringLiteral("Database successfully repaired and compacted."));
            QCOMPARE(rows, 300);
            QVERIFY(keptDamagedFile(folder).isEmpty());
        } else if (damage == QLatin1String("leaf")) {
            QVERIFY(rows < 300);
            QCOMPARE(message, repairedWithNotes({QStringLiteral("%1 row(s) could not be "
                                                                "recovered.")
                                                     .arg(300 - rows)},
                                                keptDamagedFile(folder)));
        } else {
            QCOMPARE(rows, 300);
            QCOMPARE(message, QStringLiteral("Database successfully repaired and compacted."));
        }
    }

    // Rows whose leaf page is intact come back whichever page is damaged, whether its bytes were
    // overwritten or zeroed, even the table's own root page or the first page of the file; rows
    // deleted earlier are not counted as lost. A cell pointer that points past its page costs
    // its own row only. Where no index tells which rows a lost page held, the repair says that
    // some may be missing. A repair that would keep no row of a table that had some fails and
    // leaves the data file as it was.
    void damagedPage_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<char>("fill");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("deletedEarlier");
        QTest::addColumn<bool>("repaired");
        QTest::addColumn<QString>("note");
        QTest::addColumn<int>("userVersion");
        const QString lost = QStringLiteral("%1 row(s) could not be recovered.");
        const QString missing = QStringLiteral("Some row(s) may be missing.");
        const QString back = QStringLiteral("Row(s) deleted before the damage may be back.");
        const QString some = QStringLiteral("Counter BETWEEN 100 AND 250");
        const QString first = QStringLiteral("Counter = 1");
        for (const char fill : {'\x5a', '\0'}) {
            const char* zeroed = fill == '\0' ? ", zeroed" : "";
            QTest::addRow("a leaf page%s", zeroed)
                << "leaf" << fill << 300 << QString() << true << lost << 3;
            QTest::addRow("the table's root page%s", zeroed)
                << "root" << fill << 300 << QString() << true << QString() << 3;
            QTest::addRow("the root page of a table of one page%s", zeroed)
                << "root" << fill << 5 << QString() << false << QString() << 3;
            QTest::addRow("page 1%s", zeroed)
                << "first" << fill << 300 << QString() << true << QString() << 3;
            QTest::addRow("page 1, the first row deleted earlier%s", zeroed)
                << "first" << fill << 300 << first << true << QString() << 3;
            // Without the header, neither the page size nor the free pages are known.
            QTest::addRow("page 1 with the file's header%s", zeroed)
                << "header" << fill << 300 << QString() << true << back << 0;
            QTest::addRow("page 1 with the file's header, the first row deleted earlier%s", zeroed)
                << "header" << fill << 300 << first << true << back << 0;
            QTest::addRow("both root pages, rows deleted earlier%s", zeroed)
                << "roots" << fill << 300 << some << true << QString() << 3;
            QTest::addRow("both root pages and a leaf page%s", zeroed)
                << "roots and leaf" << fill << 300 << QString() << true << missing << 3;
        }
        // The most common form of a lost write.
        QTest::newRow("both root pages overwritten and a leaf page zeroed")
            << "roots and zeroed leaf" << '\x5a' << 300 << QString() << true << missing << 3;
        // Pages a writer added to the file without counting them in the header yet.
        QTest::newRow("both root pages, and pages of zeros past those the header counts")
            << "roots and tail" << '\x5a' << 300 << QString() << true << QString() << 3;
        QTest::newRow("the table's root page and a cell pointer past its page")
            << "root and cell" << '\x5a' << 300 << QString() << true << lost << 3;
        QTest::newRow("both root pages and a cell pointer past its page")
            << "roots and cell" << '\x5a' << 300 << QString() << true << lost << 3;
        // The numbers of rows deleted or lost are never given out again.
        const QString highest = QStringLiteral("Counter > 290");
        QTest::newRow("a leaf page, the highest rows deleted earlier")
            << "leaf" << '\x5a' << 300 << highest << true << lost << 3;
        QTest::newRow("the table's root page, the highest rows deleted earlier")
            << "root" << '\x5a' << 300 << highest << true << QString() << 3;
        QTest::newRow("the leaf page of the highest rows")
            << "highest rows" << '\x5a' << 300 << QString() << true << lost << 3;
        QTest::newRow("the leaf page of the highest rows and the page of the numbering")
            << "highest rows and numbering" << '\x5a' << 300 << QString() << true << lost << 3;
        // Damage that costs no row: what counts the rows and numbers them goes on from the rows.
        QTest::newRow("the index's root page")
            << "index" << '\x5a' << 300 << QString() << true << QString() << 3;
        QTest::newRow("the page of the numbering")
            << "numbering" << '\x5a' << 300 << QString() << true << QString() << 3;
        QTest::newRow("the list of free pages, rows deleted earlier")
            << "freelist" << '\x5a' << 300 << some << true << QString() << 3;
        // SQLite refuses a file shorter than its header says: the numbering is read past that.
        QTest::newRow("the file cut short")
            << "cut" << '\0' << 300 << QString() << true << missing << 3;
        QTest::newRow("the file cut short, the highest rows deleted earlier")
            << "cut" << '\0' << 300 << highest << true << missing << 3;
    }

    void damagedPage() {
        QFETCH(QString, page);
        QFETCH(char, fill);
        QFETCH(int, rows);
        QFETCH(QString, deletedEarlier);
        QFETCH(bool, repaired);
        QFETCH(QString, note);
        QFETCH(int, userVersion);
        ProgramFolder folder;
        addOwners(folder, rows);
        if (!deletedEarlier.isEmpty())
            folder.sql(QStringLiteral("DELETE FROM records WHERE ") + deletedEarlier);
        // Marks of the file's own, as the start-up leaves them.
        folder.sql(QStringLiteral("PRAGMA user_version = 3"));
        const QStringList before = folder.rows();
        const QString data = folder.dataFile();
        const QByteArray intact = fileContents(data);
        const auto rootOf = [&folder](const char* name) {
            return folder
                .value(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"),
                       {QLatin1String(name)})
                .toLongLong();
        };
        const QString broken = QStringLiteral("Owner 150/Cabinet with a long name 150");
        const qint64 brokenPage = recordOf(intact, QStringLiteral("Owner 150"),
                                           QStringLiteral("Cabinet with a long name 150")) /
                                      4096 +
                                  1;
        QList<qint64> damaged;
        if (page.startsWith(QLatin1String("root")))
            damaged.append(rootOf("records"));
        if (page.startsWith(QLatin1String("roots")))
            damaged.append(rootOf("records_path"));
        if (page.endsWith(QLatin1String("leaf")))
            damaged.append(brokenPage);
        if (page == QLatin1String("first") || page == QLatin1String("header"))
            damaged.append(1);
        if (page.startsWith(QLatin1String("highest rows")))
            damaged.append(recordOf(intact, QStringLiteral("Owner 299"),
                                    QStringLiteral("Cabinet with a long name 299")) /
                               4096 +
                           1);
        if (page.endsWith(QLatin1String("numbering")))
            damaged.append(rootOf("sqlite_sequence"));
        if (page == QLatin1String("index"))
            damaged.append(rootOf("records_path"));
        if (page == QLatin1String("freelist")) {
            const qint64 trunk = qFromBigEndian<quint32>(intact.constData() + 32);
            QVERIFY(trunk > 0);
            damaged.append(trunk);
        }
        for (const qint64 number : std::as_const(damaged))
            damagePage(data, number, 4096,
                       number == brokenPage && page.endsWith(QLatin1String("zeroed leaf")) ? '\0'
                                                                                           : fill);
        if (page == QLatin1String("cut")) {
            const qint64 cutAt = recordOf(intact, QStringLiteral("Owner 200"),
                                          QStringLiteral("Cabinet with a long name 200")) /
                                     4096 +
                                 1;
            QVERIFY(QFile::resize(data, (cutAt - 1) * 4096));
            for (qint64 number = cutAt; number <= intact.size() / 4096; ++number)
                damaged.append(number);
        }
        if (page == QLatin1String("header")) {
            QFile file(data);
            QVERIFY(file.open(QIODevice::ReadWrite));
            file.write(QByteArray(100, fill));
        }
        if (page.endsWith(QLatin1String("tail"))) {
            QFile file(data);
            QVERIFY(file.open(QIODevice::Append));
            file.write(QByteArray(2 * 4096, '\0'));
        }
        if (page.endsWith(QLatin1String("cell")))
            pointCellPastItsPage(data, QStringLiteral("Owner 150"),
                                 QStringLiteral("Cabinet with a long name 150"));
        const QByteArray damagedBytes = fileContents(data);

        QString message;
        const bool done = RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), message);
        QCOMPARE(done, repaired);
        QVERIFY(!QFile::exists(data + QStringLiteral(".salvage")));
        if (!repaired) {
            QCOMPARE(message, QStringLiteral("Repairing the database was not successful.\r\n"
                                             "No row of the table records could be read from "
                                             "the damaged file. The data file is left as it "
                                             "was.\r\nExit and restart the program.\r\n"));
            QVERIFY(fileContents(data) == damagedBytes);
            QVERIFY(keptDamagedFile(folder).isEmpty());
            return;
        }
        // Every row is back but those whose record lay on a damaged page, and the one whose
        // cell cannot be found.
        const QStringList after = folder.rows();
        QStringList expected;
        for (const QString& row : before) {
            const QStringList names = row.split(QLatin1Char('/'));
            if (!damaged.contains(recordOf(intact, names.at(0), names.at(1)) / 4096 + 1) &&
                !(page.endsWith(QLatin1String("cell")) && row == broken))
                expected.append(row);
        }
        QCOMPARE(after, expected);
        QCOMPARE(message, note.isEmpty()
                              ? QStringLiteral("Database successfully repaired and compacted.")
                              : repairedWithNotes({note.arg(before.size() - after.size())},
                                                  keptDamagedFile(folder)));
        QCOMPARE(folder.value(QStringLiteral("PRAGMA integrity_check")),
                 QVariant(QStringLiteral("ok")));
        QCOMPARE(folder.value(QStringLiteral("PRAGMA user_version")), QVariant(userVersion));
        QCOMPARE(folder.value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = "
                                             "'records_path'")),
                 QVariant(1));
        // The numbers 1 to rows were given out: a new entry gets the next one.
        folder.addRow(QStringLiteral("Added after the repair"));
        QCOMPARE(folder
                     .value(QStringLiteral("SELECT Counter FROM records WHERE Folder_Owner = "
                                           "'Added after the repair'"))
                     .toInt(),
                 rows + 1);
    }

    // Rows deleted long ago are neither counted as lost nor brought back from the pages they
    // left, even by a file written without overwriting what it deletes and whose list of free
    // pages is damaged too. Where neither an index nor the list of free pages tells them from
    // live rows, the repair says that they may be back.
    void deletedRowsStayDeleted_data() {
        QTest::addColumn<bool>("freelistDamaged");
        QTest::addColumn<bool>("indexDamaged");
        QTest::addColumn<char>("fill");
        QTest::addColumn<int>("lastDeleted");
        for (const char fill : {'\x5a', '\0'}) {
            const char* zeroed = fill == '\0' ? ", zeroed" : "";
            QTest::addRow("the table's root page%s", zeroed) << false << false << fill << 250;
            QTest::addRow("the root page and the list of free pages%s", zeroed)
                << true << false << fill << 250;
            QTest::addRow("the root pages of the table and the index%s", zeroed)
                << false << true << fill << 250;
            QTest::addRow("both root pages and the list of free pages%s", zeroed)
                << true << true << fill << 250;
            // A list of free pages of one page besides the first: the damaged root is not one
            // of the free pages that the list no longer tells.
            QTest::addRow("both root pages and a list of two free pages%s", zeroed)
                << true << true << fill << 200;
        }
    }

    void deletedRowsStayDeleted() {
        QFETCH(bool, freelistDamaged);
        QFETCH(bool, indexDamaged);
        QFETCH(char, fill);
        QFETCH(int, lastDeleted);
        ProgramFolder folder;
        addOwners(folder, 300);
        const QStringList written = folder.rows();
        const QString data = folder.dataFile();
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open_v2(data.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
                 SQLITE_OK);
        RegisterCatalogueFunctions(db);
        const int rc =
            sqlite3_exec(db,
                         QStringLiteral("PRAGMA secure_delete = OFF;"
                                        "DELETE FROM records WHERE Counter BETWEEN 100 AND %1;")
                             .arg(lastDeleted)
                             .toUtf8()
                             .constData(),
                         nullptr, nullptr, nullptr);
        sqlite3_close(db);
        QCOMPARE(rc, SQLITE_OK);
        const QStringList before = folder.rows();
        QCOMPARE(before.size(), 300 - (lastDeleted - 99));
        QVERIFY(folder.value(QStringLiteral("PRAGMA freelist_count")).toInt() > 1);
        const auto rootOf = [&folder](const char* name) {
            return folder
                .value(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"),
                       {QLatin1String(name)})
                .toLongLong();
        };
        const qint64 indexRoot = rootOf("records_path");
        damagePage(data, rootOf("records"), 4096, fill);
        if (indexDamaged)
            damagePage(data, indexRoot, 4096, fill);
        if (freelistDamaged) {
            const QByteArray header = fileContents(data).left(100);
            damagePage(data, qFromBigEndian<quint32>(header.constData() + 32), 4096, fill);
        }

        QString message;
        QVERIFY2(RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), message),
                 qPrintable(message));
        const QStringList after = folder.rows();
        if (freelistDamaged && indexDamaged) {
            QCOMPARE(message,
                     repairedWithNotes({QStringLiteral("Row(s) deleted before the damage may be "
                                                       "back.")},
                                       keptDamagedFile(folder)));
            for (const QString& row : before)
                QVERIFY2(after.contains(row), qPrintable(row));
            // What comes back besides is what was deleted, once.
            for (const QString& row : after)
                QVERIFY2(written.contains(row) && after.count(row) == 1, qPrintable(row));
            return;
        }
        QCOMPARE(message, QStringLiteral("Database successfully repaired and compacted."));
        QCOMPARE(after, before);
    }

    // Rows that the program deleted leave nothing behind in the file: when the table, its index
    // and the list of free pages are damaged later, none of them comes back.
    void rowsDeletedByTheProgramStayDeleted() {
        ProgramFolder folder;
        addOwners(folder, 300);
        {
            const std::unique_ptr<Database> db =
                DBEngine().OpenDatabase(folder.dataFile(), false, false, ConnectText());
            db->Execute(QStringLiteral("DELETE FROM records WHERE Counter BETWEEN 100 AND 250"));
        }
        DBEngine().Workspaces(0).Close();
        const QStringList before = folder.rows();
        QCOMPARE(before.size(), 149);
        QVERIFY(!fileContents(folder.dataFile()).contains("Cabinet with a long name 200"));
        damageRootsAndFreelist(folder.dataFile());

        QString message;
        QVERIFY2(RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), message),
                 qPrintable(message));
        QCOMPARE(message, QStringLiteral("Database successfully repaired and compacted."));
        QCOMPARE(folder.rows(), before);
    }

    // Damages drawn from a fixed seed, as a crash leaves them: one to three pages zeroed,
    // overwritten with one byte or with random bytes, or the file cut at a page boundary, of a
    // catalogue of short rows and of one of rows longer than a page. Each repair is held
    // against the rows that were written: none comes back that was not there, changed, or
    // that was deleted, none twice; rows are missing only where the message says so, by their
    // number or as some that may be; a number is given only of rows that are missing. A repair
    // that fails leaves the data file as it was, byte for byte, with nothing beside it.
    void repairTellsWhatItLost_data() {
        QTest::addColumn<bool>("longRows");
        QTest::addColumn<QList<qint64>>("pages");
        QTest::addColumn<int>("fill"); // a byte, or -1 for random bytes
        QTest::addColumn<qint64>("keptPages");
        // Of the catalogue of long rows, the last pages of overflow chains are drawn as often as
        // other pages.
        for (const bool longRows : {false, true}) {
            const TruthCatalogue& truth = truthCatalogue(longRows);
            const qint64 pages = truth.file.size() / truth.pageSize;
            // The root pages of the table and of its index are drawn more often than others:
            // with them damaged, the rows are read from the leaf pages alone.
            const QList<qint64> roots = truth.roots;
            const char* catalogue = longRows ? "long rows " : "";
            QRandomGenerator random(longRows ? 20240601 : 20240528);
            for (int i = 0; i < (longRows ? 60 : 80); ++i) {
                if (random.bounded(4) == 0) {
                    const qint64 kept = 1 + random.bounded(pages - 1);
                    QTest::addRow("%s%d: cut after page %lld of %lld", catalogue, i, kept, pages)
                        << longRows << QList<qint64>() << 0 << kept;
                    continue;
                }
                QList<qint64> damaged;
                const int count = 1 + random.bounded(3);
                while (damaged.size() < count) {
                    qint64 page = 0;
                    if (random.bounded(3) == 0)
                        page = roots.at(random.bounded(2));
                    else if (longRows && random.bounded(2) == 0)
                        page = truth.chainEnds.at(random.bounded(truth.chainEnds.size()));
                    else
                        page = 1 + random.bounded(pages);
                    if (!damaged.contains(page))
                        damaged.append(page);
                }
                std::sort(damaged.begin(), damaged.end());
                const int fill = QList<int>{0, 0x5a, -1}.at(random.bounded(3));
                QStringList named;
                for (const qint64 page : std::as_const(damaged))
                    named.append(QString::number(page));
                QTest::addRow("%s%d: pages %s %s", catalogue, i,
                              qPrintable(named.join(QStringLiteral(", "))),
                              fill == 0  ? "zeroed"
                              : fill < 0 ? "random"
                                         : "overwritten")
                    << longRows << damaged << fill << qint64(0);
            }
        }
    }

    void repairTellsWhatItLost() {
        QFETCH(bool, longRows);
        QFETCH(QList<qint64>, pages);
        QFETCH(int, fill);
        QFETCH(qint64, keptPages);
        const TruthCatalogue& truth = truthCatalogue(longRows);
        ProgramFolder folder;
        const QString data = folder.dataFile();
        QByteArray bytes = truth.file;
        QRandomGenerator random(static_cast<quint32>(pages.value(0) * 131 + fill));
        for (const qint64 page : std::as_const(pages)) {
            for (qint64 at = (page - 1) * truth.pageSize; at < page * truth.pageSize; ++at)
                bytes[at] = fill < 0 ? char(random.bounded(256)) : char(fill);
        }
        if (keptPages > 0)
            bytes.truncate(keptPages * truth.pageSize);
        writeFile(data, bytes);

        QString message;
        const bool repaired = RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), message);
        if (!repaired) {
            QVERIFY2(message.startsWith(
                         QStringLiteral("Repairing the database was not successful.\r\n")),
                     qPrintable(message));
            QVERIFY(fileContents(data) == bytes);
            QCOMPARE(leftBeside(folder), QStringList());
            return;
        }
        const QStringList after = storedRows(data);
        const bool deletedMayBeBack = message.contains(
            QStringLiteral("\r\nRow(s) deleted before the damage may be back.\r\n"));
        for (const QString& row : after) {
            QVERIFY2(truth.written.contains(row), qPrintable(QStringLiteral("invented: ") + row));
            QVERIFY2(truth.live.contains(row) || deletedMayBeBack,
                     qPrintable(QStringLiteral("deleted: ") + row));
        }
        const auto intact = [&](qint64 page) {
            return !pages.contains(page) && (keptPages == 0 || page <= keptPages);
        };
        qsizetype missing = 0;
        for (const QString& row : truth.live) {
            missing += after.contains(row) ? 0 : 1;
            // A row whose pages the damage left alone is no loss of it.
            const QList<qint64> own = truth.pagesOfRow.value(row);
            QVERIFY2(after.contains(row) || !std::all_of(own.cbegin(), own.cend(), intact),
                     qPrintable(QStringLiteral("sound row dropped: ") + row));
        }
        static const QRegularExpression lost(
            QStringLiteral("\r\n(\\d+) row\\(s\\) could not be recovered\\.\r\n"));
        const QRegularExpressionMatch counted = lost.match(message);
        if (counted.hasMatch()) {
            QCOMPARE(counted.captured(1).toLongLong(), missing);
            QVERIFY(missing > 0);
        } else if (!message.contains(QStringLiteral("\r\nSome row(s) may be missing.\r\n"))) {
            QVERIFY2(missing == 0,
                     qPrintable(
                         QStringLiteral("%1 row(s) missing unsaid: %2").arg(missing).arg(message)));
        }
        QCOMPARE(folder.value(QStringLiteral("PRAGMA integrity_check")),
                 QVariant(QStringLiteral("ok")));
        // A new entry never takes the number of a row given before, where the file still holds
        // the numbering and the schema that finds it; else it follows the rows that came back.
        qint64 highestBack = 0;
        for (const QString& row : after)
            highestBack = qMax(highestBack, row.section(QLatin1Char('|'), 0, 0).toLongLong());
        folder.addRow(QStringLiteral("Added after the repair"));
        const qint64 added = folder
                                 .value(QStringLiteral("SELECT Counter FROM records WHERE "
                                                       "Folder_Owner = 'Added after the repair'"))
                                 .toLongLong();
        if (std::all_of(truth.numberingPages.cbegin(), truth.numberingPages.cend(), intact))
            QCOMPARE(added, truth.lastNumber + 1);
        else
            QVERIFY2(added > highestBack, qPrintable(QString::number(added)));
    }

    // A file cut short gives back the rows of the pages it still has, and says that more may
    // have been lost, for no one can tell how many.
    void truncatedFileGivesItsReadableRows() {
        ProgramFolder folder;
        folder.sql(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999) "
            "INSERT INTO records (Folder_Owner, File_Cabinet) "
            "SELECT 'Owner ' || i, 'Cabinet with a long name ' || i FROM n"));
        const QString data = folder.dataFile();
        const QByteArray intact = fileContents(data);
        const qint64 half = intact.size() / 2 / 4096 * 4096;
        QVERIFY(QFile::resize(data, half));
        QStringList expected;
        for (int i = 0; i < 1000; ++i) {
            const qint64 record = recordOf(intact, QStringLiteral("Owner %1").arg(i),
                                           QStringLiteral("Cabinet with a long name %1").arg(i));
            if (record > 0 && record < half)
                expected.append(QStringLiteral("Owner %1/Cabinet with a long name %1").arg(i));
        }
        QVERIFY(expected.size() > 300);

        QString message;
        QVERIFY2(RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), message),
                 qPrintable(message));
        QCOMPARE(message, repairedWithNotes({QStringLiteral("Some row(s) may be missing.")},
                                            keptDamagedFile(folder)));
        QCOMPARE(folder.rows(), expected);
        QCOMPARE(folder.value(QStringLiteral("PRAGMA integrity_check")),
                 QVariant(QStringLiteral("ok")));
    }

    // A row too long for one page continues on overflow pages: it comes back whole, byte for
    // byte, from its leaf page and the pages of its chain. Names too long for one page of the
    // index run over pages of its own, which a damaged index root leaves unwalked: they are
    // not taken for pages whose rows were lost. A row whose last overflow page is lost, zeroed
    // or overwritten, is left out and counted, whatever its text then reads as; every other row
    // comes back as it was. Without an index to tell, that page may as well have held rows.
    void rowsLongerThanAPageComeBackWhole_data() {
        QTest::addColumn<bool>("tableDamaged");
        QTest::addColumn<bool>("indexDamaged");
        QTest::addColumn<char>("fill");
        QTest::addColumn<bool>("longNames");
        QTest::addColumn<bool>("latin");
        QTest::addColumn<QString>("chainEnd");
        QTest::addColumn<QString>("note");
        // A sound file of long rows passes the scan of its overflow pages: it is left as it is.
        QTest::newRow("nothing") << false << false << '\x5a' << true << false << ""
                                 << "";
        QTest::newRow("the table's root page") << true << false << '\x5a' << false << false << ""
                                               << "";
        QTest::newRow("the root pages of the table and the index")
            << true << true << '\x5a' << false << false << ""
            << "";
        QTest::newRow("the root pages of the table and the index, zeroed")
            << true << true << '\0' << false << false << ""
            << "";
        QTest::newRow("the root pages of the table and the index, long names")
            << true << true << '\x5a' << true << false << ""
            << "";
        QTest::newRow("the root pages of the table and the index, long names, zeroed")
            << true << true << '\0' << true << false << ""
            << "";
        const QString lost = QStringLiteral("1 row(s) could not be recovered.");
        const QString missing = QStringLiteral("Some row(s) may be missing.");
        for (const char* end : {"zeroed", "overwritten", "random"}) {
            QTest::addRow("the last overflow page of a row %s", end)
                << false << false << '\x5a' << false << false << end << lost;
            QTest::addRow("the last overflow page of a row %s, the table's root page", end)
                << true << false << '\x5a' << false << false << end << lost;
            QTest::addRow("the last overflow page of a row %s, the root pages of the table and "
                          "the index",
                          end)
                << true << true << '\x5a' << false << false << end << missing;
        }
        // The table reads whole: the row is left out of the copy of all its rows at once.
        QTest::newRow("the last overflow page of a row zeroed, the index's root page")
            << false << true << '\x5a' << false << false << "zeroed" << lost;
        // Latin letters overwritten with a letter are still text of the same length.
        QTest::newRow("the last overflow page of a row of Latin letters overwritten")
            << false << false << '\x5a' << false << true << "overwritten" << lost;
        QTest::newRow("the last overflow page of a row of Latin letters overwritten, the table's "
                      "root page")
            << true << false << '\x5a' << false << true << "overwritten" << lost;
    }

    void rowsLongerThanAPageComeBackWhole() {
        QFETCH(bool, tableDamaged);
        QFETCH(bool, indexDamaged);
        QFETCH(char, fill);
        QFETCH(bool, longNames);
        QFETCH(bool, latin);
        QFETCH(QString, chainEnd);
        QFETCH(QString, note);
        ProgramFolder folder;
        QList<QStringList> written;
        addLongRows(folder, longNames, latin, written);
        const QString data = folder.dataFile();
        // The row numbered 20 loses the last page of its chain.
        constexpr qint64 kBroken = 20;
        if (!chainEnd.isEmpty()) {
            const QList<qint64> chain = overflowChainOf(fileContents(data), 1024, kBroken);
            QVERIFY(!chain.isEmpty());
            QByteArray end(1024, chainEnd == QLatin1String("zeroed") ? '\0' : '\x5a');
            if (chainEnd == QLatin1String("random")) {
                QRandomGenerator random(20240601);
                for (char& byte : end)
                    byte = char(random.bounded(256));
            }
            QFile file(data);
            QVERIFY(file.open(QIODevice::ReadWrite));
            file.seek((chain.last() - 1) * 1024);
            file.write(end);
        }
        for (const char* damaged : {"records", "records_path"}) {
            if (QLatin1String(damaged) == QLatin1String("records") ? !tableDamaged : !indexDamaged)
                continue;
            damagePage(data,
                       folder
                           .value(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name "
                                                 "= ?"),
                                  {QLatin1String(damaged)})
                           .toLongLong(),
                       1024, fill);
        }

        QString message;
        QVERIFY2(RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), message),
                 qPrintable(message));
        QCOMPARE(message, note.isEmpty()
                              ? QStringLiteral("Database successfully repaired and compacted.")
                              : repairedWithNotes({note}, keptDamagedFile(folder)));
        if (!tableDamaged && !indexDamaged && chainEnd.isEmpty())
            QVERIFY(keptDamagedFile(folder).isEmpty());
        Connection db(data, true);
        const ResultRows back = db.query(
            QStringLiteral("SELECT Counter, Folder_Owner, File_Cabinet, Comments, Document_Link, "
                           "Document_Link_Directory, Document_Link_Type FROM records ORDER BY "
                           "Counter"));
        QList<qint64> numbers;
        for (const QVariantList& row : back.rows)
            numbers.append(row.at(0).toLongLong());
        QList<qint64> expected;
        for (qint64 counter = 1; counter <= 40; ++counter) {
            if (chainEnd.isEmpty() || counter != kBroken)
                expected.append(counter);
        }
        QCOMPARE(numbers, expected);
        for (const QVariantList& row : back.rows) {
            const int i = row.at(0).toInt() - 1;
            QCOMPARE(row.at(1).toString(), longRowName("Owner ", i, longNames));
            QCOMPARE(row.at(2).toString(), longRowName("Cabinet ", i, longNames));
            for (int c = 0; c < written.at(i).size(); ++c)
                QVERIFY(row.at(3 + c).toString().toUtf8() == written.at(i).at(c).toUtf8());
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
        QTest::addColumn<int>("owners");
        QTest::newRow("a small file") << 300;
        QTest::newRow("a file of several megabytes") << 60000;
    }

    void damagedOriginalIsKeptAsACopy() {
        QFETCH(int, owners);
        ProgramFolder folder;
        addOwners(folder, owners);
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
        QVERIFY(owners < 60000 || copy.st_size > 3 * 1024 * 1024);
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
        QTest::newRow("a folder not to be written") << false << "Permission denied";
        QTest::newRow("a read-only medium") << true << "Read-only file system";
    }

    void repairInAFolderNotToBeWritten() {
        QFETCH(bool, readOnlyMedium);
        QFETCH(QString, reason);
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
            QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0555) == 0);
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

    // A data file that the user may not change is refused as an edit of it is, and left as it
    // is, whether it is sound or damaged.
    void dataFileTheUserMayNotChangeIsLeftAsItIs_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<QString>("message");
        const QString refused =
            QStringLiteral("Cannot update. Database or object is read-only (Permission denied).");
        QTest::newRow("compaction")
            << "compact" << false
            << QStringLiteral("Compacting the database was not "
                              "successful. The orignal database is still "
                              "intact. ") +
                   refused + QStringLiteral("\r\n\r\nExit and restart the program.");
        QTest::newRow("repair of a sound file")
            << "repair" << false
            << QStringLiteral("Repairing the database was successful.\r\n\r\nHowever, "
                              "compacting the database was not successful. The orignal database "
                              "is still intact.\r\n") +
                   refused + QStringLiteral("\r\nExit and restart the program.\r\n");
        QTest::newRow("repair of a damaged file")
            << "repair" << true
            << QStringLiteral("Repairing the database was not successful.\r\n") + refused +
                   QStringLiteral("\r\nExit and restart the program.\r\n");
    }

    void dataFileTheUserMayNotChangeIsLeftAsItIs() {
        QFETCH(QString, action);
        QFETCH(bool, damaged);
        QFETCH(QString, message);
        if (!FileAccessAs::possible())
            QSKIP("Checking files as another user needs administrator rights.");
        ProgramFolder folder;
        addOwners(folder, 300);
        if (damaged)
            damageRow(folder.dataFile(), true);
        // The user may make files in the folder, and read but not write the data file.
        QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0777) == 0);
        for (const QString& file : {folder.dataFile(), folder.workgroupFile()})
            QVERIFY(::chmod(QFile::encodeName(file).constData(), 0644) == 0);
        const QByteArray before = fileContents(folder.dataFile());
        QString shown;
        bool done = false;
        {
            const FileAccessAs user(kNobody);
            done = action == QLatin1String("compact")
                       ? CompactDatabaseFile(QStringLiteral("Zivazuzazo"), shown)
                       : RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), shown);
        }
        ::chmod(QFile::encodeName(folder.path()).constData(), 0700);
        QVERIFY(!done);
        QCOMPARE(shown, message);
        QVERIFY(fileContents(folder.dataFile()) == before);
        QCOMPARE(leftBeside(folder), QStringList());
    }

    // The new file takes the place of the data file with its access, owner and group: a shared
    // catalogue stays shared, a private one private. An access list goes along with it: the user
    // it names may still write the new file, and the owning group gains nothing. Where the job's
    // user, who may use the data file through an entry of its list or as a member of its group,
    // cannot give the new file to the data file's owner, or to its group, each keeps its rights
    // through an entry of its own, and the new file's own group gets nothing: the owner may still
    // read and write the catalogue, and so may the job's user.
    void replacedDataFileKeepsItsAccessAndOwner_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("before"); // the data file's mode
        QTest::addColumn<QString>("accessList");
        QTest::addColumn<int>("user");    // who runs the job: 0 for this process, else in a child
        QTest::addColumn<bool>("member"); // whether that user is a member of the owning group
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("owner");
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("listAfter");  // when it differs from the list before
        QTest::addColumn<QList<int>>("writers"); // who may open the new file to read and write
        const QString list =
            QStringLiteral("user::rw-,user:1234:rw-,group::r--,mask::rw-,other::---");
        for (const char* action : {"compact", "repair"}) {
            const char* job = *action == 'c' ? "compaction" : "repair";
            QTest::addRow("%s", job) << action << 0640 << QString() << 0 << false << 0640 << 4321
                                     << 5678 << QString() << QList<int>{4321};
            // The mode's group bits are the list's mask.
            QTest::addRow("%s, with an access list", job)
                << action << 0640 << list << 0 << false << 0660 << 4321 << 5678 << QString()
                << QList<int>{4321, 1234};
            QTest::addRow("%s by the user of a named entry", job)
                << action << 0640 << list << 1234 << false << 0660 << 1234 << 1234
                << QStringLiteral("user::rw-,user:1234:rw-,user:4321:rw-,group::---,"
                                  "group:5678:r--,mask::rw-,other::---")
                << QList<int>{4321, 1234};
            QTest::addRow("%s by a member of the owning group", job)
                << action << 0660 << QString() << 1234 << true << 0660 << 1234 << 5678
                << QStringLiteral("user::rw-,user:4321:rw-,group::rw-,mask::rw-,other::---")
                << QList<int>{4321, 1234};
        }
    }

    void replacedDataFileKeepsItsAccessAndOwner() {
        QFETCH(QString, action);
        QFETCH(int, before);
        QFETCH(QString, accessList);
        QFETCH(int, user);
        QFETCH(bool, member);
        QFETCH(int, mode);
        QFETCH(int, owner);
        QFETCH(int, group);
        QFETCH(QString, listAfter);
        QFETCH(QList<int>, writers);
        if (!FileAccessAs::possible())
            QSKIP("Giving a file to another user needs administrator rights.");
        ProgramFolder folder;
        addOwners(folder, 300);
        const bool repair = action == QLatin1String("repair");
        if (repair)
            damageRow(folder.dataFile(), true);
        const QByteArray data = QFile::encodeName(folder.dataFile());
        QVERIFY(::chown(data.constData(), 4321, 5678) == 0);
        QVERIFY(::chmod(data.constData(), mode_t(before)) == 0);
        const auto listOf = [&data] {
            const acl_t list = acl_get_file(data.constData(), ACL_TYPE_ACCESS);
            char* text = list ? acl_to_any_text(list, nullptr, ',', TEXT_NUMERIC_IDS) : nullptr;
            const QString listed = QString::fromLatin1(text);
            acl_free(text);
            acl_free(list);
            return listed;
        };
        if (!accessList.isEmpty()) {
            const acl_t list = acl_from_text(accessList.toLatin1().constData());
            QVERIFY(list);
            const int set = acl_set_file(data.constData(), ACL_TYPE_ACCESS, list);
            acl_free(list);
            if (set != 0)
                QSKIP("The file system keeps no access lists.");
            QCOMPARE(listOf(), accessList);
        }
        // The folder is everyone's to write, and the program everyone's to run.
        QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0777) == 0);
        QVERIFY(
            ::chmod(
                QFile::encodeName(folder.path() + QStringLiteral("/tessaleaf.conf")).constData(),
                0644) == 0);
        const auto cleanup =
            qScopeGuard([&folder] { ::chmod(QFile::encodeName(folder.path()).constData(), 0700); });
        const QByteArray contents = fileContents(folder.dataFile());
        if (user == 0) {
            QString message;
            QVERIFY2(repair ? RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), message)
                            : CompactDatabaseFile(QStringLiteral("Zivazuzazo"), message),
                     qPrintable(message));
        } else {
            QProcess child;
            runAsUser(child, uid_t(user), gid_t(user),
                      member ? QList<gid_t>{gid_t(5678)} : QList<gid_t>());
            child.start(QStringLiteral(TESSALEAF_COMPACT_REPAIR_CHILD), {folder.path(), action});
            QVERIFY(child.waitForFinished(120000));
            QVERIFY2(child.exitCode() == 0, child.readAllStandardOutput().constData());
        }
        QVERIFY(fileContents(folder.dataFile()) != contents);
        struct stat replaced {};
        QVERIFY(::stat(data.constData(), &replaced) == 0);
        QCOMPARE(replaced.st_mode & 07777, mode_t(mode));
        QCOMPARE(replaced.st_uid, uid_t(owner));
        QCOMPARE(replaced.st_gid, gid_t(group));
        if (!listAfter.isEmpty())
            QCOMPARE(listOf(), listAfter);
        else if (!accessList.isEmpty())
            QCOMPARE(listOf(), accessList);
        const auto writable = [&data](uid_t as) {
            const FileAccessAs checked(as);
            const int fd = ::open(data.constData(), O_RDWR | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
            return fd >= 0;
        };
        for (const int writer : std::as_const(writers))
            QVERIFY2(writable(uid_t(writer)), qPrintable(QString::number(writer)));
        QVERIFY(!writable(5555));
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
        folder.sql(QStringLiteral("DELETE FROM records WHERE Counter BETWEEN 200 AND 260"));
        const bool repair = action == QLatin1String("repair");
        QTemporaryDir elsewhere;
        const QString linked = elsewhere.filePath(QStringLiteral("catalogue.mdb"));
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

    // Every passing file or name of a job is held from the moment it can be seen: a start of
    // the program in another session that cleans up while the job is paused right there passes
    // over it, and the job ends as it would have, with the damaged original kept byte for byte.
    // Where the file system makes no second names, the repair's files are made and named
    // otherwise, and held as well. Each hold is taken through a descriptor open for writing, as
    // a network share that carries out holds as byte-range locks needs. A file born under a name
    // of its own that a start finds before it is held goes, and the job makes it anew.
    void aStartDuringAJobPassesOverItsFiles_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("passing");
        QTest::addColumn<bool>("links");
        QTest::addColumn<bool>("born");
        QTest::newRow("the compaction's copy") << "compact"
                                               << "~Zivazuzazo.new" << true << false;
        QTest::newRow("the compaction's copy, without second names")
            << "compact"
            << "~Zivazuzazo.new" << false << false;
        QTest::newRow("the repair's new file") << "repair"
                                               << "Zivazuzazo.mdb.salvage" << true << false;
        QTest::newRow("the damaged file's second name")
            << "repair"
            << "Zivazuzazo.mdb.damaged" << true << false;
        QTest::newRow("the repair's new file, without second names")
            << "repair"
            << "Zivazuzazo.mdb.salvage" << false << false;
        QTest::newRow("the damaged file's copy, being written")
            << "repair"
            << "Zivazuzazo.mdb.damaged-copy" << false << false;
        QTest::newRow("the damaged file's copy, under the second name")
            << "repair"
            << "Zivazuzazo.mdb.damaged" << false << false;
        QTest::newRow("the compaction's copy at its birth, without second names")
            << "compact"
            << "~Zivazuzazo.new-birth" << false << true;
    }

    void aStartDuringAJobPassesOverItsFiles() {
        QFETCH(QString, action);
        QFETCH(QString, passing);
        QFETCH(bool, links);
        QFETCH(bool, born);
        ProgramFolder folder;
        const bool repair = action == QLatin1String("repair");
        fillWithFreePages(folder, repair);
        const QByteArray before = fileContents(folder.dataFile());
        const QString path = folder.path() + QLatin1Char('/') + passing;
        // The job stops for a while right after each call that gives one of its passing names a
        // file, and where there are no second names, every call that would make one fails.
        QStringList names;
        for (const QString& name :
             {QStringLiteral("~Zivazuzazo.new"), QStringLiteral("Zivazuzazo.mdb.salvage"),
              QStringLiteral("Zivazuzazo.mdb.damaged"),
              QStringLiteral("Zivazuzazo.mdb.damaged-copy")})
            names.append(folder.path() + QLatin1Char('/') + name);
        if (born)
            names.append(path);
        const QString pause = QStringLiteral("openat,renameat2,rename:delay_exit=500000");
        const QStringList injections =
            links ? QStringList{QStringLiteral("link,linkat,") + pause}
                  : QStringList{QStringLiteral("link,linkat:error=EPERM"), pause};
        QProcess child;
        if (!startTraced(child, folder, action, injections, names))
            QSKIP("strace is not installed.");
        bool seen = false;
        while (!seen && child.state() != QProcess::NotRunning) {
            seen = QFileInfo::exists(path);
            if (!seen)
                child.waitForFinished(2);
        }
        QMap<int, bool> held;
        if (seen) {
            held = heldDescriptors(tracedJob(child));
            RemoveLeftoversOfKilledJobs(folder.path());
        }
        const bool passedOver = QFileInfo::exists(path);
        child.waitForFinished(120000);
        if (QString::fromLocal8Bit(child.readAllStandardError())
                .contains(QStringLiteral("ptrace"), Qt::CaseInsensitive))
            QSKIP("Tracing a child process is not possible here.");
        QVERIFY(seen);
        QCOMPARE(passedOver, !born);
        QVERIFY(born || !held.isEmpty());
        QVERIFY2(!held.values().contains(false), qPrintable(passing));
        const QString message = QString::fromUtf8(child.readAllStandardOutput());
        QVERIFY2(child.exitCode() == 0, qPrintable(message));
        QVERIFY(fileContents(folder.dataFile()) != before);
        if (repair) {
            const QString kept = keptDamagedFile(folder);
            QVERIFY2(!kept.isEmpty(), qPrintable(message));
            QVERIFY(fileContents(kept) == before);
            QCOMPARE(leftBeside(folder), QStringList{QFileInfo(kept).fileName()});
        } else {
            QCOMPARE(message, QStringLiteral("Database successfully compacted."));
            QCOMPARE(folder.rows().size(), 239);
            QCOMPARE(leftBeside(folder), QStringList());
        }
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

    // A passing name that stands for another file by the time the job places or drops its file
    // (someone removed the job's file and wrote one of their own there) is that file's: the job
    // leaves it and its journal alone, and the data file as it was.
    void aPassingNameTakenByAnotherFileIsLeftAlone_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("passing");
        QTest::addColumn<QString>("heldUpAt"); // the file whose second name holds up the job
        QTest::addColumn<QString>("reason");
        QTest::newRow("the compaction's copy, dropped")
            << "compact"
            << "~Zivazuzazo.new"
            << "~Zivazuzazo.new" << EngineErrors::description(errDatabaseExists);
        QTest::newRow("the repair's new file, placed") << "repair"
                                                       << "Zivazuzazo.mdb.salvage"
                                                       << "Zivazuzazo.mdb.damaged"
                                                       << "The repaired copy could not be put in "
                                                          "place: No such file or directory.";
    }

    void aPassingNameTakenByAnotherFileIsLeftAlone() {
        QFETCH(QString, action);
        QFETCH(QString, passing);
        QFETCH(QString, heldUpAt);
        QFETCH(QString, reason);
        ProgramFolder folder;
        const bool repair = action == QLatin1String("repair");
        fillWithFreePages(folder, repair);
        const QByteArray before = fileContents(folder.dataFile());
        const QString path = folder.path() + QLatin1Char('/') + passing;
        const QString heldUpPath = folder.path() + QLatin1Char('/') + heldUpAt;
        QProcess child;
        if (!startTraced(child, folder, action, {QStringLiteral("link,linkat:delay_exit=1000000")},
                         {heldUpPath}))
            QSKIP("strace is not installed.");
        bool heldUp = false;
        while (!heldUp && child.state() != QProcess::NotRunning) {
            heldUp = QFileInfo::exists(heldUpPath);
            if (!heldUp)
                child.waitForFinished(2);
        }
        if (heldUp) {
            QVERIFY(QFile::remove(path));
            writeFile(path, "another file");
            writeFile(path + QStringLiteral("-journal"), "another file's journal");
        }
        child.waitForFinished(120000);
        if (QString::fromLocal8Bit(child.readAllStandardError())
                .contains(QStringLiteral("ptrace"), Qt::CaseInsensitive))
            QSKIP("Tracing a child process is not possible here.");
        QVERIFY(heldUp);
        const QString message = QString::fromUtf8(child.readAllStandardOutput());
        QCOMPARE(child.exitCode(), 1);
        QVERIFY2(message.contains(reason), qPrintable(message));
        QVERIFY(fileContents(folder.dataFile()) == before);
        QCOMPARE(fileContents(path), QByteArray("another file"));
        QCOMPARE(fileContents(path + QStringLiteral("-journal")),
                 QByteArray("another file's journal"));
        QCOMPARE(leftBeside(folder),
                 (QStringList{QFileInfo(path).fileName(),
                              QFileInfo(path).fileName() + QStringLiteral("-journal")}));
    }

    // A start of the program by a user who may write the program folder but not read the data
    // file cannot tell whether a job holds the files beside it, which carry the data file's
    // access: it leaves them alone, and the job goes through; so does a repair that this user
    // asks for, which is refused. A user who may use the data file but not open the job's files,
    // given the data file while the job ran, passes over them too; so does the data file's owner
    // during the job of a user that the data file's access list names. The repair's box names its
    // kept original as it is on the disk when the box shows, also where a start of a user who may
    // use the data file gave it its kept name since the repair let it go.
    void aStartOfAnotherUserDuringAJob_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("injections");
        QTest::addColumn<QStringList>("only");
        QTest::addColumn<QString>("there"); // the job is held up once this file is there
        QTest::addColumn<QString>("gone");  // and this one is not
        QTest::addColumn<QString>("by");    // what the other user runs then: "start" or "repair"
        // What the other user may open: "nothing" of the catalogue, "the data file" alone, given
        // once the job is held up, or "all"; or the other user is the data file's "owner", and
        // the job's user one that its access list names.
        QTest::addColumn<QString>("access");
        const QString pause = QStringLiteral(":delay_enter=1500000");
        const QStringList repairHeldUp{QStringLiteral("rename") + pause};
        const QStringList compactionHeldUp{QStringLiteral("linkat:delay_exit=1500000")};
        QTest::newRow("a repair held up before its rename")
            << "repair" << repairHeldUp << QStringList{"Zivazuzazo.mdb.salvage"}
            << "Zivazuzazo.mdb.damaged" << QString() << "start"
            << "nothing";
        QTest::newRow("a repair held up before the kept name")
            << "repair" << QStringList{QStringLiteral("renameat2") + pause}
            << QStringList{"Zivazuzazo.mdb.damaged"} << "Zivazuzazo.mdb.damaged"
            << "Zivazuzazo.mdb.salvage"
            << "start"
            << "nothing";
        QTest::newRow("a compaction held up")
            << "compact" << compactionHeldUp << QStringList{"~Zivazuzazo.new"} << "~Zivazuzazo.new"
            << QString() << "start"
            << "nothing";
        QTest::newRow("a repair whose kept name was refused, its compaction held up")
            << "repair"
            << QStringList{QStringLiteral("renameat2:error=EIO"),
                           QStringLiteral("linkat:delay_exit=1500000")}
            << QStringList{"Zivazuzazo.mdb.damaged", "~Zivazuzazo.new"} << "~Zivazuzazo.new"
            << QString() << "start"
            << "all";
        QTest::newRow("a compaction held up, the data file given to the other user meanwhile")
            << "compact" << compactionHeldUp << QStringList{"~Zivazuzazo.new"} << "~Zivazuzazo.new"
            << QString() << "start"
            << "the data file";
        QTest::newRow("a repair held up before its rename, the data file given to the other user "
                      "meanwhile")
            << "repair" << repairHeldUp << QStringList{"Zivazuzazo.mdb.salvage"}
            << "Zivazuzazo.mdb.damaged" << QString() << "start"
            << "the data file";
        QTest::newRow("a compaction by the user of a named entry held up, the owner's start")
            << "compact" << compactionHeldUp << QStringList{"~Zivazuzazo.new"} << "~Zivazuzazo.new"
            << QString() << "start"
            << "owner";
        QTest::newRow("another user's repair, a repair held up before its rename")
            << "repair" << repairHeldUp << QStringList{"Zivazuzazo.mdb.salvage"}
            << "Zivazuzazo.mdb.damaged" << QString() << "repair"
            << "nothing";
    }

    void aStartOfAnotherUserDuringAJob() {
        QFETCH(QString, action);
        QFETCH(QStringList, injections);
        QFETCH(QStringList, only);
        QFETCH(QString, there);
        QFETCH(QString, gone);
        QFETCH(QString, by);
        QFETCH(QString, access);
        if (!FileAccessAs::possible())
            QSKIP("Files of other users need administrator rights.");
        ProgramFolder folder;
        const bool repair = action == QLatin1String("repair");
        fillWithFreePages(folder, repair);
        // The other user may write the folder, but not read the data file.
        QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0777) == 0);
        QVERIFY(::chmod(QFile::encodeName(folder.dataFile()).constData(), 0600) == 0);
        const auto cleanup =
            qScopeGuard([&folder] { ::chmod(QFile::encodeName(folder.path()).constData(), 0700); });
        const QByteArray before = fileContents(folder.dataFile());
        QStringList paths;
        for (const QString& name : std::as_const(only))
            paths.append(folder.path() + QLatin1Char('/') + name);
        const QString thereNow = folder.path() + QLatin1Char('/') + there;
        const QString goneNow =
            gone.isEmpty() ? QString() : folder.path() + QLatin1Char('/') + gone;
        QProcess child;
        uid_t other = access == QLatin1String("all") ? ::geteuid() : kNobody;
        if (access == QLatin1String("owner")) {
            // The data file is the other user's, and the job runs as the user 1234, whom its
            // access list lets read and write it.
            other = 4321;
            const QByteArray data = QFile::encodeName(folder.dataFile());
            QVERIFY(::chown(data.constData(), other, other) == 0);
            const acl_t list =
                acl_from_text("user::rw-,user:1234:rw-,group::---,mask::rw-,other::---");
            QVERIFY(list);
            const int set = acl_set_file(data.constData(), ACL_TYPE_ACCESS, list);
            acl_free(list);
            if (set != 0)
                QSKIP("The file system keeps no access lists.");
            QVERIFY(::chmod(QFile::encodeName(folder.path() + QStringLiteral("/tessaleaf.conf"))
                                .constData(),
                            0644) == 0);
            runAsUser(child, 1234, 1234);
        }
        if (!startTraced(child, folder, action, injections, paths))
            QSKIP("strace is not installed.");
        bool heldUp = false;
        while (!heldUp && child.state() != QProcess::NotRunning) {
            heldUp =
                QFileInfo::exists(thereNow) && (goneNow.isEmpty() || !QFileInfo::exists(goneNow));
            if (!heldUp)
                child.waitForFinished(2);
        }
        QString refused;
        if (heldUp) {
            if (access == QLatin1String("the data file"))
                QVERIFY(::chmod(QFile::encodeName(folder.dataFile()).constData(), 0666) == 0);
            const FileAccessAs user(other);
            if (by == QLatin1String("start"))
                RemoveLeftoversOfKilledJobs(folder.path());
            else if (RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), refused))
                refused.clear();
        }
        child.waitForFinished(120000);
        if (QString::fromLocal8Bit(child.readAllStandardError())
                .contains(QStringLiteral("ptrace"), Qt::CaseInsensitive))
            QSKIP("Tracing a child process is not possible here.");
        QVERIFY(heldUp);
        if (by == QLatin1String("repair"))
            QVERIFY2(refused.startsWith(QStringLiteral("Repairing the database was not "
                                                       "successful.\r\n")),
                     qPrintable(refused));
        const QString message = QString::fromUtf8(child.readAllStandardOutput());
        QVERIFY2(child.exitCode() == 0, qPrintable(message));
        QVERIFY(fileContents(folder.dataFile()) != before);
        if (!repair) {
            QCOMPARE(message, QStringLiteral("Database successfully compacted."));
            QCOMPARE(leftBeside(folder), QStringList());
            return;
        }
        const QString note = QStringLiteral("The damaged original is kept as ");
        const qsizetype at = message.indexOf(note);
        QVERIFY2(at >= 0, qPrintable(message));
        const QString named =
            message.mid(at + note.size()).section(QStringLiteral("\r\n"), 0, 0).chopped(1);
        QVERIFY2(QFileInfo::exists(named), qPrintable(message));
        QVERIFY(fileContents(named) == before);
        QCOMPARE(leftBeside(folder), QStringList{QFileInfo(named).fileName()});
    }

    // A passing file that a killed job of another user left, private to that user or with the
    // data file's access, is no obstacle to this user's job: it goes, and the job goes through.
    void leftoverOfAnotherUserGoes_data() {
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("leftover");
        QTest::addColumn<int>("mode");
        const QString copy = QStringLiteral("~zivazuzazo--Ver 3.1.3--01-02-2026--03-04-05.mdb.tmp");
        for (const int mode : {0600, 0666}) {
            QTest::addRow("the compaction's copy, %o", mode) << "compact"
                                                             << "~Zivazuzazo.new" << mode;
            QTest::addRow("the repair's new file, %o", mode) << "repair"
                                                             << "Zivazuzazo.mdb.salvage" << mode;
            QTest::addRow("the start-up's backup copy, %o", mode) << "copy" << copy << mode;
        }
    }

    void leftoverOfAnotherUserGoes() {
        QFETCH(QString, job);
        QFETCH(QString, leftover);
        QFETCH(int, mode);
        if (!FileAccessAs::possible())
            QSKIP("Files of other users need administrator rights.");
        ProgramFolder folder;
        addOwners(folder, 300);
        if (job == QLatin1String("repair"))
            damageRow(folder.dataFile(), true);
        // Both users may use the catalogue.
        QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0777) == 0);
        for (const QString& file : {folder.dataFile(), folder.workgroupFile()})
            QVERIFY(::chmod(QFile::encodeName(file).constData(), 0666) == 0);
        const QString left = folder.path() + QLatin1Char('/') + leftover;
        {
            QFile file(left);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("left by a killed job of another user");
        }
        QVERIFY(::chown(QFile::encodeName(left).constData(), 4321, 4321) == 0);
        QVERIFY(::chmod(QFile::encodeName(left).constData(), mode_t(mode)) == 0);
        QString message;
        bool done = false;
        {
            const FileAccessAs user(kNobody);
            if (job == QLatin1String("compact"))
                done = CompactDatabaseFile(QStringLiteral("Zivazuzazo"), message);
            else if (job == QLatin1String("repair"))
                done = RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), message);
            else {
                RuntimeError failure(0, QString());
                done = CopyDatabaseFile(
                    folder.dataFile(),
                    folder.path() + QLatin1Char('/') + leftover.mid(1).chopped(4), failure);
                message = failure.description;
            }
        }
        ::chmod(QFile::encodeName(folder.path()).constData(), 0700);
        QVERIFY2(done, qPrintable(message));
        QVERIFY(!QFileInfo::exists(left));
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

QTEST_MAIN(TestCompactRepair)
#include "tst_compact_repair.moc"
