// Times the explorer's tree load and the list of the 5,000-document folder on the large
// catalogue, beside the sqlite3 command-line tool running the same queries, and prints both.
#include "bench/catalogue.h"
#include "explorer/frmDatabaseExplorer.h"
#include "platform/app/app.h"
#include "platform/engine/connection.h"
#include "platform/engine/dbengine.h"
#include "platform/registry/registry.h"
#include "record_store/database_access.h"
#include "shell/settings.h"
#include "shell/start_end.h"
#include "tools/make_data_files/data_files.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Seconds with a fraction: 1,500,000,000 ns gives 1.5.
double seconds(const QElapsedTimer& timer) {
    return timer.nsecsElapsed() / 1e9;
}

// The tree load's queries as one script: the owners, then the children of every parent.
QString treeQueries(const QString& dataFile) {
    // The script holds literal values rather than placeholders, because the command-line tool is
    // given plain SQL text on its standard input.
    QString script;
    QTextStream out(&script);
    // The data file is queried here only to learn which parents exist. Building the script is not
    // part of any timed span.
    Connection db(dataFile, true);
    out << "SELECT DISTINCT Folder_Owner FROM records ORDER BY Folder_Owner;\n";
    // Quotes a value for SQL and doubles any quote inside it, so O'Brien becomes 'O''Brien' and
    // stays one string.
    const auto quoted = [](const QVariant& value) {
        return "'" + value.toString().replace("'", "''") + "'";
    };
    // The parent queries drop NULL names, because a row for a higher level leaves the lower
    // columns NULL. Each remaining parent gets one statement listing its children.
    for (const QVariantList& owner :
         db.query(QStringLiteral(
                      "SELECT DISTINCT Folder_Owner FROM records WHERE Folder_Owner IS NOT NULL"))
             .rows) {
        out << "SELECT DISTINCT File_Cabinet FROM records WHERE Folder_Owner = " << quoted(owner[0])
            << " ORDER BY File_Cabinet;\n";
        for (const QVariantList& cabinet :
             db.query(QStringLiteral(
                          "SELECT DISTINCT File_Cabinet FROM records WHERE Folder_Owner = ? AND "
                          "File_Cabinet IS NOT NULL"),
                      {owner[0]})
                 .rows) {
            out << "SELECT DISTINCT Hanging_Folder FROM records WHERE Folder_Owner = "
                << quoted(owner[0]) << " AND File_Cabinet = " << quoted(cabinet[0])
                << " ORDER BY Hanging_Folder;\n";
            // The nesting stops at hanging folders. Their file folders are listed but not
            // descended into, so the script never lists documents.
            for (const QVariantList& hanging :
                 db.query(
                       QStringLiteral(
                           "SELECT DISTINCT Hanging_Folder FROM records WHERE Folder_Owner = ? AND "
                           "File_Cabinet = ? AND Hanging_Folder IS NOT NULL"),
                       {owner[0], cabinet[0]})
                     .rows)
                out << "SELECT DISTINCT File_Folder FROM records WHERE Folder_Owner = "
                    << quoted(owner[0]) << " AND File_Cabinet = " << quoted(cabinet[0])
                    << " AND Hanging_Folder = " << quoted(hanging[0]) << " ORDER BY File_Folder;\n";
        }
    }
    return script;
}

// Times the whole tool process from start to exit, its start-up included.
double runSqlite(const QString& dataFile, const QString& script) {
    QProcess sqlite;
    QElapsedTimer timer;
    timer.start();
    // The script goes in on standard input. Closing the write channel ends that input so the tool
    // can finish, and waitForFinished(-1) waits with no time limit.
    sqlite.start(QStringLiteral("sqlite3"), {dataFile});
    sqlite.write(script.toUtf8());
    sqlite.closeWriteChannel();
    sqlite.waitForFinished(-1);
    return seconds(timer);
}

} // namespace

int main(int argc, char* argv[]) {
    // The offscreen platform is always set here, whatever the caller chose.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir folder;
    QTemporaryDir settings;
    // The settings folder and program folder are temporary directories. They are removed when main
    // returns, so each run starts from fresh settings.
    Registry::setFolder(settings.path());
    DataFiles::StageProgramFolder(folder.path(), QStringLiteral(TESSALEAF_CONFIG_TEMPLATE));
    App::setPath(folder.path());
    // The catalogue is written into the data file of the program folder staged just above.
    const int rows = WriteLargeCatalogue(DataFilePath());
    SetRegString(ProgramKey(), QStringLiteral("UpdateDb"), QStringLiteral("2"));
    SetRegString(ProgramKey(), QStringLiteral("ShowRateThisProduct"), QStringLiteral("True"));
    gProgramRunning = true;

    frmDatabaseExplorer window;
    // Only the loads measured below run: the deferred start-up would load the tree once more.
    window.TimerPopulateTree->stop();
    // Opening the database once here keeps the account check out of the timed tree load. The
    // returned database is not kept.
    DBEngine().OpenDatabase(DataFilePath(), false, true, ConnectText()); // checks the account once
    QElapsedTimer timer;
    timer.start();
    window.PopulateTree();
    const double tree = seconds(timer);
    // The node names all four levels of the large folder and is marked as a file folder, so
    // ShowDocuments lists its 5,000 documents.
    NodeRecord large;
    large.Folder_Owner = kLargeFolder.at(0);
    large.File_Cabinet = kLargeFolder.at(1);
    large.Hanging_Folder = kLargeFolder.at(2);
    large.File_Folder = kLargeFolder.at(3);
    large.NodeLevel = NodeLevels::FileFolder;
    timer.restart();
    window.ShowDocuments(large);
    const double list = seconds(timer);

    // The argument is evaluated before runSqlite starts its timer, so building the script is not
    // part of the tool's time.
    const double sqliteTree = runSqlite(DataFilePath(), treeQueries(DataFilePath()));
    // The literal names are those of kLargeFolder, written out in full.
    const double sqliteList = runSqlite(
        DataFilePath(),
        QStringLiteral("SELECT * FROM records WHERE Folder_Owner = 'Owner 01' AND File_Cabinet = "
                       "'Archive' AND Hanging_Folder = 'Boxes' AND File_Folder = 'Everything' AND "
                       "Document IS NOT NULL ORDER BY Folder_Owner, File_Cabinet, Hanging_Folder, "
                       "File_Folder, Document;\n"));
    QTextStream out(stdout);
    out << "catalogue rows: " << rows
        << ", tree nodes: " << window.tv1->topLevelItem(0)->childCount() << " owners\n";
    // The ratio is the program's time over the tool's: 0.450 s against 0.150 s prints 3.00.
    out << QStringLiteral("tree load:   %1 s   sqlite3: %2 s   ratio %3\n")
               .arg(tree, 0, 'f', 3)
               .arg(sqliteTree, 0, 'f', 3)
               .arg(tree / sqliteTree, 0, 'f', 2);
    out << QStringLiteral("5,000-document list:   %1 s   sqlite3: %2 s   ratio %3\n")
               .arg(list, 0, 'f', 3)
               .arg(sqliteList, 0, 'f', 3)
               .arg(list / sqliteList, 0, 'f', 2);
    // Cleared again before the window is destroyed on return.
    gProgramRunning = false;
    return 0;
}
