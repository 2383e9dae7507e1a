#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The migration dialog: offers to take over the data of version 2.x now or later, runs the
// migration on Now, and records the outcome in the setting MigrateApp.
class frmMigrate : public QDialog {
    Q_OBJECT

public:
    explicit frmMigrate(QWidget* parent = nullptr);

    QLabel* lblDescription;
    QPushButton* cmdNow;
    QPushButton* cmdLater;
    QPushButton* cmdHelp;

    void Form_Load();
    void Form_Resize();
    void cmdNow_Click();
    void cmdLater_Click();
    void cmdHelp_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Esc presses Help; closing the window by its frame runs no handler.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void unload();
};
