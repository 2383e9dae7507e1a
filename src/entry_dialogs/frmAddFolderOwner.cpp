/*
 * Sets up and saves the folder owner dialog, which has one name box and its own Save. After the
 * shared checks it looks the name up, adds a new owner record, names its tree key in gNewNodeKey
 * and offers another entry. The pointer shows the hourglass from the lookup on and returns to
 * default when cmdSave_Click ends, whatever save did.
 */
#include "entry_dialogs/frmAddFolderOwner.h"

#include "platform/ui/msgbox.h"
#include "platform/ui/pointer.h"
#include "record_store/encoding.h"
#include "record_store/existence_checks.h"
#include "record_store/guarded_changes.h"
#include "record_store/tree_keys.h"

#include <QLineEdit>

namespace {

const EntryDialog::Frame& ownerFrame() {
    static const EntryDialog::Frame frame{
        .name = "frmAddFolderOwner",
        .caption = QStringLiteral("- Folder Owner Data Entry"),
        .helpContext = 37,
        .picture = QStringLiteral("FolderOwner"),
        .entryKind = QStringLiteral("Folder Owner"),
        .width = 7605,
        .height = 1575,
        .names = {{NodeLevels::FolderOwner, "LblFolder_Owner", QStringLiteral("Folder Owner:"), 495,
                   240, 2400, 240}},
        .buttonsTop = 960,
        .saveLeft = 480,
        .helpLeft = 4560,
        .cancelLeft = 6000,
    };
    return frame;
}

} // namespace

frmAddFolderOwner::frmAddFolderOwner()
    : FolderEntryDialog(ownerFrame(), true) {
    finishFrame(true);
}

void frmAddFolderOwner::cmdSave_Click() {
    try {
        save();
    } catch (...) {
    }
    SetMousePointer(this, vbDefault);
}

void frmAddFolderOwner::save() {
    if (!nameBoxesPass())
        return;
    SetMousePointer(this, vbHourglass);
    const QString owner = mFolder_Owner->text();
    // A table that cannot be read has been reported as such; it is no duplicate.
    const PathLookup lookup = LookUpNodeName(workingRecord(), owner);
    // Taken and any other result both keep the dialog open on the owner box; only Taken is
    // reported here.
    if (lookup != PathLookup::Free) {
        SetMousePointer(this, vbDefault);
        selectForCorrection(mFolder_Owner);
        if (lookup == PathLookup::Taken)
            MsgBox(QStringLiteral("Cannot add ") + owner +
                       QStringLiteral(". The name already exists.") +
                       QStringLiteral(" Please specify a different name."),
                   vbCritical, QStringLiteral("User Entry Error!"));
        return;
    }
    // In modify mode a free name closes the dialog with nothing saved.
    if (gModifyMode) {
        closeDialog();
        return;
    }
    bool added = false;
    AddFolderOwnerRecord(owner, added);
    // A failed add closes the dialog instead of keeping it open.
    if (!added) {
        closeDialog();
        return;
    }
    // Set only after the add succeeds, with the owner name in its stored form.
    gNewNodeKey = TreeNodeKey(NodeLevels::FolderOwner, {EncodeSpecialChars(owner)});
    SetMousePointer(this, vbDefault);
    if (wantsAnother())
        selectForCorrection(mFolder_Owner);
    else
        closeDialog();
}
