// A backup in a process of its own, so that a test can kill it or fail its system calls at a
// chosen step:
//   backup_child PROGRAM_FOLDER TARGET_FOLDER [LAST_ACCESS]
//     makes one backup of the program folder's data files into the target folder, as
//     Tools > Database Maintenance > Backup Database does, the data file last read at
//     LAST_ACCESS (ISO 8601, universal time) when given, and writes the box it shows;
//   backup_child --copy SOURCE DESTINATION
//     makes the copy of a data file that the start-up takes before an update, and writes
//     "copied" or "failed".
#include "maintenance/backup.h"
#include "platform/app/app.h"
#include "platform/engine/dbengine.h"
#include "support/fake_desktop.h"
#include "support/file_times.h"
#include "support/scripted_messages.h"

#include <QApplication>
#include <cstdio>

namespace {

void say(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("--copy")) {
        RuntimeError failure(0, QString());
        const bool copied = CopyDatabaseFile(args.at(2), args.at(3), failure);
        say(copied ? QStringLiteral("copied") : QStringLiteral("failed"));
        return 0;
    }
    if (args.size() != 3 && args.size() != 4)
        return 2;
    App::setPath(args.at(1));
    DBEngine().SystemDB = args.at(1) + QStringLiteral("/Zivazuzazo.mdw");
    DBEngine().DefaultUser = App::Config(QStringLiteral("Workgroup/UserName"));
    DBEngine().DefaultPassword = App::Config(QStringLiteral("Workgroup/Password"));
    FakeDesktop desktop;
    desktop.folderChoice = args.at(2);
    if (args.size() == 4) {
        const FILETIME stamp = FileTimeOf(QDateTime::fromString(args.at(3), Qt::ISODate));
        desktop.times.insert(args.at(1) + QStringLiteral("/Zivazuzazo.mdb"), {stamp, stamp, stamp});
    }
    ScriptedMessages boxes;
    BackupDatabaseFiles(QStringLiteral("zivazuzazo"), QStringLiteral("zivazuzazo"), nullptr);
    if (boxes.count() != 1)
        return 1;
    say(boxes.at(0).prompt);
    return 0;
}
