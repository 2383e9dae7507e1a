#include "shell/frmAbout.h"

#include "platform/app/app.h"
#include "platform/desktop/desktop.h"
#include "platform/registry/registry.h"
#include "platform/ui/pointer.h"
#include "platform/ui/twips.h"
#include "shell/clickable_label.h"
#include "shell/frmSplash.h"
#include "shell/settings.h"
#include "shell/version.h"
#include "shell/window_helpers.h"

#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

// Each value is converted on its own axis, because twips can map to different pixel counts across
// and down.
QRect twipsRect(int left, int top, int width, int height) {
    return QRect(Twips::toPixelsX(left), Twips::toPixelsY(top), Twips::toPixelsX(width),
                 Twips::toPixelsY(height));
}

// Only members of a control array get an Index property; a negative index leaves it unset.
template <typename Control> Control* named(Control* control, const QString& name, int index = -1) {
    control->setObjectName(name);
    if (index >= 0)
        control->setProperty("Index", index);
    return control;
}

// Any exception thrown by the step is caught and dropped, so the caller goes on to its next step.
template <typename Step> void step(const Step& work) {
    try {
        work();
    } catch (...) {
    }
}

} // namespace

QString AboutDescription() {
    return QStringLiteral("Tessaleaf is a document management system that helps you organize "
                          "your paper documents") +
           QStringLiteral(" that are stored in file cabinets.") +
           QStringLiteral(" NO DOCUMENT SCANNING IS NEEDED.") +
           QStringLiteral(" Rather than actually scanning the documents,") +
           QStringLiteral(" Tessaleaf allows you to maintain references to the contents of") +
           QStringLiteral(" your filing cabinets on your computer.") +
           QStringLiteral(" It is intended for work or at home.") +
           QStringLiteral(
               " Executives, office administrators, business owners, and others can use it.");
}

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setFixedSize(Twips::toPixelsX(7800), Twips::toPixelsY(6600));

    picIcon = named(new QLabel(this), QStringLiteral("picIcon"));
    picIcon->setGeometry(twipsRect(240, 240, 720, 720));
    picIcon->setScaledContents(true);

    QFont titleFont = font();
    titleFont.setPointSize(14);
    titleFont.setBold(true);
    // Both titles share one place. Member 0 is made last, so as the later sibling it is stacked
    // above member 1.
    for (int i = 1; i >= 0; --i) {
        lblTitle[i] = named(new QLabel(QStringLiteral("Application Title"), this),
                            QStringLiteral("lblTitle"), i);
        lblTitle[i]->setGeometry(twipsRect(1200, 240, 6300, 480));
        lblTitle[i]->setFont(titleFont);
    }
    lblVersion = named(new QLabel(QStringLiteral("Version"), this), QStringLiteral("lblVersion"));
    lblVersion->setGeometry(twipsRect(1200, 780, 6300, 300));
    lblDescription = named(new QLabel(this), QStringLiteral("lblDescription"));
    lblDescription->setGeometry(twipsRect(1200, 1140, 6300, 1800));
    lblDescription->setWordWrap(true);
    lblDescription->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lblCopyright = named(new QLabel(this), QStringLiteral("lblCopyright"));
    lblCopyright->setGeometry(twipsRect(1200, 3000, 6300, 300));
    lblUserLabels = named(new QLabel(this), QStringLiteral("lblUserLabels"));
    lblUserLabels->setGeometry(twipsRect(1200, 3360, 1300, 600));
    lblUserLabels->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lblUserInfo = named(new QLabel(this), QStringLiteral("lblUserInfo"));
    lblUserInfo->setGeometry(twipsRect(2520, 3360, 4980, 600));
    lblUserInfo->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    const QString link = QStringLiteral("color: blue;");
    LblHomePage = named(new ClickableLabel(this), QStringLiteral("LblHomePage"));
    LblHomePage->setGeometry(twipsRect(1200, 4020, 6300, 300));
    LblHomePage->setStyleSheet(link);
    LblHomePage->setCursor(Qt::PointingHandCursor);
    lblSupport = named(new ClickableLabel(this), QStringLiteral("lblSupport"));
    lblSupport->setGeometry(twipsRect(1200, 4320, 6300, 300));
    lblSupport->setStyleSheet(link);
    lblSupport->setCursor(Qt::PointingHandCursor);

    // The two lines lie 15 twips apart, sunken over raised, and together draw an etched rule.
    for (int i = 0; i < 2; ++i) {
        Line1[i] = named(new QFrame(this), QStringLiteral("Line1"), i);
        Line1[i]->setFrameShape(QFrame::HLine);
        Line1[i]->setFrameShadow(i == 0 ? QFrame::Sunken : QFrame::Raised);
        Line1[i]->setGeometry(twipsRect(240, 4740 + i * 15, 7320, 30));
    }
    lblWarning = named(new QLabel(LegalWarningText(), this), QStringLiteral("lblWarning"));
    lblWarning->setGeometry(twipsRect(240, 4920, 5400, 1440));
    lblWarning->setWordWrap(true);
    lblWarning->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    cmdAction[0] =
        named(new QPushButton(QStringLiteral("&OK"), this), QStringLiteral("cmdAction"), 0);
    cmdAction[0]->setGeometry(twipsRect(5880, 4980, 1680, 420));
    // OK is the default button, so Enter presses it.
    cmdAction[0]->setDefault(true);
    cmdAction[1] = named(new QPushButton(QStringLiteral("&System Info"), this),
                         QStringLiteral("cmdAction"), 1);
    cmdAction[1]->setGeometry(twipsRect(5880, 5520, 1680, 420));
    // System Info stays disabled until Form_Load finds a program file for it.
    cmdAction[1]->setEnabled(false);
    cmdAction[1]->setAutoDefault(false);

    connect(cmdAction[0], &QPushButton::clicked, this, [this] { cmdAction_Click(0); });
    connect(cmdAction[1], &QPushButton::clicked, this, [this] { cmdAction_Click(1); });
    connect(LblHomePage, &ClickableLabel::clicked, this, &frmAbout::LblHomePage_Click);
    connect(lblSupport, &ClickableLabel::clicked, this, &frmAbout::lblSupport_Click);

    // Form_Load runs only after every control exists and every signal is connected.
    Form_Load();
}

