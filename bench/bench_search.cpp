// Times the search window's Find on the large catalogue (a document name pattern, a pattern on
// the comments, and the pattern "*" that lists every document) beside the sqlite3
// command-line tool running the same queries, in the same run, and prints the peak memory.
#include "bench/catalogue.h"
#include "bench/process_memory.h"
#include "search/frmFind.h"
#include "search/result_list_model.h"
#include "support/program_folder.h"
#include "support/scripted_messages.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTextStream>
#include <algorithm>

namespace {

constexpr int kRuns = 3;

struct Search {
    const char* name;
    int kind; // position in the kind list
    QString text;
    QString sameQuery; // the query for the command-line tool, with its own Like
};

const QString kDocumentColumns =
    QStringLiteral("SELECT Document, Active_Document, Document_Date, Comments, File_Folder, "
                   "Hanging_Folder, File_Cabinet, Folder_Owner FROM records WHERE ");

// One Find through the window; the number of rows listed, or -1 after a message box.
int find(frmFind& window, const Search& search, qint64& elapsed) {
    ScriptedMessages boxes;
    window.cmbFolderType->setCurrentIndex(search.kind);
    window.cmbFolderType_Click();
    window.mlocate->setText(search.text);
    QElapsedTimer clock;
    clock.start();
    window.cmdRun_Click();
    elapsed = clock.elapsed();
    return boxes.count() == 0 ? window.results()->rowCount() : -1;
}

// The query in the command-line tool, its rows written to a pipe and dropped; -1 on failure.
qint64 timeCommandLineTool(const QString& dataFile, const QString& query, int& rows) {
    QProcess tool;
    QElapsedTimer clock;
    clock.start();
    tool.start(QStringLiteral("sqlite3"),
               {QStringLiteral("-batch"), QStringLiteral("-noheader"), QStringLiteral("-newline"),
                QStringLiteral("\x1e"), dataFile, query});
    QByteArray output;
    while (tool.state() != QProcess::NotRunning || tool.bytesAvailable() > 0) {
        tool.waitForReadyRead(100);
        output += tool.readAllStandardOutput();
    }
    const qint64 elapsed = clock.elapsed();
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return -1;
    rows = static_cast<int>(output.count('\x1e'));
    return elapsed;
}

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
    const int catalogueRows = WriteLargeCatalogue(folder.dataFile());
    const QString referenceFile =
        ReferenceCopy(folder.dataFile(), folder.path() + QStringLiteral("/reference.db"));
    frmFind window;
    const double loaded = ProcessStatusKb("VmHWM") / 1024.0;

    const Search searches[] = {
        {"Document, pattern \"Letter 1\"", 0, QStringLiteral("Letter 1"),
         kDocumentColumns + QStringLiteral("Document LIKE 'Letter 1%'")},
        {"Comments in Documents, pattern \"*line 3\"", 4, QStringLiteral("*line 3"),
         kDocumentColumns + QStringLiteral("Comments LIKE '%line 3%'")},
        {"Document, pattern \"*\" (every document)", 0, QStringLiteral("*"),
         kDocumentColumns + QStringLiteral("Document LIKE '%'")},
    };
    out << "bench_search: " << catalogueRows << " rows in the catalogue; best of " << kRuns
        << " runs\n";
    for (const Search& search : searches) {
        qint64 program = -1;
        qint64 tool = -1;
        int listed = 0;
        int toolRows = 0;
        for (int run = 0; run < kRuns; ++run) {
            qint64 elapsed = 0;
            listed = find(window, search, elapsed);
            const qint64 toolTime = timeCommandLineTool(referenceFile, search.sameQuery, toolRows);
            if (listed < 0 || toolTime < 0) {
                out << "bench_search: the search or the sqlite3 command-line tool failed\n";
                return 1;
            }
            program = best(program, elapsed);
            tool = best(tool, toolTime);
        }
        out << "  " << search.name << ": " << listed << " rows listed in " << program
            << " ms; sqlite3: " << toolRows << " rows in " << tool << " ms; ratio "
            << QString::number(double(program) / double(std::max<qint64>(tool, 1)), 'f', 2) << "\n";
    }
    out << "  peak resident size: " << QString::number(ProcessStatusKb("VmHWM") / 1024.0, 'f', 1)
        << " MB (after the window's load: " << QString::number(loaded, 'f', 1) << " MB)\n";
    return 0;
}
