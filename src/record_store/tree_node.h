#pragma once

#include <QString>
#include <memory>

// What the record store needs of a node of a catalogue tree (the explorer's or the search
// window's): its key, its text as shown, and its parent. The tree's root is the node
// without a parent.
class TreeNodeView {
public:
    virtual ~TreeNodeView() = default;
    virtual QString key() const = 0;
    virtual QString text() const = 0;
    virtual std::unique_ptr<TreeNodeView> parent() const = 0; // null at the root
};
