// The Help menu: the help files, the maker's web pages, the support mail and the About window.
#include "explorer/frmDatabaseExplorer.h"
#include "platform/app/app.h"
#include "platform/desktop/desktop.h"
#include "platform/help/help.h"
#include "platform/ui/modal.h"
#include "platform/ui/pointer.h"
#include "shell/frmAbout.h"
#include "shell/version.h"

#include <QLabel>

namespace {

// Help and web requests report nothing: a missing file or browser leaves the window as it was.
template <typename Request> void quietly(Request request) {
    try {
        request();
    } catch (...) {
    }
}

// The address comes from the configuration value named by the setting; the hourglass from the
// scope stays up until the function returns, whether the request succeeds or throws.
void openWebPage(QWidget* window, const QString& setting) {
    const PointerScope wait(window, vbHourglass);
    quietly([&] { Desktop().openWebPage(App::Config(setting)); });
}

} // namespace

void frmDatabaseExplorer::mnuContents_Click() {
    // The three help entries open the same application help file and differ only in the command
    // passed: finder, partial-key search, or help on help, each with data 0.
    quietly([this] { WinHelp(this, ApplicationHelpFile(), HELP_FINDER, 0); });
}

void frmDatabaseExplorer::mnuSearch_Click() {
    quietly([this] { WinHelp(this, ApplicationHelpFile(), HELP_PARTIALKEY, 0); });
}

void frmDatabaseExplorer::mnuHowToUseHelp_Click() {
    quietly([this] { WinHelp(this, ApplicationHelpFile(), HELP_HELPONHELP, 0); });
}

void frmDatabaseExplorer::mnuLicenseAgreement_Click() {
    quietly([this] {
        // A separate help file in the program's folder, opened with HELP_CONTEXT and context
        // number 6.
        WinHelp(this, App::Path() + QStringLiteral("/hlpOrderingLicensingqwl3.hlp"), HELP_CONTEXT,
                6);
    });
}

void frmDatabaseExplorer::mnuRateThisSoftware_Click() {
    openWebPage(this, QStringLiteral("Web/RatingPageAddress"));
}

void frmDatabaseExplorer::mnuVisitKAVROZura_Click() {
    openWebPage(this, QStringLiteral("Web/HomePageAddress"));
}

void frmDatabaseExplorer::mnuemailsupport_Click() {
    const PointerScope wait(this, vbHourglass);
    // Unlike openWebPage, this request takes a mail address from the configuration plus a subject
    // line.
    quietly([] {
        Desktop().openMail(App::Config(QStringLiteral("Web/SupportMailAddress")),
                           SupportMailSubject());
    });
}

void frmDatabaseExplorer::mnuAbout_Click() {
    frmAbout about(this);
    // The About window's picture shows this window's own icon at 64 by 64 pixels.
    about.picIcon->setPixmap(windowIcon().pixmap(64, 64));
    ShowModal(about);
}
