// Times the catalogue's whole-table work and each edit through the main window's own
// handlers, at two catalogue sizes, beside the sqlite3 command-line tool doing the same work in
// the same run. Each operation runs in a process of its own, which reports its time and its
// peak resident size.
#include "bench/catalogue.h"
#include "bench/process_memory.h"
#include "entry_dialogs/frmAddDocument.h"
#include "explorer/frmDatabaseExplorer.h"
#include "maintenance/export_text.h"
#include "maintenance/update_names.h"
#include "platform/app/app.h"
#include "platform/app/data_file_names.h"
#include "platform/engine/connection.h"
#include "platform/engine/dbengine.h"
#include "platform/registry/registry.h"
#include "record_store/database_access.h"
#include "record_store/tree_keys.h"
#include "shell/settings.h"
#include "shell/start_end.h"
#include "support/fake_desktop.h"
#include "support/scripted_messages.h"
#include "support/scripted_modal.h"
#include "tools/make_data_files/data_files.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <functional>

namespace {

// Node keys built with TreeNodeKey, the same call that names tree nodes, so nodeByKey finds the
// large folder and cabinet.
const QString kLargeFolderKey = TreeNodeKey(NodeLevels::FileFolder, kLargeFolder);
const QString kLargeCabinetKey = TreeNodeKey(NodeLevels::FileCabinet, kLargeCabinet);

// Nanoseconds to seconds: 1,500,000,000 ns gives 1.5.
double seconds(const QElapsedTimer& timer) {
    return timer.nsecsElapsed() / 1e9;
}

// ---- One operation, in a process of its own ----------------------------------------------

void useProgramFolder(const QString& folder, const QString& settings) {
    // Points the settings, the program path and the workgroup account at the copied folder before
    // anything opens the data file.
    Registry::setFolder(settings);
    App::setPath(folder);
    DBEngine().SystemDB = WorkgroupFileIn(folder);
    DBEngine().DefaultUser = App::Config(QStringLiteral("Workgroup/UserName"));
    DBEngine().DefaultPassword = App::Config(QStringLiteral("Workgroup/Password"));
    // Stores three fixed registry values in the program's key before each operation, so every
    // child process starts from the same settings.
    for (const auto& [name, value] :
         {std::pair{"UpdateDb", "2"}, {"AddMoreData", "False"}, {"ShowRateThisProduct", "True"}})
        SetRegString(ProgramKey(), QLatin1String(name), QLatin1String(value));
    // The flag is set before the session's first open; the open below comes before any timer
    // starts.
    gProgramRunning = true;
    // The account's password hash is checked once a session, by design slowly: not measured.
    DBEngine().OpenDatabase(DataFilePath(), false, true, ConnectText());
}

// The main window after its deferred start-up, with a node clicked in the tree.
void clickNode(frmDatabaseExplorer& window, const QString& key) {
    // Runs the deferred tree load at once, as its timer would, so the tree holds the node before
    // it is clicked.
    window.TimerPopulateTree_Timer();
    window.tv1->setFocus(Qt::MouseFocusReason);
    // mCurrentNode is set and the node selected before tv1_Click, which then acts on that node.
    window.mCurrentNode = key;
    window.selectNode(window.nodeByKey(key));
    window.tv1_Click();
}

// Runs one operation and returns its time in seconds.
double runOperation(const QString& operation) {
    QElapsedTimer timer;
    ScriptedMessages boxes;
    ScriptedModal modal;
    FakeDesktop desktop;
    // Any path that would end the program aborts the child instead, so it prints no RESULT line
    // and measure reports the operation as failed.
    setProgramEnd([] { qFatal("The program ended."); });
    if (operation == QLatin1String("update")) {
        QString status;
        timer.start();
        const bool done = UpdateDatabaseNames(status);
        const double time = seconds(timer);
        if (!done)
            qFatal("The update failed.");
        return time;
    }
    if (operation == QLatin1String("export")) {
        const QString target = App::Path() + QStringLiteral("/export.txt");
        // The Save dialog is answered with the target, NUL-ended, and the first file type.
        desktop.fileDialog = [&target](OpenFileName& ofn, bool) {
            ofn.lpstrFile = target + QChar(0);
            ofn.nFilterIndex = 1;
            return true;
        };
        timer.start();
        ExportDatabaseToText(nullptr);
        const double time = seconds(timer);
        // Success is exactly one message box whose text starts with the export's confirmation; any
        // other count or text aborts.
        if (boxes.count() != 1 ||
            !boxes.at(0).prompt.startsWith(QStringLiteral("The following export file")))
            qFatal("The export failed.");
        return time;
    }

    frmDatabaseExplorer window;
    // The deferred tree load is stopped so it cannot run in the middle of a timed operation.
    window.TimerPopulateTree->stop();
    if (operation == QLatin1String("tree")) {
        timer.start();
        window.PopulateTree();
        return seconds(timer);
    }
    if (operation == QLatin1String("list")) {
        // The tree is loaded outside the timing; only ShowDocuments on the large folder is
        // measured.
        window.PopulateTree();
        NodeRecord folder;
        folder.Folder_Owner = kLargeFolder.at(0);
        folder.File_Cabinet = kLargeFolder.at(1);
        folder.Hanging_Folder = kLargeFolder.at(2);
        folder.File_Folder = kLargeFolder.at(3);
        folder.NodeLevel = NodeLevels::FileFolder;
        timer.start();
        window.ShowDocuments(folder);
        return seconds(timer);
    }
    if (operation == QLatin1String("add")) {
        clickNode(window, kLargeFolderKey);
        // When the handler opens its modal dialog, the script fills in a document name and saves,
        // with no user input.
        modal.script = [](QDialog& shown) {
            auto& dialog = dynamic_cast<frmAddDocument&>(shown);
            dialog.mDocument->setText(QStringLiteral("Letter 9999"));
            dialog.cmdSave_Click();
        };
        timer.start();
        window.mnuNewDocument->trigger();
        const double time = seconds(timer);
        // The large folder lists 5,000 documents, so 5,001 proves the new one was added and shown.
        if (window.ListView1->topLevelItemCount() != 5001)
            qFatal("The document was not added.");
        return time;
    }
    if (operation == QLatin1String("rename")) {
        clickNode(window, kLargeCabinetKey);
        // Rename opens an in-place label editor; the loop keeps the last visible line edit found
        // among the tree's children.
        window.mnuRename->trigger();
        QLineEdit* editor = nullptr;
        for (QLineEdit* found : window.tv1->findChildren<QLineEdit*>()) {
            if (!found->isHidden())
                editor = found;
        }
        if (!editor)
            qFatal("No label editor.");
        editor->setText(QStringLiteral("Archives"));
        const QString renamed =
            TreeNodeKey(NodeLevels::FileCabinet, {kLargeCabinet.at(0), QStringLiteral("Archives")});
        // The editor commits on Enter; the rename runs on the event loop's next turns.
        timer.start();
        QTest::keyClick(editor, Qt::Key_Return);
        // Spins the event loop until a node with the renamed key exists, then one more turn so the
        // work queued after it is counted.
        while (!window.nodeByKey(renamed))
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return seconds(timer);
    }
    if (operation == QLatin1String("delete")) {
        clickNode(window, kLargeFolderKey);
        window.ListView1->setFocus();
        // The list has the focus and its first item is selected, so Delete applies to one document
        // in the list rather than to the tree node; the confirmation box is answered Yes in
        // advance.
        window.ListView1->topLevelItem(0)->setSelected(true);
        boxes.answer(vbYes);
        timer.start();
        window.mnuDelete->trigger();
        const double time = seconds(timer);
        // 5,000 documents less the deleted one.
        if (window.ListView1->topLevelItemCount() != 4999)
            qFatal("The document was not deleted.");
        return time;
    }
    qFatal("Unknown operation.");
}

// ---- The driver ---------------------------------------------------------------------------

struct Measured {
    // -1 means no successful run, which figure() prints as "failed".
    double time = -1;
    qint64 baseKb = 0; // the process's resident size before the operation began
    qint64 peakKb = 0;
};

void copyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    // Copies only the folder's files, not its subfolders.
    for (const QString& name : QDir(from).entryList(QDir::Files))
        QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name);
}

