// Tools > Find Files: the search window, after which the tree is rebuilt, since the search
// window may have deleted or renamed entries.
#include "explorer/frmDatabaseExplorer.h"

#include "explorer/tree_order.h"
#include "platform/ui/modal.h"
#include "platform/ui/pointer.h"
#include "search/frmFind.h"

#include <QTreeWidget>

void frmDatabaseExplorer::mnuFindFiles_Click() {
    try {
        SetMousePointer(this, vbHourglass);
        const QString remembered = selectedNode() ? mCurrentNode : QString();
        {
            frmFind search;
            ShowModal(search);
        }
        PopulateTree();
        if (QTreeWidgetItem* node = remembered.isEmpty() ? nullptr : nodeByKey(remembered)) {
            mCurrentNode = remembered;
            SortChildrenByText(node->parent());
            selectNode(node);
        }
        tv1_Click();
    } catch (...) {
    }
    SetMousePointer(this, vbDefault);
}
