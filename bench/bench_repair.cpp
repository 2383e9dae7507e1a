// Times the repair (and the compaction that follows it) of the benchmark catalogue after six
// kinds of damage, and prints what came back and what the repair said it lost, beside the sqlite3
// command-line tool's .dump of the same damage.
#include "bench/catalogue.h"
#include "maintenance/compact_repair.h"
#include "platform/app/app.h"
#include "platform/app/data_file_names.h"
#include "platform/engine/connection.h"
#include "platform/engine/dbengine.h"
#include "support/program_folder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtEndian>

namespace {

// The damage offsets land on page boundaries only while the catalogue's pages are this size.
constexpr qint64 kPageSize = 4096;

// The root page number of a table or index named in sqlite_master; a name that does not exist
// leaves no row to read.
qint64 rootOf(const QString& data, const QString& name) {
    Connection db(data, true);
    return db.query(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {name})
        .rows.first()
        .first()
        .toLongLong();
}

qint64 rowsOf(const QString& data) {
    Connection db(data, true);
    return db.query(QStringLiteral("SELECT count(*) FROM records"))
        .rows.first()
        .first()
        .toLongLong();
}

// A leaf page of the table from the middle of the file.
qint64 middleLeafOf(const QString& data) {
    // Reads the sorted leaf pages of records from the dbstat table and takes the one in the
    // middle: of 301 leaves, the 151st.
    Connection db(data, true);
    const ResultRows leaves =
        db.query(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'records' AND pagetype = "
                                "'leaf' ORDER BY pageno"));
    return leaves.rows.at(leaves.rows.size() / 2).first().toLongLong();
}

// Overwrites one page with bytes of fill; page 1 keeps the file's 100-byte header.
void damagePage(const QString& path, qint64 page, char fill = '\x5a') {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return;
    // Pages are numbered from 1: page 3 covers bytes 8192 to 12287, while page 1 is written only
    // from byte 100, 3996 bytes, so the file header stays readable.
    const qint64 from = page == 1 ? 100 : (page - 1) * kPageSize;
    file.seek(from);
    file.write(QByteArray(page * kPageSize - from, fill));
}

// Points the first cell pointer of a leaf page past the end of the page.
void pointFirstCellPastThePage(const QString& path, qint64 page) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return;
    // A b-tree leaf page's header is 8 bytes and its cell pointer array follows, so two bytes of
    // 0xFF here give a first cell offset of 65535, beyond a 4096-byte page.
    file.seek((page - 1) * kPageSize + 8);
    file.write(QByteArray(2, '\xff'));
}

// What the repair's text says of the rows: how many were lost, or that some may be.
QString reported(const QString& message) {
    // "12 row(s) could not be ..." gives "12"; failing that, each known phrase adds a note, and a
    // message with none of them reports "0".
    static const QRegularExpression lost(QStringLiteral("(\\d+) row\\(s\\) could not be"));
    const auto match = lost.match(message);
    if (match.hasMatch())
        return match.captured(1);
    QStringList notes;
    if (message.contains(QStringLiteral("may be missing")))
        notes.append(QStringLiteral("some may be missing"));
    if (message.contains(QStringLiteral("may be back")))
        notes.append(QStringLiteral("deleted may be back"));
    if (message.startsWith(QStringLiteral("Repairing the database was not")))
        notes.append(QStringLiteral("failed"));
    return notes.isEmpty() ? QStringLiteral("0") : notes.join(QStringLiteral(", "));
}

void damage(const QString& kind, const QString& path, qint64 tableRoot, qint64 indexRoot,
            qint64 leaf) {
    // The kinds overlap: "zeroed" damages both root pages and fills a leaf with zeros, "cell"
    // damages the table root and corrupts a leaf's first cell pointer, and an unknown kind does
    // nothing.
    if (kind == QLatin1String("root") || kind == QLatin1String("roots") ||
        kind == QLatin1String("zeroed") || kind == QLatin1String("cell"))
        damagePage(path, tableRoot);
    if (kind == QLatin1String("roots") || kind == QLatin1String("zeroed"))
        damagePage(path, indexRoot);
    if (kind == QLatin1String("zeroed"))
        damagePage(path, leaf, '\0');
    if (kind == QLatin1String("cell"))
        pointFirstCellPastThePage(path, leaf);
    if (kind == QLatin1String("first"))
        damagePage(path, 1);
    // Cuts the file to a whole number of pages: 10,000,000 bytes becomes 1220 pages, 4,997,120
    // bytes.
    if (kind == QLatin1String("half"))
        QFile::resize(path, QFile(path).size() / 2 / kPageSize * kPageSize);
}

struct Reference {
    double seconds = -1;
    qint64 rows = 0;
};

