/*
 * Starts the Qt application, installs the window icon, the desktop and help services and an opener
 * that shows a self-deleting frmDatabaseExplorer, then runs Main() and enters the event loop only
 * if that start-up has not already ended the program.
 */
#include "explorer/frmDatabaseExplorer.h"
#include "platform/desktop/desktop.h"
#include "platform/help/help.h"
#include "shell/artwork.h"
#include "shell/start_end.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setWindowIcon(ProgramIcon());
    setDesktopServices(&LinuxDesktop());
    setHelpService(&HelpViewerService());
    setMainWindowOpener([] {
        auto* explorer = new frmDatabaseExplorer;
        explorer->setAttribute(Qt::WA_DeleteOnClose);
        explorer->show();
    });
    Main();
    if (ProgramHasEnded())
        return 0;
    QApplication::exec();
    return 0;
}
