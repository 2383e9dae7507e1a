/*
 * Builds the splash window in code: frameless, with a styled background, a picture, the program
 * icon, a shadowed title, the version and the legal notice. Form_Load fills in the texts, and then
 * a 4-second timer starts. When the timer fires, Timer1_Timer stops it, hides the window,
 * schedules the window's deletion and opens the main window. The window's pointer is checked
 * afterwards, so the mouse pointer is reset only when the window still exists.
 */
#include "shell/frmSplash.h"

#include "platform/app/app.h"
#include "platform/ui/pointer.h"
#include "platform/ui/twips.h"
#include "shell/artwork.h"
#include "shell/start_end.h"
#include "shell/version.h"
#include "shell/window_helpers.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {

QRect twipsRect(int left, int top, int width, int height) {
    return QRect(Twips::toPixelsX(left), Twips::toPixelsY(top), Twips::toPixelsX(width),
                 Twips::toPixelsY(height));
}

QLabel* label(QWidget* parent, const QString& name, const QString& caption) {
    auto* control = new QLabel(caption, parent);
    control->setObjectName(name);
    return control;
}

} // namespace

QString LegalWarningText() {
    return QStringLiteral(
        "Warning: This computer program is protected by copyright law and international "
        "treaties. Unauthorized reproduction or distribution of this program, or any portion "
        "of it, may result in severe civil and criminal penalties, and will be prosecuted to "
        "the maximum extent possible under the law.");
}

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(Twips::toPixelsX(7500), Twips::toPixelsY(4500));
    // The selector names the class, and WA_StyledBackground is needed for a plain QWidget subclass
    // to paint the style sheet's background and border.
    setStyleSheet(QStringLiteral("frmSplash { background: #F7F3E8; border: 1px solid #5B6B7A; }"));
    setAttribute(Qt::WA_StyledBackground);

    picSplash = label(this, QStringLiteral("picSplash"), QString());
    picSplash->setGeometry(twipsRect(240, 240, 2400, 3000));
    picSplash->setPixmap(SplashPicture(picSplash->width(), picSplash->height()));
    picIcon = label(this, QStringLiteral("picIcon"), QString());
    picIcon->setGeometry(twipsRect(6600, 240, 720, 720));
    // The icon is square, its side the smaller of the label's width and height.
    picIcon->setPixmap(ProgramIconPixmap(std::min(picIcon->width(), picIcon->height())));

    // Member 1 is the title's shadow, member 0 the title in front of it.
    QFont titleFont = font();
    titleFont.setPointSize(20);
    titleFont.setBold(true);
    // The shadow is made first so that the title, made later, is stacked over it; the 30-twip
    // shift right and down shows the shadow at the lower right.
    lblTitle[1] = label(this, QStringLiteral("lblTitle"), QStringLiteral("Application Title"));
    lblTitle[1]->setProperty("Index", 1);
    lblTitle[1]->setGeometry(twipsRect(2880 + 30, 600 + 30, 3700, 600));
    lblTitle[1]->setFont(titleFont);
    lblTitle[1]->setStyleSheet(QStringLiteral("color: #B8C4B0;"));
    lblTitle[0] = label(this, QStringLiteral("lblTitle"), QStringLiteral("Application Title"));
    lblTitle[0]->setProperty("Index", 0);
    lblTitle[0]->setGeometry(twipsRect(2880, 600, 3700, 600));
    lblTitle[0]->setFont(titleFont);
    lblTitle[0]->setStyleSheet(QStringLiteral("color: #2E7D4F;"));

    lblVersion = label(this, QStringLiteral("lblVersion"), QStringLiteral("Version"));
    lblVersion->setGeometry(twipsRect(2880, 1320, 4300, 360));
    for (int i = 0; i < 2; ++i) {
        Line1[i] = new QFrame(this);
        Line1[i]->setObjectName(QStringLiteral("Line1"));
        Line1[i]->setProperty("Index", i);
        Line1[i]->setFrameShape(QFrame::HLine);
        Line1[i]->setFrameShadow(i == 0 ? QFrame::Sunken : QFrame::Raised);
        // The two lines lie 30 twips apart, sunken over raised.
        Line1[i]->setGeometry(twipsRect(2880, 1800 + i * 30, 4380, 30));
    }
    lblWarning = label(this, QStringLiteral("lblWarning"), LegalWarningText());
    lblWarning->setGeometry(twipsRect(2880, 2040, 4380, 2100));
    lblWarning->setWordWrap(true);
    lblWarning->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(4000);
    connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);

    // The texts are set before the timer starts, so the 4 seconds count from a filled-in window.
    Form_Load();
    // Enabled at design: the timer runs from the load.
    Timer1->start();
}

void frmSplash::Form_Load() {
    PointerScope pointer(this, vbHourglass);
    setWindowIcon(QIcon());
    lblTitle[0]->setText(App::Title());
    lblTitle[1]->setText(App::Title());
    lblVersion->setText(VersionText());
}

void frmSplash::Form_Resize() {
    // The arrow-and-hourglass pointer is used while the window centres itself.
    PointerScope pointer(this, vbArrowHourglass);
    CenterOnScreen(this);
}

void frmSplash::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmSplash::Timer1_Timer() {
    const QPointer<frmSplash> self(this);
    try {
        SetMousePointer(this, vbHourglass);
        Timer1->stop();
        hide();
        // Released and unloaded: deleted once control is back in the outer event loop.
        deleteLater();
        OpenMainWindow();
    } catch (...) {
        // Errors are ignored.
    }
    // The QPointer is null if the window was deleted while the main window ran, and then the reset
    // is skipped.
    if (self)
        SetMousePointer(self, vbDefault);
}
