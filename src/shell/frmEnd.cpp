/*
 * The exit screen is frameless and of fixed size, with an exit picture covering it, and it starts
 * a 3-second timer as it is built. When the timer fires, Timer1_Timer runs the shutdown in order:
 * sound, engine workspace, help viewer, then closing the dialog. Each part runs through step, so a
 * failure skips only that part, and EndProgram is called last, outside any step.
 */
#include "shell/frmEnd.h"

#include "platform/app/app.h"
#include "platform/app/data_file_names.h"
#include "platform/desktop/desktop.h"
#include "platform/engine/dbengine.h"
#include "platform/help/help.h"
#include "platform/ui/pointer.h"
#include "platform/ui/twips.h"
#include "shell/artwork.h"
#include "shell/settings.h"
#include "shell/start_end.h"
#include "shell/window_helpers.h"

#include <QLabel>
#include <QTimer>

namespace {

// Runs one step; a step that fails is skipped and the next one runs.
template <typename Step> void step(const Step& work) {
    try {
        work();
    } catch (...) {
    }
}

} // namespace

frmEnd::frmEnd(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmEnd"));
    setWindowTitle(QString());
    setFixedSize(Twips::toPixelsX(6000), Twips::toPixelsY(3600));
    picExitImage = new QLabel(this);
    picExitImage->setObjectName(QStringLiteral("picExitImage"));
    picExitImage->setGeometry(rect());
    // The picture is drawn after setFixedSize, so it is made at the dialog's final size.
    picExitImage->setPixmap(ExitPicture(width(), height()));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(3000);
    connect(Timer1, &QTimer::timeout, this, &frmEnd::Timer1_Timer);
    // Enabled at design: the timer runs from the load.
    Timer1->start();
}

void frmEnd::Form_Resize() {
    PointerScope pointer(this, vbHourglass);
    CenterOnScreen(this);
}

void frmEnd::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmEnd::Timer1_Timer() {
    step([&] { SetMousePointer(this, vbHourglass); });
    // The timer is stopped at once, so the shutdown runs only once.
    step([&] { Timer1->stop(); });
    QString playSound;
    step([&] {
        playSound =
            GetRegString(HKEY_LOCAL_MACHINE, ProgramKey(), QStringLiteral("PlaySoundOnExit"));
    });
    step([&] {
        // Only the text "True", in any case, plays the sound; a missing or other value stays
        // silent.
        if (playSound.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            Desktop().playWave(App::Path() + QStringLiteral("/kavro.wav"));
    });
    // The system database is pointed at the workgroup file in the program's folder before
    // workspace 0 is closed.
    step([&] { DBEngine().SystemDB = WorkgroupFileIn(App::Path()); });
    step([&] { DBEngine().Workspaces(0).Close(); });
    step([&] { WinHelp(this, ApplicationHelpFile(), HELP_QUIT, 0); });
    step([&] {
        SetMousePointer(this, vbDefault);
        hide();
        done(QDialog::Accepted);
    });
    // EndProgram is called even when every step before it failed.
    EndProgram();
}
