#pragma once

#include <QStringList>

class QTreeWidgetItem;
class frmDatabaseExplorer;

// The node a command comes back to after it has rebuilt the tree: the current node, or the
// selected one when a press on an empty part of the tree has left no node current (the
// selection, and with it everything the window shows, stays on that node). Null when the
// current key names no node any more.
QTreeWidgetItem* CurrentOrSelectedNode(const frmDatabaseExplorer& window);

// The keys of a node and of its ancestors up to the root, the node's own first: the places to
// come back to, nearest first, when the node itself is gone. Empty for no node.
QStringList KeysUpToRoot(const QTreeWidgetItem* node);
