// backup_child PROGRAM_FOLDER TARGET_FOLDER: makes one backup of the program folder's data
// files into the target folder, as Tools > Database Maintenance > Backup Database does, so
// that a test can kill the process at a chosen step.
#include "maintenance/backup.h"
#include "platform/app/app.h"
#include "platform/engine/dbengine.h"
#include "support/fake_desktop.h"
#include "support/scripted_messages.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 3)
        return 2;
    App::setPath(args.at(1));
    DBEngine().SystemDB = args.at(1) + QStringLiteral("/Zivazuzazo.mdw");
    DBEngine().DefaultUser = App::Config(QStringLiteral("Workgroup/UserName"));
    DBEngine().DefaultPassword = App::Config(QStringLiteral("Workgroup/Password"));
    FakeDesktop desktop;
    desktop.folderChoice = args.at(2);
    ScriptedMessages boxes;
    BackupDatabaseFiles(QStringLiteral("zivazuzazo"), QStringLiteral("zivazuzazo"), nullptr);
    return boxes.count() == 1 ? 0 : 1;
}
