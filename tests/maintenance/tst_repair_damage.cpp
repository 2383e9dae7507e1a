#include "damaged_catalogue.h"
#include "maintenance/compact_repair.h"
#include "platform/engine/connection.h"
#include "platform/engine/dbengine.h"
#include "record_store/database_access.h"
#include "support/file_contents.h"
#include "support/program_folder.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QtEndian>
#include <algorithm>
#include <sqlite3.h>
#include <sys/stat.h>
#include <tuple>

namespace {

// Overwrites the last page of a file, where the rows of a big table live.
void damageLastPage(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    file.seek(size - 4096);
    file.write(QByteArray(4096, '\x5a'));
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

} // namespace

class TestRepairDamage : public QObject {
    Q_OBJECT

private slots:
    void repairSalvagesReadableRowsAndKeepsTheDamagedFile() {
        ProgramFolder folder;
        addOwners(folder, 400);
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
};

QTEST_MAIN(TestRepairDamage)
#include "tst_repair_damage.moc"
