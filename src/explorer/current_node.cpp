#include "explorer/current_node.h"

#include "explorer/frmDatabaseExplorer.h"

QTreeWidgetItem* CurrentOrSelectedNode(const frmDatabaseExplorer& window) {
    return window.mCurrentNode.isEmpty() ? window.selectedNode()
                                         : window.nodeByKey(window.mCurrentNode);
}
