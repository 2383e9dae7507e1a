/*
 * Shows a chooser of the desktop applications for one file's MIME type and starts the chosen one
 * on that file. The constructor fills mApplications and the list widget in the same order, so a
 * list row is an index into mApplications. OK, a double-click and Browse each start a program and
 * then accept the dialog; Cancel rejects it.
 */
#include "platform/desktop/open_with_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

OpenWithDialog::OpenWithDialog(const QString& path, QWidget* owner)
    : QDialog(owner)
    , mPath(path) {
    // Only applications that DesktopEntries::isUsable accepts are kept, and the list widget is
    // built from this filtered list alone, so its rows and the indexes of mApplications stay
    // aligned.
    for (const DesktopApplication& application :
         DesktopEntries::applicationsFor(DesktopEntries::mimeTypeOf(path))) {
        if (DesktopEntries::isUsable(application))
            mApplications.append(application);
    }
    setObjectName(QStringLiteral("OpenWithDialog"));
    setWindowTitle(tr("Open With"));
    auto* prompt = new QLabel(tr("Choose the program you want to use to open this file:") +
                                  QStringLiteral("\n") + QFileInfo(path).fileName(),
                              this);
    lstPrograms = new QListWidget(this);
    lstPrograms->setObjectName(QStringLiteral("lstPrograms"));
    for (const DesktopApplication& application : mApplications) {
        auto* item =
            new QListWidgetItem(QIcon::fromTheme(application.icon), application.name, lstPrograms);
        item->setToolTip(application.exec);
    }
    // With no matching application the list stays empty and has no current row, so OK launches
    // nothing.
    if (lstPrograms->count() > 0)
        lstPrograms->setCurrentRow(0);
    cmdBrowse = new QPushButton(tr("Browse..."), this);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdOK = new QPushButton(tr("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(tr("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdBrowse);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(lstPrograms);
    layout->addLayout(buttons);
    resize(420, 360);

    connect(cmdOK, &QPushButton::clicked, this, &OpenWithDialog::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdBrowse, &QPushButton::clicked, this, &OpenWithDialog::cmdBrowse_Click);
    connect(lstPrograms, &QListWidget::itemDoubleClicked, this, &OpenWithDialog::cmdOK_Click);
}

// Shared by the OK button and a double-click on a row. A row outside mApplications, such as -1 for
// an empty list, launches nothing, but the dialog still closes as accepted.
void OpenWithDialog::cmdOK_Click() {
    const int row = lstPrograms->currentRow();
    if (row >= 0 && row < mApplications.size())
        DesktopEntries::launch(mApplications.at(row), mPath);
    accept();
}

void OpenWithDialog::cmdBrowse_Click() {
    const QString program = QFileDialog::getOpenFileName(
        this, tr("Open With"), QStringLiteral("/usr/bin"), QString(), nullptr);
    if (program.isEmpty())
        return;
    // The chosen program gets the file as its one argument, runs in the file's own folder and is
    // detached from this process.
    QProcess::startDetached(program, {mPath}, QFileInfo(mPath).absolutePath());
    accept();
}
