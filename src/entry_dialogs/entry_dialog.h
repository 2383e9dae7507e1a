#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

// The frame that the five entry dialogs share: a fixed window with an Edit menu, a column of
// labelled name boxes from the folder owner down to the dialog's own level, and the Save,
// Cancel and Help buttons. The opener writes the boxes, disables the parent boxes and shows
// the dialog modally with ShowModal; the dialog closes itself (Cancel, the close box, or a
// Save that needs no further entry). Nothing of a dialog outlives it but what its Save left
// in the shared variables and the table.
class EntryDialog : public QDialog {
    Q_OBJECT

public:
    // A labelled name box, in twips.
    struct NameRow {
        QString level;
        const char* label;
        QString caption;
        int labelLeft;
        int labelTop;
        int boxLeft;
        int boxTop;
        int labelWidth = 1575;
    };
    // What tells one dialog from another.
    struct Frame {
        const char* name;
        QString caption; // follows the application title
        int helpContext;
        QString picture;   // the level's picture, by its image key
        QString entryKind; // "File Cabinet" ..., for the "More Data?" question
        int width;         // client area, below the menu bar
        int height;
        QList<NameRow> names; // owner first; the last is the dialog's own box
        int buttonsTop;
        int saveLeft;
        int helpLeft;
        int cancelLeft;
    };

    // Name boxes, from the owner down; a dialog has those down to its own level.
    QLineEdit* mFolder_Owner = nullptr;
    QLineEdit* mFile_Cabinet = nullptr;
    QLineEdit* mHanging_Folder = nullptr;
    QLineEdit* mFile_Folder = nullptr;
    QLineEdit* mDocument = nullptr;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;
    QMenu* mnuEdit;
    QAction* mnuCut;
    QAction* mnuCopy;
    QAction* mnuPaste;

    // Saves the entry of the boxes; reads gModifyMode to add or change.
    virtual void cmdSave_Click() = 0;
    // Closes the dialog without saving.
    void cmdCancel_Click();
    // Opens the dialog's help topic, as F1 does.
    void cmdHelp_Click();
    // The Edit menu: act on the text box that has the focus, through the clipboard.
    void mnuCut_Click();
    void mnuCopy_Click();
    void mnuPaste_Click();

    // Esc does nothing: no button answers it.
    void reject() override;

protected:
    explicit EntryDialog(const Frame& frame);

    QWidget* client() const { return mClient; }
    QLineEdit* ownBox() const { return mNameBoxes.last(); }
    const QList<QLineEdit*>& nameBoxes() const { return mNameBoxes; }

    // A label or control of the client area, placed in twips.
    void place(QWidget* control, const char* name, int left, int top, int width, int height);
    // A label placed in twips and widened into the room before the control to its right (at
    // nextLeft), so that its text shows whole on one line.
    void placeLabel(QLabel* label, const char* name, int left, int top, int width, int height,
                    int nextLeft);
    // Ends the construction: the focus order (on showing, the first enabled control gets the
    // focus), and the controls whose whole text is selected when they receive the focus.
    void setFocusOrder(const QList<QWidget*>& controls, const QList<QWidget*>& selectingOnFocus);
    // The right button in the own box pops up the Edit menu.
    void popUpEditMenuFromOwnBox();

    // Save steps shared by the dialogs. Trims each name box from the top down and refuses the
    // first that is empty or too long in stored form (selected, focused, then told).
    bool nameBoxesPass();
    // Selects a box from its first character for 40 characters and gives it the focus.
    void selectForCorrection(QLineEdit* box);
    // After an add: asks whether to enter another entry, unless AddMoreData is "False".
    bool wantsAnother();
    // Hides the dialog, which ends the opener's modal wait.
    void closeDialog();

    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load(const Frame& frame);
    void Form_Resize();
    void Form_Unload();
    void buildEditMenu();
    void openHelpTopic();
    void selectWholeText(QObject* box);

    QWidget* mClient;
    QList<QLineEdit*> mNameBoxes;
    QList<QWidget*> mFocusOrder;
    QList<QWidget*> mSelectingOnFocus;
    QString mEntryKind;
    bool mEditPopup = false;
};