// Runs an operation in a new process on a copy of the program folder, best time of runs.
Measured measure(const QString& operation, const QString& folder, int runs) {
    // Each run works on a new copy of the folder, so an edit made by one run never shows in the
    // next.
    Measured best;
    for (int run = 0; run < runs; ++run) {
        QTemporaryDir work;
        const QString copy = work.filePath(QStringLiteral("program"));
        copyFolder(folder, copy);
        QProcess child;
        child.setProcessChannelMode(QProcess::SeparateChannels);
        // The child is this same program with "--run <operation> <folder> <settings>", the form
        // main() checks for.
        child.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--run"), operation, copy, work.filePath(QStringLiteral("settings"))});
        child.waitForFinished(-1);
        const QStringList fields =
            QString::fromUtf8(child.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
        // The child's output must be exactly "RESULT <seconds> <base kB> <peak kB>"; anything
        // else, or a non-zero exit code, makes the whole measurement fail with an empty Measured.
        if (child.exitCode() != 0 || fields.size() != 4 ||
            fields.at(0) != QLatin1String("RESULT")) {
            QTextStream(stderr) << operation << " failed: " << child.readAllStandardError() << "\n";
            return {};
        }
        const double time = fields.at(1).toDouble();
        // The time kept is the smallest of the runs, while the base and peak sizes are the largest
        // seen, so memory is never understated.
        if (best.time < 0 || time < best.time)
            best.time = time;
        best.baseKb = std::max(best.baseKb, fields.at(2).toLongLong());
        best.peakKb = std::max(best.peakKb, fields.at(3).toLongLong());
    }
    return best;
}

// The sqlite3 command-line tool running a script on a copy of the data file, best of runs.
double sqliteTool(const QString& dataFile, const QString& script, int runs,
                  const QStringList& options = {}) {
    // Every run starts from a new copy of the data file, so a write such as kRewriteAll always
    // begins from the same state.
    double best = -1;
    for (int run = 0; run < runs; ++run) {
        QTemporaryDir work;
        const QString copy = work.filePath(QStringLiteral("copy.mdb"));
        QFile::copy(dataFile, copy);
        QProcess tool;
        // Query results go to a file so their printing takes no terminal time; the time includes
        // starting the tool.
        tool.setStandardOutputFile(work.filePath(QStringLiteral("out.txt")));
        QElapsedTimer timer;
        timer.start();
        tool.start(QStringLiteral("sqlite3"),
                   QStringList{QStringLiteral("-batch")} + options + QStringList{copy});
        // The script is fed on standard input and the channel closed, which ends the tool's batch
        // run.
        tool.write(script.toUtf8());
        tool.closeWriteChannel();
        tool.waitForFinished(-1);
        const double time = seconds(timer);
        // One failing run makes the whole result -1.
        if (tool.exitCode() != 0)
            return -1;
        if (best < 0 || time < best)
            best = time;
    }
    return best;
}

// The tree load's former queries: the owners, then the children of every parent.
QString perParentQueries(const QString& dataFile) {
    QString script;
    QTextStream out(&script);
    Connection db(dataFile, true);
    // Single quotes are doubled for SQL literals: O'Hara becomes 'O''Hara'.
    const auto quoted = [](const QVariant& value) {
        return "'" + value.toString().replace("'", "''") + "'";
    };
    out << "SELECT DISTINCT Folder_Owner FROM records ORDER BY Folder_Owner;\n";
    const QString children =
        QStringLiteral("SELECT DISTINCT %1 FROM records WHERE %2 ORDER BY %1;\n");
    const QStringList columns{"Folder_Owner", "File_Cabinet", "Hanging_Folder", "File_Folder"};
    // Reads every distinct owner, cabinet and hanging-folder path in one query, and builds from it
    // the script that asks for the children of each parent with a query of its own.
    const ResultRows paths = db.query(
        QStringLiteral("SELECT DISTINCT Folder_Owner, File_Cabinet, Hanging_Folder FROM records "
                       "WHERE Folder_Owner IS NOT NULL ORDER BY 1, 2, 3"));
    QSet<QString> asked;
    for (const QVariantList& path : paths.rows) {
        QStringList condition;
        // Descends a path's three levels until a null column; at each depth the conditions so far
        // ask for the next column's distinct values.
        for (int depth = 0; depth < 3 && !path.at(depth).isNull(); ++depth) {
            condition.append(columns.at(depth) + " = " + quoted(path.at(depth)));
            const QString query = children.arg(columns.at(depth + 1), condition.join(" AND "));
            // Paths share prefixes, so each query is written once: after (Owner 01, Archive,
            // Boxes), the path (Owner 01, Archive, Other) adds only the query for the children of
            // Other.
            if (!asked.contains(query)) {
                asked.insert(query);
                out << query;
            }
        }
    }
    return script;
}

// Each reference script ends with ";\n" because it is fed to the tool as a script;
// benchmarkCatalogue removes those two characters to use kPaths as a subquery.
const QString kPaths = QStringLiteral(
    "SELECT DISTINCT Folder_Owner, File_Cabinet, Hanging_Folder, File_Folder FROM records "
    "ORDER BY Folder_Owner, File_Cabinet, Hanging_Folder, File_Folder;\n");
// The folder is written out literally; it must name the same folder the list operation shows for
// the ratio to compare like with like.
const QString kList = QStringLiteral(
    "SELECT * FROM records WHERE Folder_Owner = 'Owner 01' AND File_Cabinet = 'Archive' AND "
    "Hanging_Folder = 'Boxes' AND File_Folder = 'Everything' AND Document IS NOT NULL "
    "ORDER BY Folder_Owner, File_Cabinet, Hanging_Folder, File_Folder, Document;\n");
// CR LF is replaced first so it becomes a single tab: "a\r\nb" gives "a\tb", where replacing CR
// and LF one at a time would give two tabs.
const QString kExportRows = QStringLiteral(
    "SELECT Folder_Owner, File_Cabinet, Hanging_Folder, File_Folder, Document, Active_Document, "
    "Document_Date, replace(replace(replace(Comments, char(13, 10), char(9)), char(10), "
    "char(9)), char(13), char(9)) FROM records WHERE Folder_Owner IS NOT NULL ORDER BY "
    "Folder_Owner, File_Cabinet, Hanging_Folder, File_Folder, Document;\n");
// Setting every column to itself rewrites each row once inside one transaction.
const QString kRewriteAll = QStringLiteral(
    "BEGIN; UPDATE records SET Folder_Owner = Folder_Owner, File_Cabinet = File_Cabinet, "
    "Hanging_Folder = Hanging_Folder, File_Folder = File_Folder, Document = Document, "
    "Comments = Comments; COMMIT;\n");

// Three decimals, or "failed" for a negative time.
QString figure(double value) {
    return value < 0 ? QStringLiteral("failed") : QString::number(value, 'f', 3);
}

// "-" when the operation failed or there is no positive reference; 0.300 against 0.120 gives
// "2.50x".
QString ratio(double a, double b) {
    return a < 0 || b <= 0 ? QStringLiteral("-") : QString::number(a / b, 'f', 2) + "x";
}

// Kilobytes to megabytes with one decimal: 2048 gives "2.0".
QString megabytes(qint64 kb) {
    return QString::number(kb / 1024.0, 'f', 1);
}

// A program folder with a catalogue of the given number of owners; returns its rows.
int prepareFolder(const QString& folder, int owners) {
    QDir().mkpath(folder);
    // Stages the program folder from the configuration template given at build time, then fills
    // its data file with the catalogue.
    DataFiles::StageProgramFolder(folder, QStringLiteral(TESSALEAF_CONFIG_TEMPLATE));
    return WriteLargeCatalogue(DataFileIn(folder), owners);
}

void benchmarkCatalogue(int owners, int runs, QTextStream& out) {
    QTemporaryDir base;
    const QString folder = base.filePath(QStringLiteral("program"));
    const int rows = prepareFolder(folder, owners);
    const QString dataFile = DataFileIn(folder);
    // The number of distinct four-level paths, counted by running kPaths as a subquery.
    const int nodes = [&] {
        Connection db(dataFile, true);
        return db
            .query(QStringLiteral("SELECT count(*) FROM (") + kPaths.chopped(2) +
                   QStringLiteral(")"))
            .rows.first()
            .first()
            .toInt();
    }();
    out << "\ncatalogue: " << rows << " rows, " << QFileInfo(dataFile).size() / (1024 * 1024)
        << " MB, " << nodes << " distinct paths; nproc " << QThread::idealThreadCount()
        << "; best of " << runs << " run(s), each operation in a process of its own\n";
    // A negative field width pads on the right, so the operation names are left-aligned.
    out << QStringLiteral("  %1 %2 %3 %4 %5  %6\n")
               .arg("operation", -34)
               .arg("time s", 8)
               .arg("sqlite3 s", 10)
               .arg("ratio", 7)
               .arg("peak MB", 8)
               .arg("(MB before it)");
    const auto row = [&](const QString& name, const Measured& m, double reference) {
        out << QStringLiteral("  %1 %2 %3 %4 %5  (%6)\n")
                   .arg(name, -34)
                   .arg(figure(m.time), 8)
                   .arg(reference < 0 ? QStringLiteral("-") : figure(reference), 10)
                   .arg(ratio(m.time, reference), 7)
                   .arg(megabytes(m.peakKb), 8)
                   .arg(megabytes(m.baseKb));
        // Each row is flushed as soon as it is measured.
        out.flush();
    };
    // The sqlite3 references run on ReferenceCopy's file, not on the data file itself.
    const QString referenceFile =
        ReferenceCopy(dataFile, base.filePath(QStringLiteral("reference.db")));
    const double paths = sqliteTool(referenceFile, kPaths, runs);
    row(QStringLiteral("tree load (one scan)"), measure(QStringLiteral("tree"), folder, runs),
        paths);
    out << "    the former per-parent queries in sqlite3: "
        << figure(sqliteTool(referenceFile, perParentQueries(dataFile), runs)) << " s\n";
    row(QStringLiteral("5,000-document list"), measure(QStringLiteral("list"), folder, runs),
        sqliteTool(referenceFile, kList, runs));
    // The edits have no sqlite3 reference; -1 prints "-" for it and for the ratio.
    row(QStringLiteral("add a document"), measure(QStringLiteral("add"), folder, runs), -1);
    row(QStringLiteral("rename a 10,000-row cabinet"),
        measure(QStringLiteral("rename"), folder, runs), -1);
    row(QStringLiteral("delete a document"), measure(QStringLiteral("delete"), folder, runs), -1);
    row(QStringLiteral("update of stored names"), measure(QStringLiteral("update"), folder, runs),
        sqliteTool(referenceFile, kRewriteAll, runs));
    row(QStringLiteral("export to text"), measure(QStringLiteral("export"), folder, runs),
        sqliteTool(referenceFile, kExportRows, runs,
                   {QStringLiteral("-noheader"), QStringLiteral("-separator"), QStringLiteral("^"),
                    QStringLiteral("-newline"), QStringLiteral("\r\n")}));
    out << "  the edits run through the main window's handlers, each with the refresh of the tree "
           "and the list that follows it\n";
    out << "  reference for the tree: the one SELECT DISTINCT of the four path columns; for the "
           "update: one UPDATE of the six columns in a transaction; for the export: the same "
           "rows, line breaks flattened\n";
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // A child run: program, "--run", operation, folder and settings folder, the five arguments
    // measure passes.
    if (arguments.size() == 5 && arguments.at(1) == QLatin1String("--run")) {
        useProgramFolder(arguments.at(3), arguments.at(4));
        // The resident size before the operation; the peak is reset next so VmHWM afterwards
        // reflects the operation and not the start-up.
        const qint64 base = ProcessStatusKb("VmRSS");
        ResetPeakResident();
        const double time = runOperation(arguments.at(2));
        QTextStream(stdout) << "RESULT " << time << ' ' << base << ' ' << ProcessStatusKb("VmHWM")
                            << '\n';
        // The flag is cleared before the child returns.
        gProgramRunning = false;
        return 0;
    }
    // A folder to run single operations on by hand: --prepare <folder> <owners>.
    if (arguments.size() == 4 && arguments.at(1) == QLatin1String("--prepare"))
        return prepareFolder(arguments.at(2), arguments.at(3).toInt()) > 0 ? 0 : 1;
    QTextStream out(stdout);
    out << "bench_operations: times in seconds, peak resident size of the operation's process\n";
    // The benchmark catalogue, and one of about a million rows for the memory figures.
    benchmarkCatalogue(20, 5, out);
    // Runs with 90 owners once only.
    benchmarkCatalogue(90, 1, out);
    return 0;
}
