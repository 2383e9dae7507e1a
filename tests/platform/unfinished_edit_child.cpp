// An edit of the catalogue in a process of its own, run as another user by the test:
//   unfinished_edit_child --cut-off DATA_FILE
//     adds many rows in one transaction through the program's connection, with a cache so
//     small that SQLite writes changed pages into the data file before the commit, writes
//     "cut off" and ends at once, without the commit, as a killed program does;
//   unfinished_edit_child --read-and-write DATA_FILE
//     opens the data file through the program's connection, writes the stored path of each row
//     on a line of its own, adds the owner "Written after" and writes "written", or the
//     engine's description of what failed.
#include "platform/app/runtime_error.h"
#include "platform/engine/connection.h"

#include <QCoreApplication>
#include <cstdio>
#include <unistd.h>

namespace {

void say(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
    std::fflush(stdout);
}

int cutOff(const QString& dataFile) {
    Connection db(dataFile, false);
    db.execute(QStringLiteral("PRAGMA cache_size = 2"));
    db.begin();
    db.execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999) INSERT "
        "INTO records (Folder_Owner, Comments) SELECT 'Added ' || i, printf('%0200d', i) FROM n"));
    say(QStringLiteral("cut off"));
    ::_exit(0);
}

int readAndWrite(const QString& dataFile) {
    Connection db(dataFile, false);
    QStringList lines;
    for (const QVariantList& row :
         db.query(QStringLiteral("SELECT Folder_Owner || '/' || ifnull(File_Cabinet, '') FROM "
                                 "records ORDER BY Counter"))
             .rows)
        lines.append(row.first().toString());
    db.begin();
    db.execute(QStringLiteral("INSERT INTO records (Folder_Owner) VALUES ('Written after')"));
    db.commit();
    lines.append(QStringLiteral("written"));
    say(lines.join(QLatin1Char('\n')));
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
        return 2;
    try {
        if (args.at(1) == QLatin1String("--cut-off"))
            return cutOff(args.at(2));
        if (args.at(1) == QLatin1String("--read-and-write"))
            return readAndWrite(args.at(2));
    } catch (const RuntimeError& error) {
        say(error.description);
        return 1;
    }
    return 2;
}