// The sqlite3 command-line tool's .dump of the same damage, read into a new file: what the tool
// gets out of a damaged file without a repair of its own.
Reference recoveredByTheTool(const QString& damaged, const QString& work) {
    // Any file from an earlier case is removed, so the import starts from an empty database.
    const QString recovered = work + QStringLiteral("/recovered.db");
    QFile::remove(recovered);
    QProcess shell;
    QElapsedTimer timer;
    timer.start();
    // The paths are passed as the script's positional arguments, so they need no quoting; the exit
    // code is the importing sqlite3's, and its error output is discarded.
    shell.start(QStringLiteral("sh"),
                {QStringLiteral("-c"),
                 QStringLiteral("sqlite3 \"$1\" .dump | sqlite3 \"$2\" 2>/dev/null"),
                 QStringLiteral("sh"), damaged, recovered});
    if (!shell.waitForFinished(-1) || shell.exitCode() != 0)
        return {};
    Reference reference;
    reference.seconds = timer.nsecsElapsed() / 1e9;
    QProcess count;
    count.start(QStringLiteral("sqlite3"),
                {recovered, QStringLiteral("SELECT count(*) FROM records")});
    count.waitForFinished(-1);
    // If the dump did not bring back a records table, the count's output is empty and reads as 0
    // rows.
    reference.rows = QString::fromUtf8(count.readAllStandardOutput()).trimmed().toLongLong();
    return reference;
}

void benchmarkCase(const QString& kind, QTextStream& out) {
    ProgramFolder folder;
    const QString data = folder.dataFile();
    WriteLargeCatalogue(data);
    qint64 deleted = 0;
    // Deletes the rows whose Counter ends in 3, about one in ten, so the repair has deleted rows
    // that could return.
    if (kind == QLatin1String("roots")) {
        // Rows deleted through the program, as a user deletes them.
        Connection db(data, false);
        deleted = db.execute(QStringLiteral("DELETE FROM records WHERE Counter % 10 = 3"));
    }
    // The live count and the page numbers are read before the damage, while the file can still be
    // queried.
    const qint64 live = rowsOf(data);
    const qint64 tableRoot = rootOf(data, QStringLiteral("records"));
    const qint64 indexRoot = rootOf(data, QStringLiteral("records_path"));
    const qint64 leaf = middleLeafOf(data);
    QTemporaryDir work;
    // The reference copy is taken from the undamaged file and then given the same damage at the
    // same pages.
    const QString reference = ReferenceCopy(data, work.filePath(QStringLiteral("reference.db")));
    damage(kind, data, tableRoot, indexRoot, leaf);
    damage(kind, reference, tableRoot, indexRoot, leaf);

    QElapsedTimer timer;
    timer.start();
    QString message;
    // The timing covers the repair and the compaction together; the sqlite3 dump is timed on its
    // own afterwards.
    const bool repaired = RepairAndCompactDatabase(kDataFilesBase, message);
    const double seconds = timer.nsecsElapsed() / 1e9;
    const Reference tool = recoveredByTheTool(reference, work.path());
    // Recovered rows are 0 when the repair failed; the ratio is shown only when the tool finished
    // and put rows back.
    out << kind.leftJustified(8) << QString::number(live).rightJustified(8)
        << QString::number(deleted).rightJustified(9)
        << QString::number(seconds, 'f', 2).rightJustified(9)
        << QString::number(repaired ? rowsOf(data) : 0).rightJustified(11)
        << (tool.seconds < 0 ? QStringLiteral("-") : QString::number(tool.seconds, 'f', 2))
               .rightJustified(10)
        << (tool.seconds > 0 && tool.rows > 0 ? QString::number(seconds / tool.seconds, 'f', 2)
                                              : QStringLiteral("-"))
               .rightJustified(8)
        << QString::number(tool.rows).rightJustified(11) << "  " << reported(message) << '\n';
    out.flush();
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTextStream out(stdout);
    out << "bench_repair: repair and compaction of the benchmark catalogue\n"
        << "  root: the table's root page damaged; roots: the table's and the index's root pages "
           "damaged after rows were deleted; first: page 1 damaged but for the header; half: the "
           "file cut to half its size; zeroed: both root pages damaged and a leaf page zeroed; "
           "cell: the table's root page damaged and a leaf page's first cell pointer pointing "
           "past the page\n"
        << "  beside it the sqlite3 command-line tool's .dump of the same damage read into a new "
           "file (a copy naming the tool's NOCASE collation), and the rows it put back in records\n"
        << "damage      live  deleted  seconds  recovered  sqlite3 s   ratio  its rows  reported "
           "lost\n";
    // Each kind of damage runs on a catalogue written anew for it.
    for (const char* kind : {"root", "roots", "first", "half", "zeroed", "cell"})
        benchmarkCase(QLatin1String(kind), out);
    return 0;
}