void frmAbout::Form_Load() {
    step([&] { setWindowIcon(QIcon()); });
    step([&] { setWindowTitle(QStringLiteral("About ") + App::Title()); });
    step([&] {
        lblTitle[0]->setText(App::Title());
        lblTitle[1]->setText(App::Title());
    });
    step([&] { lblVersion->setText(VersionText()); });
    step([&] { lblDescription->setText(AboutDescription()); });
    step([&] { lblCopyright->setText(App::LegalCopyright()); });
    step([&] {
        cmdAction[1]->setVisible(true);
        lblUserLabels->setVisible(true);
        lblUserInfo->setVisible(true);
    });
    // Each CR LF line of the captions lines up with one line of lblUserInfo: user name first, then
    // company.
    step([&] { lblUserLabels->setText(QStringLiteral("User Name: \r\nCompany: \r\n")); });
    step([&] {
        const QString user =
            GetRegString(HKEY_LOCAL_MACHINE, ProgramKey(), QStringLiteral("UserName"));
        // An empty or missing user name shows a fixed placeholder text instead.
        lblUserInfo->setText((user.isEmpty() ? QStringLiteral("No user name available") : user) +
                             QStringLiteral("\r\n"));
    });
    step([&] {
        const QString company =
            GetRegString(HKEY_LOCAL_MACHINE, ProgramKey(), QStringLiteral("CompanyName"));
        // The company line is added only when a company is stored, so otherwise the second line
        // stays blank.
        if (!company.isEmpty())
            lblUserInfo->setText(lblUserInfo->text() + company + QStringLiteral("\r\n"));
    });
    step([&] {
        LblHomePage->setText(QStringLiteral("Home page: ") +
                             App::Config(QStringLiteral("Web/HomePageAddress")));
        lblSupport->setText(QStringLiteral("Email: ") +
                            App::Config(QStringLiteral("Web/SupportMailAddress")));
    });
    step([&] {
        // The first registry place holds the program's full path.
        mSysInfoPath = GetRegString(HKEY_LOCAL_MACHINE,
                                    QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSInfo"),
                                    QStringLiteral("PATH"));
    });
    step([&] {
        if (!mSysInfoPath.isEmpty())
            return;
        // The second place holds only a folder, so the program's file name is added to it; an
        // empty folder adds nothing.
        mSysInfoPath = GetRegString(HKEY_LOCAL_MACHINE,
                                    QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                                    QStringLiteral("MSINFO"));
        if (!mSysInfoPath.isEmpty())
            mSysInfoPath += QStringLiteral("/MSINFO32.EXE");
    });
    step([&] {
        // Linux has no registry place for it: the configuration file may name the program.
        if (mSysInfoPath.isEmpty())
            mSysInfoPath = App::Config(QStringLiteral("SystemInfo/Program"));
    });
    step([&] {
        // A path is not enough: the button is enabled only when the path names an existing file.
        cmdAction[1]->setEnabled(!mSysInfoPath.isEmpty() && QFileInfo(mSysInfoPath).isFile());
    });
}

void frmAbout::Form_Resize() {
    PointerScope pointer(this, vbHourglass);
    // Every resize centres the dialog on the screen again.
    CenterOnScreen(this);
}

void frmAbout::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmAbout::cmdAction_Click(int index) {
    if (index == 0) {
        done(QDialog::Accepted);
    } else if (index == 1) {
        // If the program cannot be started, the failure is ignored and the dialog stays open.
        step([&] { Desktop().startProgram(mSysInfoPath); });
    }
}

void frmAbout::reject() {
    // Esc and closing the window go through OK, so the dialog always ends as accepted.
    cmdAction_Click(0);
}

void frmAbout::LblHomePage_Click() {
    PointerScope pointer(this, vbHourglass);
    // The address is read from the configuration again on each click, not kept from Form_Load.
    step([&] { Desktop().openWebPage(App::Config(QStringLiteral("Web/HomePageAddress"))); });
}

void frmAbout::lblSupport_Click() {
    PointerScope pointer(this, vbHourglass);
    step([&] {
        Desktop().openMail(App::Config(QStringLiteral("Web/SupportMailAddress")),
                           SupportMailSubject());
    });
}
