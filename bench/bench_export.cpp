// Times the export of a large catalogue to text beside the sqlite3 command-line tool writing
// the same rows with "^" separators, in the same run, and prints both times and their ratio.
#include "bench/catalogue.h"
#include "maintenance/export_text.h"
#include "support/fake_desktop.h"
#include "support/program_folder.h"
#include "support/scripted_messages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

namespace {

constexpr int kRuns = 3;

const QString kOrder =
    QStringLiteral(" FROM records WHERE Folder_Owner IS NOT NULL "
                   "ORDER BY Folder_Owner, File_Cabinet, Hanging_Folder, File_Folder, Document");
const QString kNames = QStringLiteral("SELECT Folder_Owner, File_Cabinet, Hanging_Folder, "
                                      "File_Folder, Document, Active_Document, Document_Date, ");
// The same rows as the export writes them: the line breaks of the comments made tabs.
const QString kSameRows = kNames +
                          QStringLiteral("replace(replace(replace(Comments, char(13, 10), "
                                         "char(9)), char(10), char(9)), char(13), char(9))") +
                          kOrder;
// The rows as they are stored, for comparison.
const QString kStoredRows = kNames + QStringLiteral("Comments") + kOrder;

qint64 lineCount(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.readAll().count('\n');
}

// One export through the program, the Save dialog answered with target. -1 when it failed.
qint64 timeExport(const QString& target) {
    FakeDesktop desktop;
    desktop.fileDialog = [&target](OpenFileName& ofn, bool) {
        ofn.lpstrFile = target + QChar(0);
        ofn.nFilterIndex = 1;
        return true;
    };
    ScriptedMessages boxes;
    QElapsedTimer clock;
    clock.start();
    ExportDatabaseToText(nullptr);
    const qint64 elapsed = clock.elapsed();
    const bool created =
        boxes.count() == 1 &&
        boxes.at(0).prompt.startsWith(QStringLiteral("The following export file is created"));
    return created ? elapsed : -1;
}

// One query written by the command-line tool with "^" separators and CR LF. -1 when it failed.
qint64 timeCommandLineTool(const QString& dataFile, const QString& query, const QString& target) {
    QProcess tool;
    tool.setStandardOutputFile(target);
    QElapsedTimer clock;
    clock.start();
    tool.start(QStringLiteral("sqlite3"),
               {QStringLiteral("-batch"), QStringLiteral("-noheader"), QStringLiteral("-separator"),
                QStringLiteral("^"), QStringLiteral("-newline"), QStringLiteral("\r\n"), dataFile,
                query});
    if (!tool.waitForFinished(-1) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0)
        return -1;
    return clock.elapsed();
}

// The better of two times, a failed one (-1) counting as none.
qint64 best(qint64 sofar, qint64 time) {
    return sofar < 0 ? time : std::min(sofar, time);
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTextStream out(stdout);

    ProgramFolder folder;
    const int rows = WriteLargeCatalogue(folder.dataFile());
    QTemporaryDir output;
    const QString exported = output.filePath(QStringLiteral("export.txt"));
    const QString sameRows = output.filePath(QStringLiteral("sqlite3.txt"));
    const QString storedRows = output.filePath(QStringLiteral("sqlite3-stored.txt"));

    qint64 program = -1;
    qint64 tool = -1;
    qint64 toolStored = -1;
    for (int run = 0; run < kRuns; ++run) {
        const qint64 times[] = {timeExport(exported),
                                timeCommandLineTool(folder.dataFile(), kSameRows, sameRows),
                                timeCommandLineTool(folder.dataFile(), kStoredRows, storedRows)};
        if (std::any_of(std::begin(times), std::end(times), [](qint64 t) { return t < 0; })) {
            out << "bench_export: the export or the sqlite3 command-line tool failed\n";
            return 1;
        }
        program = best(program, times[0]);
        tool = best(tool, times[1]);
        toolStored = best(toolStored, times[2]);
    }

    const auto ratio = [](qint64 a, qint64 b) {
        return QString::number(double(a) / double(std::max<qint64>(b, 1)), 'f', 2);
    };
    out << "bench_export: " << rows << " rows in the catalogue; " << lineCount(exported)
        << " lines exported, " << lineCount(sameRows) << " lines from sqlite3; best of " << kRuns
        << " runs\n";
    out << "  ExportDatabaseToText:                          " << program << " ms\n";
    out << "  sqlite3, the same rows (line breaks flattened): " << tool << " ms\n";
    out << "  ratio: " << ratio(program, tool) << " (target: within 2)\n";
    out << "  sqlite3, the rows as stored (for comparison):   " << toolStored << " ms, ratio "
        << ratio(program, toolStored) << "\n";
    return 0;
}
