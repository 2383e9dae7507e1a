#pragma once

class QTreeWidgetItem;
class frmDatabaseExplorer;

// The node a command comes back to after it has rebuilt the tree: the current node, or the
// selected one when a press on an empty part of the tree has left no node current (the
// selection, and with it everything the window shows, stays on that node). Null when the
// current key names no node any more.
QTreeWidgetItem* CurrentOrSelectedNode(const frmDatabaseExplorer& window);
