#pragma once

#include "record_store/node_record.h"
#include "record_store/tree_node.h"

// Fills the four folder names and the level of a record from a tree node and its ancestors,
// as the tree shows them. Document and the other fields keep their values.
void FillNodeRecordFromTree(const TreeNodeView& node, NodeRecord& record);
