// cdialog_save_child FILE TEXT: saves the text into the file chosen in the Save dialog, as a
// caller of CDialog's ShowSave with a text does, so that a test can make the system's calls fail
// in a process of its own. Exits 0 when the file was written and 1 when the save failed.
#include "platform/app/runtime_error.h"
#include "shell/cdialog.h"
#include "support/fake_desktop.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
        return 2;
    const QString file = args.at(1);
    FakeDesktop desktop;
    desktop.fileDialog = [file](OpenFileName& ofn, bool) {
        ofn.lpstrFile = file + QChar(0);
        ofn.nFilterIndex = 1;
        return true;
    };
    QString text = args.at(2);
    CDialog dialog;
    try {
        return dialog.ShowSave(&text) ? 0 : 3;
    } catch (const RuntimeError&) {
        return 1;
    }
}
