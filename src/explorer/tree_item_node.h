#pragma once

#include "record_store/tree_node.h"

#include <QTreeWidgetItem>

// The data role under which a catalogue tree's items hold their keys.
inline constexpr int kTreeKeyRole = Qt::UserRole;

// A catalogue tree's item seen by the record store.
class TreeItemNode : public TreeNodeView {
public:
    explicit TreeItemNode(const QTreeWidgetItem* item)
        : mItem(item) {}
    QString key() const override { return mItem->data(0, kTreeKeyRole).toString(); }
    QString text() const override { return mItem->text(0); }
    std::unique_ptr<TreeNodeView> parent() const override {
        return mItem->parent() ? std::make_unique<TreeItemNode>(mItem->parent()) : nullptr;
    }

private:
    const QTreeWidgetItem* mItem;
};
