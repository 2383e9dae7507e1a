#pragma once

#include <QWidget>
#include <array>

class QFrame;
class QLabel;
class QTimer;

// The splash screen: title, version and legal notice for 4 seconds, then it
// goes away and opens the main window modally.
class frmSplash : public QWidget {
    Q_OBJECT

public:
    explicit frmSplash(QWidget* parent = nullptr);

    QLabel* picSplash;
    QLabel* picIcon;
    std::array<QFrame*, 2> Line1;
    std::array<QLabel*, 2> lblTitle;
    QLabel* lblVersion;
    QLabel* lblWarning;
    QTimer* Timer1;

    void Form_Load();
    void Form_Resize();
    void Timer1_Timer();

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// The fixed legal notice of the splash screen and the About window.
QString LegalWarningText();
