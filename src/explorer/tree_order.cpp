#include "explorer/tree_order.h"

#include "platform/engine/pattern.h"

#include <QSignalBlocker>
#include <QTreeWidget>
#include <algorithm>

void SortChildrenByText(QTreeWidgetItem* parent) {
    if (!parent)
        return;
    // Taking the children out and back must not look like a new selection.
    const QSignalBlocker quiet(parent->treeWidget());
    QList<QTreeWidgetItem*> children = parent->takeChildren();
    std::stable_sort(children.begin(), children.end(),
                     [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
                         return CompareNoCase(a->text(0), b->text(0)) < 0;
                     });
    parent->addChildren(children);
}
