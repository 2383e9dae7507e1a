/*
 * Builds a modal main window that shows the catalogue's row count, an exit-sound switch kept in
 * the registry, and Help, License, About and Exit buttons. The constructor points the database
 * engine at the workgroup file and account before it opens the data file for the count. run()
 * shows the window, then clears gProgramRunning and shows the exit screen, in that order.
 */
#include "placeholder_main_window.h"

#include "platform/app/app.h"
#include "platform/app/runtime_error.h"
#include "platform/engine/dbengine.h"
#include "platform/help/help.h"
#include "platform/ui/events.h"
#include "platform/ui/modal.h"
#include "record_store/database_access.h"
#include "shell/artwork.h"
#include "shell/frmAbout.h"
#include "shell/frmEnd.h"
#include "shell/settings.h"
#include "shell/start_end.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PlaceholderMainWindow::PlaceholderMainWindow(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmDatabaseExplorer"));
    setWindowTitle(App::Title());
    setWindowIcon(ProgramIcon());
    setApplicationHelpFile(App::Path() + QStringLiteral("/quirewell.hlp"));
    // The engine's system database and default account are set before the data file is first
    // opened, a few lines below.
    DBEngine().SystemDB = WorkgroupFilePath();
    DBEngine().DefaultUser = WorkgroupUserName();
    DBEngine().DefaultPassword = WorkgroupPassword();

    mRows = new QLabel(this);
    // A RuntimeError from the open or the count puts its number and description in the label
    // instead, for example "3024: " followed by the text; any other exception is not caught here.
    try {
        const std::unique_ptr<Database> db = OpenDataFile();
        const std::unique_ptr<Recordset> rows = db->OpenRecordset(
            QStringLiteral("SELECT count(*) AS Rows FROM records"), dbOpenSnapshot);
        mRows->setText(QStringLiteral("The catalogue holds %1 rows.")
                           .arg(rows->Fields(QStringLiteral("Rows")).toInt()));
    } catch (const RuntimeError& error) {
        mRows->setText(QString::number(error.number) + QStringLiteral(": ") + error.description);
    }

    // The switch rule of the main window's load: empty is on and stored as "True".
    mPlaySound = new QCheckBox(QStringLiteral("&Play KAVRO Revu sound on Exit"), this);
    const QString play =
        GetRegString(HKEY_LOCAL_MACHINE, ProgramKey(), QStringLiteral("PlaySoundOnExit"));
    // The stored value is written back only when it was empty; the read value, not the written
    // one, decides the check box, and every value other than "False" in any case checks it, so
    // "no" counts as on.
    if (play.isEmpty())
        SetRegString(ProgramKey(), QStringLiteral("PlaySoundOnExit"), QStringLiteral("True"));
    mPlaySound->setChecked(play.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0);
    // Each toggle writes the registry at once, so the stored value always follows the box.
    connect(mPlaySound, &QCheckBox::toggled, this, [](bool on) {
        SetRegString(ProgramKey(), QStringLiteral("PlaySoundOnExit"),
                     on ? QStringLiteral("True") : QStringLiteral("False"));
    });

    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    auto* license = new QPushButton(QStringLiteral("&License Agreement"), this);
    auto* about = new QPushButton(QStringLiteral("&About Tessaleaf"), this);
    auto* exit = new QPushButton(QStringLiteral("E&xit"), this);
    connect(help, &QPushButton::clicked, this,
            [this] { WinHelp(this, ApplicationHelpFile(), HELP_FINDER, 0); });
    connect(license, &QPushButton::clicked, this, [this] {
        WinHelp(this, App::Path() + QStringLiteral("/hlpOrderingLicensingqwl3.hlp"), HELP_CONTEXT,
                6);
    });
    connect(about, &QPushButton::clicked, this, [this] {
        // The About window lives on the stack only for the modal call; its picture is the window
        // icon drawn at 64 by 64.
        frmAbout window(this);
        window.picIcon->setPixmap(windowIcon().pixmap(64, 64));
        ShowModal(window);
    });
    // Exit accepts the dialog, which ends the ShowModal call in run().
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addWidget(license);
    buttons->addWidget(about);
    buttons->addStretch();
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mRows);
    layout->addWidget(mPlaySound);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(560, 220);
}

void PlaceholderMainWindow::run() {
    {
        PlaceholderMainWindow window;
        ShowModal(window);
    }
    // The end of the exit sequence (Part 3.114): the program is no longer running, and the
    // exit screen ends it.
    gProgramRunning = false;
    frmEnd end;
    ShowModal(end);
    // Handles the events still pending once the exit screen has closed.
    DoEvents();
}
