#pragma once

#include "record_store/tree_node.h"

#include <QTreeWidgetItem>

// The data role under which a look-in tree's items hold their keys.
inline constexpr int kLookInKeyRole = Qt::UserRole;

// A node of the search window's look-in tree seen by the record store.
class LookInNode : public TreeNodeView {
public:
    explicit LookInNode(const QTreeWidgetItem* item)
        : mItem(item) {}
    QString key() const override { return mItem->data(0, kLookInKeyRole).toString(); }
    QString text() const override { return mItem->text(0); }
    std::unique_ptr<TreeNodeView> parent() const override {
        return mItem->parent() ? std::make_unique<LookInNode>(mItem->parent()) : nullptr;
    }

private:
    const QTreeWidgetItem* mItem;
};
