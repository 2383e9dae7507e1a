#include "placeholder_main_window.h"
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
    // Until the explorer issue lands, the splash screen opens this stand-in.
    setMainWindowOpener(&PlaceholderMainWindow::run);
    Main();
    if (ProgramHasEnded())
        return 0;
    QApplication::exec();
    return 0;
}
