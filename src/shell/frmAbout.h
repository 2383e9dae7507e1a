/*
 * The About dialog's controls are public members, and the title, button and line pairs are indexed
 * like control arrays. The dialog also keeps the system information path it found. reject sends
 * Esc through the OK handler, and each resize centres the dialog on the screen.
 */
#pragma once

#include <QDialog>
#include <array>

class ClickableLabel;
class QFrame;
class QLabel;
class QPushButton;

// The About window.
class frmAbout : public QDialog {
    Q_OBJECT

public:
    explicit frmAbout(QWidget* parent = nullptr);

    QLabel* picIcon;
    std::array<QLabel*, 2> lblTitle;
    QLabel* lblVersion;
    QLabel* lblDescription;
    QLabel* lblCopyright;
    QLabel* lblUserLabels;
    QLabel* lblUserInfo;
    QLabel* lblWarning;
    ClickableLabel* LblHomePage;
    ClickableLabel* lblSupport;
    std::array<QPushButton*, 2> cmdAction;
    std::array<QFrame*, 2> Line1;

    QString mSysInfoPath;

    void Form_Load();
    void Form_Resize();
    void cmdAction_Click(int index);
    void LblHomePage_Click();
    void lblSupport_Click();

    // Esc presses OK.
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// The description, its eight pieces joined.
QString AboutDescription();
