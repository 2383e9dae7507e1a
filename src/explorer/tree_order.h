#pragma once

class QTreeWidgetItem;

// Orders the children of a tree node by their text as the catalogue compares names, without
// regard to letter case. Each child keeps its own children. A null node is left alone.
void SortChildrenByText(QTreeWidgetItem* parent);
