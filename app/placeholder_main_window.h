#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;

// Stands in for frmDatabaseExplorer until the explorer issue builds it: the catalogue's row
// count, the exit-sound preference, About, Help and Exit. It is opened through the shell's
// main-window hook, as the explorer will be.
class PlaceholderMainWindow : public QDialog {
    Q_OBJECT

public:
    explicit PlaceholderMainWindow(QWidget* parent = nullptr);

    // Opens the window modally, then runs the end of the program through the exit screen.
    static void run();

private:
    QLabel* mRows;
    QCheckBox* mPlaySound;
};
