// Cut, copy and paste. The "clipboard" is the marked rows of the table: Cut and Copy mark the
// selected entry and remember which rows they marked, Paste moves those of them still marked
// under the selected tree node (after a Copy it leaves copies of them behind). A new Cut or
// Copy clears only the marks the last one set, and forgets its rows.
#include "explorer/document_row_record.h"
#include "explorer/frmDatabaseExplorer.h"
#include "explorer/ghosted_rows.h"
#include "explorer/tree_item_node.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/pointer.h"
#include "record_store/copy_and_paste.h"
#include "record_store/fill_node_record.h"
#include "record_store/marks_and_moves.h"

#include <QTreeWidget>

void frmDatabaseExplorer::installClipboard() {
    connect(mnuCopy, &QAction::triggered, this, &frmDatabaseExplorer::mnuCopy_Click);
    connect(mnuCut, &QAction::triggered, this, &frmDatabaseExplorer::mnuCut_Click);
    connect(mnuPaste, &QAction::triggered, this, &frmDatabaseExplorer::mnuPaste_Click);
    // Cut, Copy and Paste turn Edit > Paste on and off between two selections; the popup
    // item and the toolbar button follow it, so none of them offers a paste the others refuse.
    connect(mnuPaste, &QAction::enabledChanged, this, [this](bool enabled) {
        mnuPopupPaste->setEnabled(enabled);
        if (QAction* button = toolbarButton(9))
            button->setEnabled(enabled);
    });
}

int frmDatabaseExplorer::confirmReplace() {
    return MsgBox(QStringLiteral("If the files in the existing folder have the same name") +
                      QStringLiteral(" as files in the target folder, they will be replaced. Do "
                                     "you still want to continue?"),
                  vbYesNo + vbQuestion + vbDefaultButton1, QStringLiteral("Confirm Replace"));
}

void frmDatabaseExplorer::mnuCopy_Click() {
    try {
        mCopyMode = true;
        MarkRecords();
        mnuPaste->setEnabled(true);
    } catch (...) {
    }
}

void frmDatabaseExplorer::mnuCut_Click() {
    try {
        mCopyMode = false;
        MarkRecords();
        mnuPaste->setEnabled(true);
    } catch (...) {
    }
}

void frmDatabaseExplorer::mnuPaste_Click() {
    try {
        bool success = false;
        PasteRecords(success);
        if (success) {
            MarkRecords();
            mnuPaste->setEnabled(false);
        }
    } catch (...) {
    }
    SetMousePointer(this, vbDefault);
}

void frmDatabaseExplorer::MarkRecords() {
    bool ok = false;
    // Marking on top of marks that could not be cleared would leave them behind in the place
    // of the entry cut.
    ClearRecordMarks(mClipboardRows, ok);
    if (!ok)
        return;
    // The marks are gone, and so is what an earlier cut dimmed.
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        SetGhosted(*ListView1->topLevelItem(i), false);
    QTreeWidgetItem* node = selectedNode();
    if (!node)
        return;
    if (focusWidget() == tv1) {
        NodeRecord entry;
        FillNodeRecordFromTree(TreeItemNode(node), entry);
        FillNodeRecordFromTree(TreeItemNode(node), mClipboardRecord);
        MarkEntryRows(entry, mClipboardRows, ok);
        return;
    }
    for (QTreeWidgetItem* row : SelectedRows(*ListView1)) {
        SetGhosted(*row, !mCopyMode);
        FillNodeRecordFromTree(TreeItemNode(node), mClipboardRecord);
        mClipboardRecord.NodeLevel = NodeLevels::Document;
        MarkEntryRows(DocumentOfRow(*node, *row), mClipboardRows, ok);
        if (!ok)
            return;
    }
}

void frmDatabaseExplorer::PasteRecords(bool& success) {
    success = false;
    QTreeWidgetItem* node = selectedNode();
    if (!node)
        return;
    setListTitle(QString());
    const QString targetKey = node->data(0, kTreeKeyRole).toString();
    NodeRecord target;
    FillNodeRecordFromTree(TreeItemNode(node), target);
    bool legal = false;
    CanMoveNodeTo(mClipboardRecord, target, legal);
    if (!legal) {
        if (focusWidget() == tv1) {
            MsgBox(QStringLiteral("Cannot perform the paste operation on this node.") +
                       QStringLiteral("\r\n") +
                       QStringLiteral(
                           "You must selected a corresponding node in order to paste the data."),
                   vbOKOnly + vbCritical, QStringLiteral("User Error."));
        } else if (!SelectedRows(*ListView1).isEmpty()) {
            // Pasting documents where they are cancels the cut or copy.
            bool cleared = false;
            ClearRecordMarks(mClipboardRows, cleared);
            if (cleared) {
                for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
                    SetGhosted(*ListView1->topLevelItem(i), false);
                mnuPaste->setEnabled(false);
            }
        }
        return;
    }
    if (confirmReplace() != vbYes) {
        setDropHighlight(nullptr);
        return;
    }
    bool pasted = false;
    PasteMarkedRecords(mClipboardRecord, mClipboardRows.taken, target, mCopyMode, pasted);
    if (!pasted)
        return;
    if (target.NodeLevel == NodeLevels::Document || target.NodeLevel == NodeLevels::FileFolder) {
        ShowDocuments(target);
    } else {
        PopulateTree();
        reselectAfterRebuild({targetKey}, SortOnReselect::Siblings);
    }
    success = true;
}
