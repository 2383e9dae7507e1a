// Rename and modify: the tree's in-place rename of a folder-level entry, and Modify of a
// document of the list through the document dialog.
#include "entry_dialogs/comments_box.h"
#include "entry_dialogs/frmAddDocument.h"
#include "explorer/current_node.h"
#include "explorer/document_row_record.h"
#include "explorer/frmDatabaseExplorer.h"
#include "explorer/label_edit_delegate.h"
#include "explorer/tree_item_node.h"
#include "platform/ui/modal.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/pointer.h"
#include "record_store/document_dates.h"
#include "record_store/encoding.h"
#include "record_store/existence_checks.h"
#include "record_store/fill_node_record.h"
#include "record_store/guarded_changes.h"
#include "record_store/tree_keys.h"
#include "shell/window_helpers.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The tree's label editor reports to tv1_AfterLabelEdit once it has closed; the label takes
// the edited text only when the handler leaves Cancel False.
void attachLabelEditor(frmDatabaseExplorer& window) {
    // The delegate is installed only once; later renames find it already in place.
    if (qobject_cast<LabelEditDelegate*>(window.tv1->itemDelegate()))
        return;
    QTreeWidget* tree = window.tv1;
    // The lambda keeps a reference to the window, and the delegate is given the tree as its last
    // argument.
    window.tv1->setItemDelegate(new LabelEditDelegate(
        [&window, tree](const QPersistentModelIndex& node, const QString& text) {
            // The handler may trim newString, and it is the handler's text that gets written. The
            // index is persistent because a successful rename rebuilds the tree. The old node is
            // then gone, isValid fails and nothing is written.
            bool cancel = false;
            QString newString = text;
            window.tv1_AfterLabelEdit(cancel, newString);
            if (!cancel && node.isValid())
                tree->model()->setData(node, newString);
        },
        tree));
}

void startLabelEdit(frmDatabaseExplorer& window) {
    QTreeWidgetItem* node = window.selectedNode();
    bool cancel = false;
    // The handler can veto the edit, for the root; the item becomes editable only when it is not
    // vetoed.
    window.tv1_BeforeLabelEdit(cancel);
    if (cancel || !node)
        return;
    attachLabelEditor(window);
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    window.tv1->editItem(node, 0);
}

// Modify: the document dialog opens on the row's document with its folder locked; the list
// is rebuilt when it has closed.
void modifyDocument(frmDatabaseExplorer& window, const QTreeWidgetItem& folder,
                    const QTreeWidgetItem& row) {
    // The record is built from the folder and the first selected row, and its link is read so that
    // the dialog and gCurrentNode hold the full document.
    NodeRecord document = DocumentOfRow(folder, row);
    ReadDocumentLink(document);
    gCurrentNode = document;
    {
        frmAddDocument dialog;
        dialog.mFolder_Owner->setText(gCurrentNode.Folder_Owner);
        dialog.mFile_Cabinet->setText(gCurrentNode.File_Cabinet);
        dialog.mHanging_Folder->setText(gCurrentNode.Hanging_Folder);
        dialog.mFile_Folder->setText(gCurrentNode.File_Folder);
        dialog.mDocument->setText(gCurrentNode.Document);
        dialog.mDocumentDate->setText(FormatDocumentDate(gCurrentNode.Document_Date));
        dialog.mChkActive->setChecked(gCurrentNode.Active_Document == QLatin1String("YES"));
        dialog.mComments->setText(gCurrentNode.Comments);
        // The four folder-level boxes are locked, so only the document's own fields can be
        // changed.
        for (QLineEdit* box : {dialog.mFolder_Owner, dialog.mFile_Cabinet, dialog.mHanging_Folder,
                               dialog.mFile_Folder})
            box->setEnabled(false);
        ShowModal(dialog);
    }
    window.ShowDocuments(gCurrentNode);
}

} // namespace

