/*
 * Resolves the node a command comes back to, and the chain of keys from a node up to the root.
 */
#include "explorer/current_node.h"

#include "explorer/frmDatabaseExplorer.h"
#include "explorer/tree_item_node.h"

QTreeWidgetItem* CurrentOrSelectedNode(const frmDatabaseExplorer& window) {
    // An empty current key means no node is current, so the selection stands in.
    return window.mCurrentNode.isEmpty() ? window.selectedNode()
                                         : window.nodeByKey(window.mCurrentNode);
}

QStringList KeysUpToRoot(const QTreeWidgetItem* node) {
    QStringList keys;
    for (; node; node = node->parent())
        keys.append(node->data(0, kTreeKeyRole).toString());
    return keys;
}
