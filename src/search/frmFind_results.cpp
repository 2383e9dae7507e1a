// What the user does with the result rows: the popup, Delete, Rename or Modify through the
// entry dialogs, the double click, and the Delete key of the look-in tree.
#include "search/frmFind.h"

#include "entry_dialogs/comments_box.h"
#include "entry_dialogs/frmAddDocument.h"
#include "entry_dialogs/frmAddFileCabinet.h"
#include "entry_dialogs/frmAddFileFolder.h"
#include "entry_dialogs/frmAddHangingFolder.h"
#include "platform/ui/events.h"
#include "platform/ui/modal.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/pointer.h"
#include "record_store/document_dates.h"
#include "record_store/guarded_changes.h"
#include "search/look_in_node.h"
#include "search/result_list_model.h"
#include "search/search_kinds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QTreeView>
#include <QTreeWidget>
#include <memory>

namespace {

// This is the title of each box in this file that refuses an action for want of a selection.
const QString kUserError = QStringLiteral("User Error.");

// The dialog of a kind's level in modify mode: its boxes written from the entry, its parent
// boxes locked.
std::unique_ptr<EntryDialog> entryDialogFor(const SearchKind& kind, const NodeRecord& entry) {
    std::unique_ptr<EntryDialog> dialog;
    // Document kinds prefill the date, the active flag and the comments. Folder levels get only
    // the path boxes filled below, and any other level gets no dialog.
    if (kind.documents()) {
        auto document = std::make_unique<frmAddDocument>();
        document->mDocumentDate->setText(FormatDocumentDate(entry.Document_Date));
        document->mChkActive->setChecked(entry.Active_Document == QLatin1String("YES"));
        document->mComments->setText(entry.Comments);
        dialog = std::move(document);
    } else if (kind.level == NodeLevels::FileFolder) {
        dialog = std::make_unique<frmAddFileFolder>();
    } else if (kind.level == NodeLevels::HangingFolder) {
        dialog = std::make_unique<frmAddHangingFolder>();
    } else if (kind.level == NodeLevels::FileCabinet) {
        dialog = std::make_unique<frmAddFileCabinet>();
    } else {
        return nullptr;
    }
    // There is one name per level from the owner down, and at most five names, one per box. Only
    // the last name's box is enabled. For example, three names fill owner, cabinet and hanging
    // folder, and only the hanging folder box can be edited.
    const QStringList names = PathNames(entry);
    QLineEdit* boxes[] = {dialog->mFolder_Owner, dialog->mFile_Cabinet, dialog->mHanging_Folder,
                          dialog->mFile_Folder, dialog->mDocument};
    for (qsizetype i = 0; i < names.size(); ++i) {
        boxes[i]->setText(names.at(i));
        boxes[i]->setEnabled(i == names.size() - 1);
    }
    return dialog;
}

} // namespace

QList<int> frmFind::availableRows() const {
    QList<int> rows;
    const QModelIndexList selected = ListView1->selectionModel()->selectedRows();
    for (const QModelIndex& index : selected) {
        // Ghosted rows are left out.
        if (!mResults->rowAt(index.row()).ghosted)
            rows.append(index.row());
    }
    // The rows are sorted so they come in list order, whatever order they were selected in.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void frmFind::ListView1_MouseDown(int button, const QPoint& position) {
    if (button != Qt::RightButton)
        return;
    try {
        SetMousePointer(this, vbHourglass);
        // With a selection the popup opens. With rows but none selected the user is told. An empty
        // list does nothing.
        if (ListView1->selectionModel()->hasSelection()) {
            SetMousePointer(this, vbDefault);
            // The popup opens centred horizontally on the pointer.
            const QPoint at = ListView1->viewport()->mapToGlobal(position);
            mnuPopup->popup(at - QPoint(mnuPopup->sizeHint().width() / 2, 0));
        } else if (mResults->rowCount() > 0) {
            SetMousePointer(this, vbDefault);
            MsgBox(QStringLiteral("Please select a record."), vbCritical, kUserError);
        }
    } catch (...) {
    }
    SetMousePointer(this, vbDefault);
}

void frmFind::mnuPopupDelete_Click() {
    try {
        SetMousePointer(this, vbHourglass);
        const SearchKind* kind = FindSearchKind(cmbFolderType->currentText());
        // Without a known kind no row is used, which ends in the selection message below.
        const QList<int> rows = kind ? availableRows() : QList<int>();
        QList<NodeRecord> entries;
        for (int row : rows) {
            // Once the loop ends, gCurrentNode holds the last entry's record.
            gCurrentNode = EntryOfRow(*kind, mResults->rowAt(row));
            entries.append(gCurrentNode);
        }
        // One question and one action: a No, or a deletion that fails, keeps every entry.
        bool deleted = false;
        DeleteNodesConfirmed(entries, true, deleted);
        if (deleted) {
            for (int row : rows)
                mResults->setGhosted(row);
        }
        if (!rows.isEmpty()) {
            // The search runs again after any selection, whether the deletion went through or not.
            cmdRun_Click();
        } else {
            SetMousePointer(this, vbDefault);
            MsgBox(QStringLiteral("Please select record(s)."), vbInformation, kUserError);
        }
    } catch (...) {
    }
    SetMousePointer(this, vbDefault);
}

void frmFind::mnuPopupRename_Click() {
    try {
        // This is set before any dialog opens, so the entry dialogs open in modify mode.
        gModifyMode = true;
        const QList<int> rows = availableRows();
        if (rows.isEmpty()) {
            SetMousePointer(this, vbDefault);
            MsgBox(QStringLiteral("Please select an entry."), vbInformation, kUserError);
            return;
        }
        // Only the first available row is edited, even when several are selected.
        const int row = rows.first();
        const QTreeWidgetItem* location = selectedNode();
        // The tree's key is kept because PopulateTree rebuilds the tree and loses the selection.
        const QString locationKey =
            location ? location->data(0, kLookInKeyRole).toString() : QString();
        if (const SearchKind* kind = FindSearchKind(cmbFolderType->currentText())) {
            gCurrentNode = EntryOfRow(*kind, mResults->rowAt(row));
            if (std::unique_ptr<EntryDialog> dialog = entryDialogFor(*kind, gCurrentNode)) {
                DoEvents();
                ShowModal(*dialog);
            }
            // The row is rewritten from gCurrentNode after the dialog closes, keeping its ghosted
            // flag.
            ResultRow shown = RowOfEntry(gCurrentNode);
            shown.ghosted = mResults->rowAt(row).ghosted;
            mResults->setRow(row, shown);
        }
        // The tree is rebuilt and the earlier place selected again whether or not a kind was
        // found.
        PopulateTree();
        reselectLocation(locationKey);
    } catch (...) {
    }
    SetMousePointer(this, vbDefault);
}

void frmFind::ListView1_DblClick() {
    mnuPopupRename_Click();
}

void frmFind::tv1_KeyDown(int keyCode) {
    if (keyCode == Qt::Key_Delete)
        mnuPopupDelete_Click();
}
