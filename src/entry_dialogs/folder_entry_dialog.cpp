/*
 * Saves an entry from a folder-level dialog. The checked box names fill a working record at the
 * own box's level, and its tree key goes to gNewNodeKey. The record store then adds the record, or
 * renames gCurrentNode's entry. A refused change, or a wish to add another, leaves the dialog open
 * with the own box selected; otherwise it closes. cmdSave_Click swallows any exception from save
 * and resets the pointer on every path.
 */
#include "entry_dialogs/folder_entry_dialog.h"

#include "platform/ui/pointer.h"
#include "record_store/guarded_changes.h"
#include "record_store/tree_keys.h"

#include <QLineEdit>
#include <QPushButton>

FolderEntryDialog::FolderEntryDialog(const Frame& frame, bool hourglassWhileSaving)
    : EntryDialog(frame)
    , mLevel(frame.names.last().level)
    , mHourglassWhileSaving(hourglassWhileSaving) {}

void FolderEntryDialog::finishFrame(bool ownBoxSelectsOnFocus) {
    QList<QWidget*> order(nameBoxes().cbegin(), nameBoxes().cend());
    QList<QWidget*> selecting = order;
    // When the own box does not select on focus, only the parent boxes select their text.
    if (!ownBoxSelectsOnFocus)
        selecting.removeLast();
    order << cmdSave << cmdCancel << cmdHelp;
    setFocusOrder(order, selecting);
    popUpEditMenuFromOwnBox();
}

NodeRecord FolderEntryDialog::workingRecord() const {
    NodeRecord record;
    QString* names[] = {&record.Folder_Owner, &record.File_Cabinet, &record.Hanging_Folder,
                        &record.File_Folder};
    // Names fill in box order: a cabinet dialog sets the owner and cabinet and leaves the two
    // lower names empty.
    for (qsizetype i = 0; i < nameBoxes().size(); ++i)
        *names[i] = nameBoxes().at(i)->text();
    record.NodeLevel = mLevel;
    return record;
}

void FolderEntryDialog::cmdSave_Click() {
    try {
        save();
    } catch (...) {
    }
    SetMousePointer(this, vbDefault);
}

void FolderEntryDialog::save() {
    if (!nameBoxesPass())
        return;
    if (mHourglassWhileSaving)
        SetMousePointer(this, vbHourglass);
    const NodeRecord working = workingRecord();
    gNewNodeKey = TreeNodeKey(working);
    bool saved = false;
    if (!gModifyMode) {
        AddNodeChecked(working, ownBox()->text(), saved);
        SetMousePointer(this, vbDefault);
        if (!saved || wantsAnother()) {
            selectForCorrection(ownBox());
            return;
        }
    } else {
        RenameNodeChecked(gCurrentNode, ownBox()->text(), saved);
        SetMousePointer(this, vbDefault);
        if (!saved) {
            selectForCorrection(ownBox());
            return;
        }
        // The new names as typed, the own box's being the new name; the rest stays.
        QString* names[] = {&gCurrentNode.Folder_Owner, &gCurrentNode.File_Cabinet,
                            &gCurrentNode.Hanging_Folder, &gCurrentNode.File_Folder};
        for (qsizetype i = 0; i < nameBoxes().size(); ++i)
            *names[i] = nameBoxes().at(i)->text();
    }
    closeDialog();
}
