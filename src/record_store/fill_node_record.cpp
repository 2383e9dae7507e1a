/*
 * Fills a record's level and folder names from a tree node by reading the level from the node's
 * key, then climbing parents. The node's own text goes into its level's field; the loop then takes
 * one parent for each level above it in EntryLevels. The climb stops early at a missing parent, at
 * the top node, or at a parent whose key belongs to another level.
 */
#include "record_store/fill_node_record.h"

#include "record_store/tree_keys.h"

namespace {

QString& fieldOf(NodeRecord& record, const QString& level) {
    // Any level other than the three folder levels maps to Folder_Owner.
    if (level == NodeLevels::FileFolder)
        return record.File_Folder;
    if (level == NodeLevels::HangingFolder)
        return record.Hanging_Folder;
    if (level == NodeLevels::FileCabinet)
        return record.File_Cabinet;
    return record.Folder_Owner;
}

} // namespace

void FillNodeRecordFromTree(const TreeNodeView& node, NodeRecord& record) {
    record.Folder_Owner.clear();
    record.File_Cabinet.clear();
    record.Hanging_Folder.clear();
    record.File_Folder.clear();
    record.NodeLevel.clear();

    // The level is told by the key's prefix alone, so names that contain a level's text or
    // the root's text cannot mislead it.
    QString level = TreeKeys::LevelOf(node.key());
    record.NodeLevel = level;
    if (level == NodeLevels::Root)
        return;
    fieldOf(record, level) = node.text();

    std::unique_ptr<TreeNodeView> current;
    const TreeNodeView* reached = &node;
    qsizetype depth = EntryLevels().indexOf(level);
    while (depth > 0) {
        const QString above = EntryLevels().at(depth - 1);
        std::unique_ptr<TreeNodeView> parent = reached->parent();
        // A parent that has no parent of its own is the top of the tree, so its text never lands
        // in a name field.
        if (!parent || !parent->parent() || !parent->key().startsWith(TreeKeys::PrefixOf(above)))
            break;
        fieldOf(record, above) = parent->text();
        // current owns the parent just reached, which keeps reached valid for the next step up.
        current = std::move(parent);
        reached = current.get();
        --depth;
    }
}
