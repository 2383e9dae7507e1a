// File > Print Preview: the print window for the selected tree node.
#include "explorer/frmDatabaseExplorer.h"

#include "explorer/tree_item_node.h"
#include "platform/ui/modal.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/pointer.h"
#include "printing/frmPrint.h"
#include "record_store/fill_node_record.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// Title of every message box in this file.
const QString kPrinting = QStringLiteral("Printing...");

// True when the tree holds more than its root.
bool hasEntries(const QTreeWidget& tree) {
    // The iterator walks the tree in pre-order from the first top-level item. The const_cast is
    // needed because the iterator takes a non-const tree. The result is true only when a second
    // item follows the first: a tree holding just the root gives false.
    QTreeWidgetItemIterator node(const_cast<QTreeWidget*>(&tree));
    return *node && *++node;
}

} // namespace

void frmDatabaseExplorer::mnuPrint_Click() {
    // The check comes before the wait pointer is set, so this box shows the normal pointer.
    if (!hasEntries(*tv1)) {
        MsgBox(QStringLiteral("No records to print."), vbOKOnly + vbInformation, kPrinting);
        return;
    }
    const PointerScope wait(this, vbHourglass);
    try {
        QTreeWidgetItem* node = selectedNode();
        // A missing selection and the database node, whose key is "Db" in any letter case, are
        // both refused.
        if (!node || node->data(0, kTreeKeyRole)
                             .toString()
                             .compare(QLatin1String("Db"), Qt::CaseInsensitive) == 0) {
            MsgBox(QStringLiteral("You must select an item, other then Database to print."),
                   vbOKOnly + vbInformation, kPrinting);
            return;
        }
        FillNodeRecordFromTree(TreeItemNode(node), gCurrentNode);
        // gCurrentNode is filled from the node before the window is built, and the
        // selected-records text is cleared so that it keeps nothing from before.
        gSelectedRecordsText.clear();
        // The window lives on the stack and is destroyed when the function leaves this scope.
        frmPrint window(this);
        ShowModal(window);
    } catch (...) {
    }
}
