#pragma once

#include <QDialog>

class QLabel;
class QTimer;

// The exit screen: shown modally by the exit sequence; its 3-second timer plays
// the exit sound when the user wants it, closes the engine's default workspace, tells the
// help viewer to quit and ends the program.
class frmEnd : public QDialog {
    Q_OBJECT

public:
    explicit frmEnd(QWidget* parent = nullptr);

    QLabel* picExitImage;
    QTimer* Timer1;

    void Form_Resize();
    void Timer1_Timer();

protected:
    void resizeEvent(QResizeEvent* event) override;
};