void frmDatabaseExplorer::mnuRename_Click() {
    try {
        SetMousePointer(this, vbHourglass);
        // Set for both branches and not reset in this handler.
        gModifyMode = true;
        bool found = false;
        // With the tree in focus the selected node is renamed in place; otherwise the list's first
        // selected row is modified through the dialog.
        if (focusWidget() == tv1) {
            found = selectedNode() != nullptr;
            if (found)
                startLabelEdit(*this);
        } else {
            QTreeWidgetItem* folder = selectedNode();
            const QList<QTreeWidgetItem*> rows = SelectedRows(*ListView1);
            found = folder && !rows.isEmpty();
            if (found)
                modifyDocument(*this, *folder, *rows.first());
        }
        if (!found) {
            SetMousePointer(this, vbDefault);
            MsgBox(QStringLiteral("You must selected an entry in order to modify it."),
                   vbInformation, QStringLiteral("User Error."));
        }
    } catch (...) {
    }
    SetMousePointer(this, vbDefault);
}

void frmDatabaseExplorer::tv1_DblClick() {
    try {
        startLabelEdit(*this);
    } catch (...) {
    }
    SetMousePointer(this, vbDefault);
}

void frmDatabaseExplorer::tv1_BeforeLabelEdit(bool& cancel) {
    try {
        // The root is the database itself: it has no name to edit.
        const QTreeWidgetItem* node = selectedNode();
        // Only the root is vetoed; cancel is left as the caller set it for every other node.
        if (node && node->data(0, kTreeKeyRole).toString() == TreeKeys::Root) {
            SetMousePointer(this, vbDefault);
            cancel = true;
        }
    } catch (...) {
    }
    SetMousePointer(this, vbDefault);
}

// The checks run in order: empty text, unchanged text, no selection, then length. Each one leaves
// by setting cancel, which keeps the label's old text.
void frmDatabaseExplorer::tv1_AfterLabelEdit(bool& cancel, QString& newString) {
    try {
        newString = TrimText(newString);
        if (newString.isEmpty()) {
            MsgBox(QStringLiteral("Incorrect Entry!.  Please enter a value."), vbCritical,
                   QStringLiteral("User Error!"));
            cancel = true;
            return;
        }
        QTreeWidgetItem* node = selectedNode();
        // A name left as it was changes nothing and is no duplicate of itself.
        if (node && node->text(0) == newString) {
            cancel = true;
            return;
        }
        SetMousePointer(this, vbHourglass);
        cancel = false;
        if (!node) {
            SetMousePointer(this, vbDefault);
            MsgBox(QStringLiteral("You must select an entry to rename it."), vbInformation,
                   QStringLiteral("User Error."));
            return;
        }
        const QTreeWidgetItem* current = CurrentOrSelectedNode(*this);
        // The parent's keys are taken before PopulateTree deletes every node, so the parent can be
        // found again by key afterwards. If none of the keys is found, the root is selected.
        const QStringList parentKeys = KeysUpToRoot(current ? current->parent() : nullptr);
        NodeRecord record;
        FillNodeRecordFromTree(TreeItemNode(node), record);
        qint16 maximum = 0;
        // The length is checked on the encoded text, because encoding special characters can
        // lengthen it. maximum is filled with the level's limit for the message.
        if (!IsWithinFieldLength(EncodeSpecialChars(newString), record.NodeLevel, maximum)) {
            SetMousePointer(this, vbDefault);
            MsgBox(QStringLiteral("You have exceeded the allowable length which must be less or "
                                  "equal to: ") +
                       QString::number(maximum) + QStringLiteral(".") + kCrLf +
                       QStringLiteral(" This may be due to the internal conversion of special "
                                      "characters.") +
                       kCrLf +
                       QStringLiteral(
                           "Please minimize the number of special characters for you entry."),
                   vbCritical, QStringLiteral("User Error!"));
            cancel = true;
            return;
        }
        bool renamed = false;
        // Folder owners are renamed by their own routine; every other level goes through the
        // checked rename. Both report success through renamed.
        if (record.NodeLevel == NodeLevels::FolderOwner)
            RenameFolderOwner(record, newString, renamed);
        else
            RenameNodeChecked(record, newString, renamed);
        if (!renamed) {
            cancel = true;
            SetMousePointer(this, vbDefault);
            return;
        }
        PopulateTree();
        // The renamed node's parent is selected again and its children are sorted, so the new name
        // moves to its place in order.
        reselectAfterRebuild(parentKeys, SortOnReselect::Children);
    } catch (...) {
    }
    SetMousePointer(this, vbDefault);
}
