// Delete: the selected tree node with everything under it, or the selected documents of the
// list, after one question for the whole command.
#include "explorer/current_node.h"
#include "explorer/document_row_record.h"
#include "explorer/frmDatabaseExplorer.h"
#include "explorer/tree_item_node.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/pointer.h"
#include "record_store/fill_node_record.h"
#include "record_store/guarded_changes.h"
#include "record_store/tree_keys.h"

#include <QTreeWidget>

namespace {

// Deletes the selected node; whatever the answer, its parent is selected afterwards. False
// when there is nothing to delete (no node, or the root).
bool deleteInTree(frmDatabaseExplorer& window, bool& ask) {
    QTreeWidgetItem* node = window.selectedNode();
    if (!node)
        return false;
    const QTreeWidgetItem* current = CurrentOrSelectedNode(window);
    QStringList parentKeys = KeysUpToRoot(current ? current->parent() : nullptr);
    NodeRecord record;
    FillNodeRecordFromTree(TreeItemNode(node), record);
    bool deleted = false;
    if (record.NodeLevel == NodeLevels::FolderOwner) {
        DeleteFolderOwnerConfirmed(record, ask, deleted);
        ask = false;
        if (deleted) {
            window.PopulateTree();
            parentKeys = QStringList{TreeKeys::Root};
        }
    } else if (record.NodeLevel.isEmpty() || record.NodeLevel == NodeLevels::Root) {
        window.SetMenusForLevel(record);
        return false;
    } else {
        DeleteNodeConfirmed(record, ask, deleted);
        ask = false;
        if (deleted)
            window.PopulateTree();
    }
    window.reselectAfterRebuild(parentKeys, frmDatabaseExplorer::SortOnReselect::Children);
    return true;
}

// Deletes the selected documents of the list after one question, as one action: a No, or a
// deletion that fails, leaves every one of them in place.
bool deleteInList(frmDatabaseExplorer& window, bool& ask) {
    const QTreeWidgetItem* folder = window.selectedNode();
    if (!folder)
        return false;
    const QList<QTreeWidgetItem*> rows = SelectedRows(*window.ListView1);
    if (rows.isEmpty())
        return false;
    QList<NodeRecord> documents;
    for (const QTreeWidgetItem* row : rows)
        documents.append(DocumentOfRow(*folder, *row));
    bool deleted = false;
    DeleteNodesConfirmed(documents, ask, deleted);
    ask = false;
    NodeRecord record;
    FillNodeRecordFromTree(TreeItemNode(folder), record);
    window.ShowDocuments(record);
    record.NodeLevel = NodeLevels::FileFolder;
    window.SetMenusForLevel(record);
    return true;
}

} // namespace

void frmDatabaseExplorer::mnuDelete_Click() {
    try {
        SetMousePointer(this, vbHourglass);
        bool ask = true;
        const bool found =
            focusWidget() == tv1 ? deleteInTree(*this, ask) : deleteInList(*this, ask);
        if (!found) {
            SetMousePointer(this, vbDefault);
            MsgBox(QStringLiteral("You must select an entry to delete it.") +
                       QStringLiteral("\r\n") + QStringLiteral("The entry cannot be the database."),
                   vbInformation, QStringLiteral("User Error."));
        }
    } catch (...) {
    }
    SetMousePointer(this, vbDefault);
}
