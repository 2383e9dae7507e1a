#pragma once

#include "platform/desktop/desktop_entries.h"

#include <QDialog>

class QListWidget;
class QPushButton;

// The Open With chooser: the desktop's applications for the file's type, plus "Browse..."
// for any program. The chosen program is started with the file as one argument.
class OpenWithDialog : public QDialog {
    Q_OBJECT

public:
    OpenWithDialog(const QString& path, QWidget* owner = nullptr);

    QListWidget* lstPrograms;
    QPushButton* cmdBrowse;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void cmdOK_Click();
    void cmdBrowse_Click();

private:
    QString mPath;
    QList<DesktopApplication> mApplications;
};
