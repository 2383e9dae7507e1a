// compact_repair_child PROGRAM_FOLDER compact|repair: compacts, or repairs and compacts, the
// program folder's data file as the Tools menu does, so that a test can make a system call
// fail or kill the process at a chosen step. Prints the message; exits 0 on success.
#include "maintenance/compact_repair.h"
#include "platform/app/app.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
        return 2;
    App::setPath(args.at(1));
    QString message;
    const bool done = args.at(2) == QLatin1String("compact")
                          ? CompactDatabaseFile(QStringLiteral("Zivazuzazo"), message)
                          : RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), message);
    std::fputs(message.toUtf8().constData(), stdout);
    return done ? 0 : 1;
}
