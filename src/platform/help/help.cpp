/*
 * Keeps the installed help viewer and the help file name as function-local statics; a viewer that
 * shows nothing is in place until setHelpService replaces it. WinHelp forwards each call to the
 * installed service, and SetHelpContextID binds F1 in a window to a HELP_CONTEXT call.
 */
#include "platform/help/help.h"

#include <QShortcut>
#include <QWidget>

namespace {

class NoHelp : public HelpService {
public:
    bool winHelp(QWidget*, const QString&, unsigned, const QVariant&) override { return false; }
};

// Returns a reference to the pointer so that setHelpService can replace it.
HelpService*& installed() {
    static NoHelp none;
    static HelpService* service = &none;
    return service;
}

QString& helpFile() {
    static QString file;
    return file;
}

} // namespace

void setHelpService(HelpService* service) {
    installed() = service;
}

HelpService& helpService() {
    return *installed();
}

bool WinHelp(QWidget* owner, const QString& file, unsigned command, const QVariant& data) {
    return installed()->winHelp(owner, file, command, data);
}

QString ApplicationHelpFile() {
    return helpFile();
}

void setApplicationHelpFile(const QString& file) {
    helpFile() = file;
}

void SetHelpContextID(QWidget* window, int context) {
    window->setProperty("HelpContextID", context);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
    f1->setContext(Qt::WindowShortcut);
    // The context is read from the window property when F1 is pressed, so it uses the value set
    // most recently.
    QObject::connect(f1, &QShortcut::activated, window, [window] {
        WinHelp(window, ApplicationHelpFile(), HELP_CONTEXT, window->property("HelpContextID"));
    });
}
