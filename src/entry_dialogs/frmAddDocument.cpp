/*
 * Builds and saves the document dialog, the one entry dialog that holds more than names. Below the
 * five name boxes it has a masked date box, an active check box and a comments box. Save checks
 * the names, then the date, trims the comments and builds the whole record. In add mode the record
 * store adds the record; in modify mode EditDocumentRecord gets it together with gCurrentNode,
 * whose fields are copied from it after a success. A refused change, or a wish to add another
 * document, keeps the dialog open on the document box.
 */
#include "entry_dialogs/frmAddDocument.h"

#include "entry_dialogs/comments_box.h"
#include "platform/ui/events.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/pointer.h"
#include "record_store/document_dates.h"
#include "record_store/guarded_changes.h"
#include "shell/window_helpers.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The Hanging Folder row, whose caption is the longest, has a wider label (1815 twips instead of
// the default 1575).
const EntryDialog::Frame& documentFrame() {
    static const EntryDialog::Frame frame{
        .name = "frmAddDocument",
        .caption = QStringLiteral("- Document Data Entry"),
        .helpContext = 41,
        .picture = QStringLiteral("Document"),
        .entryKind = QStringLiteral("Document"),
        .width = 8235,
        .height = 6345,
        .names = {{NodeLevels::FolderOwner, "LblFolder_Owner", QStringLiteral("Folder Owner"), 600,
                   120, 2640, 120},
                  {NodeLevels::FileCabinet, "Label5", QStringLiteral("File Cabinet Name:"), 600,
                   720, 2640, 720},
                  {NodeLevels::HangingFolder, "Label1", QStringLiteral("Hanging Folder Name:"), 600,
                   1320, 2640, 1320, 1815},
                  {NodeLevels::FileFolder, "Label2", QStringLiteral("File Folder Name:"), 600, 1920,
                   2640, 1920},
                  {NodeLevels::Document, "Label3", QStringLiteral("Document Name:"), 600, 2520,
                   2640, 2520}},
        .buttonsTop = 5640,
        .saveLeft = 600,
        .helpLeft = 5160,
        .cancelLeft = 6600,
    };
    return frame;
}

} // namespace

frmAddDocument::frmAddDocument()
    : EntryDialog(documentFrame()) {
    placeLabel(new QLabel(QStringLiteral("Date Document Created:"), client()), "Label7", 600, 3120,
               1575, 375, 2640);
    mDocumentDate = new QLineEdit(client());
    // Each place takes a digit and shows '_' until it is filled, so the displayText of a partial
    // date still holds underscores.
    mDocumentDate->setInputMask(QStringLiteral("99/99/9999;_"));
    place(mDocumentDate, "mDocumentDate", 2640, 3120, 1455, 375);
    // Nothing stands to the right of the format hint, so it may widen up to the client width.
    placeLabel(new QLabel(QStringLiteral("MM/DD/YYYY"), client()), "Label8", 4200, 3240, 2175, 255,
               documentFrame().width);
    placeLabel(new QLabel(QStringLiteral("Active Document?:"), client()), "Label4", 600, 3840, 1575,
               375, 2640);
    mChkActive = new QCheckBox(QStringLiteral("Yes"), client());
    place(mChkActive, "mChkActive", 2640, 3720, 2415, 495);
    placeLabel(new QLabel(QStringLiteral("Document Comments:"), client()), "Label6", 600, 4440,
               1575, 375, 2640);
    mComments = new CommentsBox(client());
    place(mComments, "mComments", 2640, 4440, 5295, 975);
    // The comments box's save request goes through the Save button's click, the same path as
    // pressing Save.
    connect(mComments, &CommentsBox::saveRequested, cmdSave, &QPushButton::click);

    QList<QWidget*> names(nameBoxes().cbegin(), nameBoxes().cend());
    // Tab runs through the names, date, flag and comments, then Save, Help and Cancel; only the
    // name boxes and the comments select their whole text on focus.
    setFocusOrder(QList<QWidget*>(names) << mDocumentDate << mChkActive << mComments << cmdSave
                                         << cmdHelp << cmdCancel,
                  names << mComments);
}

void frmAddDocument::cmdSave_Click() {
    try {
        save();
    } catch (...) {
    }
    SetMousePointer(this, vbDefault);
}

bool frmAddDocument::dateBoxPasses() {
    // Read strictly as month/day/year, whatever the user's locale; an unfilled place refuses.
    const QString date = mDocumentDate->displayText();
    if (ParseDocumentDate(date).isValid())
        return true;
    // The whole shown text, underscores included, is selected for retyping.
    mDocumentDate->setSelection(0, static_cast<int>(date.size()));
    mDocumentDate->setFocus();
    MsgBox(QStringLiteral("Invalid entry. Please enter a valid date."), vbCritical,
           QStringLiteral("User Error!"));
    return false;
}

void frmAddDocument::prepareNextDocument() {
    mDocumentDate->setText(FormatDocumentDate(Clock::today()));
    mChkActive->setChecked(true);
}

void frmAddDocument::save() {
    // The date is checked only after every name box passes, so a name error is shown first.
    if (!nameBoxesPass() || !dateBoxPasses())
        return;
    mComments->setText(TrimText(mComments->text()));
    SetMousePointer(this, vbHourglass);

    // The dialog has no boxes for the link: a modified document keeps the one it has.
    NodeRecord working = gModifyMode ? gCurrentNode : NodeRecord();
    working.Folder_Owner = mFolder_Owner->text();
    working.File_Cabinet = mFile_Cabinet->text();
    working.Hanging_Folder = mHanging_Folder->text();
    working.File_Folder = mFile_Folder->text();
    working.Document = mDocument->text();
    working.NodeLevel = NodeLevels::Document;
    // A ticked box stores "YES" and a clear one "NO".
    working.Active_Document =
        mChkActive->isChecked() ? QStringLiteral("YES") : QStringLiteral("NO");
    working.Document_Date = ParseDocumentDate(mDocumentDate->displayText());
    working.Comments = mComments->text();

    bool saved = false;
    if (!gModifyMode) {
        AddNodeChecked(working, mDocument->text(), saved);
        SetMousePointer(this, vbDefault);
        // After a refused add, as before another document, the date box returns to today and the
        // flag is ticked; the names and comments stay.
        if (!saved || wantsAnother()) {
            selectForCorrection(mDocument);
            prepareNextDocument();
            return;
        }
    } else {
        // gCurrentNode is passed as it was, the old entry, together with the new record; it is
        // overwritten with the new values only after a success.
        EditDocumentRecord(gCurrentNode, working, saved);
        SetMousePointer(this, vbDefault);
        if (!saved) {
            selectForCorrection(mDocument);
            return;
        }
        gCurrentNode.Folder_Owner = working.Folder_Owner;
        gCurrentNode.File_Cabinet = working.File_Cabinet;
        gCurrentNode.Hanging_Folder = working.Hanging_Folder;
        gCurrentNode.File_Folder = working.File_Folder;
        gCurrentNode.Document = working.Document;
        gCurrentNode.NodeLevel = NodeLevels::Document;
        gCurrentNode.Document_Link = working.Document_Link;
        gCurrentNode.Active_Document = working.Active_Document;
        gCurrentNode.Document_Date = working.Document_Date;
        gCurrentNode.Comments = working.Comments;
    }
    closeDialog();
}
