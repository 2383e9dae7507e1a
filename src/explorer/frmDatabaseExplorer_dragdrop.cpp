// Drag and drop: an entry dragged from the tree, or documents dragged from the list, onto a
// node of the tree move there, or are copied there with Ctrl held. A drag hovering near the
// tree's top or bottom edge scrolls the tree one line per tick of TmrTreeScroll.
#include "explorer/catalogue_view.h"
#include "explorer/document_row_record.h"
#include "explorer/frmDatabaseExplorer.h"
#include "explorer/tree_item_node.h"
#include "explorer/tree_scroll_zones.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/pointer.h"
#include "platform/ui/twips.h"
#include "record_store/copy_and_paste.h"
#include "record_store/fill_node_record.h"
#include "record_store/marks_and_moves.h"

#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

namespace {

// Hands the events of one widget to a handler before the widget sees them.
class EventHook : public QObject {
public:
    EventHook(QObject* parent, std::function<bool(QEvent*)> handler)
        : QObject(parent)
        , mHandler(std::move(handler)) {}

    bool eventFilter(QObject*, QEvent* event) override { return mHandler(event); }

private:
    std::function<bool(QEvent*)> mHandler;
};

// The keys held at a drop, added: 1 Shift, 2 Ctrl, 4 Alt.
int shiftState(Qt::KeyboardModifiers modifiers) {
    return (modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0) +
           (modifiers.testFlag(Qt::ControlModifier) ? 2 : 0) +
           (modifiers.testFlag(Qt::AltModifier) ? 4 : 0);
}

// What is being dragged, told by the selection: the selected tree node, or for a drag from
// the list the first selected document (the file folder itself when none is selected).
NodeRecord draggedEntry(const frmDatabaseExplorer& window) {
    NodeRecord source;
    const QTreeWidgetItem* node = window.selectedNode();
    if (!node)
        return source;
    if (!window.mDragFromTree) {
        const QList<QTreeWidgetItem*> rows = SelectedRows(*window.ListView1);
        if (!rows.isEmpty())
            return DocumentOfRow(*node, *rows.first());
    }
    FillNodeRecordFromTree(TreeItemNode(node), source);
    return source;
}

} // namespace

void frmDatabaseExplorer::installDragAndDrop() {
    auto* tree = static_cast<CatalogueView*>(tv1);
    auto* list = static_cast<CatalogueView*>(ListView1);
    tree->setDragDropMode(QAbstractItemView::DragDrop);
    list->setDragDropMode(QAbstractItemView::DragOnly);
    tree->onDragStart = [this](QMimeData& data) { tv1_OLEStartDrag(data); };
    list->onDragStart = [this](QMimeData&) { ListView1_OLEStartDrag(); };
    list->onDragEnd = [this] { TmrTreeScroll->stop(); };
    tree->onDragEnd = [this] {
        TmrTreeScroll->stop();
        // The press that started the drag selected the node, and the drag took the button's
        // release that would have followed: list and menus follow the selection as after a
        // click when nothing was dropped. A drop brings them up to date itself.
        if (!mDropPending)
            tv1_Click();
    };
    connect(TmrTreeScroll, &QTimer::timeout, this, &frmDatabaseExplorer::TmrTreeScroll_Timer);
    tv1->viewport()->installEventFilter(new EventHook(this, [this](QEvent* event) {
        switch (event->type()) {
        case QEvent::DragEnter:
            // Only the window's own drags get as far as the drag-over handler.
            event->setAccepted(
                CatalogueView::isOwnDrag(static_cast<QDragEnterEvent*>(event)->mimeData()));
            return true;
        case QEvent::DragMove: {
            auto* move = static_cast<QDragMoveEvent*>(event);
            Qt::DropAction effect = Qt::CopyAction;
            tv1_OLEDragOver(move->mimeData(), effect, move->position().toPoint());
            move->setDropAction(effect);
            move->setAccepted(effect != Qt::IgnoreAction);
            return true;
        }
        case QEvent::DragLeave:
            TmrTreeScroll->stop();
            setDropHighlight(nullptr);
            return true;
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            Qt::DropAction effect = Qt::CopyAction;
            tv1_OLEDragDrop(drop->mimeData(), effect, shiftState(drop->modifiers()),
                            drop->position().toPoint());
            drop->setDropAction(effect);
            drop->setAccepted(effect != Qt::IgnoreAction);
            return true;
        }
        case QEvent::MouseButtonRelease:
            tv1_MouseUp();
            return false;
        default:
            return false;
        }
    }));
}

void frmDatabaseExplorer::tv1_OLEStartDrag(QMimeData& data) {
    mDragFromTree = true;
    if (const QTreeWidgetItem* node = nodeByKey(mCurrentNode))
        data.setText(node->text(0));
    SetMousePointer(this, vbDefault);
}

void frmDatabaseExplorer::tv1_OLEDragOver(const QMimeData* data, Qt::DropAction& effect,
                                          const QPoint& position) {
    try {
        if (!CatalogueView::isOwnDrag(data)) {
            effect = Qt::IgnoreAction;
            return;
        }
        const int y = Twips::fromPixelsY(tv1->viewport()->mapTo(tv1, position).y());
        const int direction = TreeScrollDirection(y, Twips::fromPixelsY(tv1->height()));
        if (direction != 0) {
            mScrollDirection = static_cast<qint16>(direction);
            // Each drag-over must not restart the interval, or the tree would never scroll
            // while the pointer moves.
            if (!TmrTreeScroll->isActive())
                TmrTreeScroll->start();
        } else {
            TmrTreeScroll->stop();
        }
        QTreeWidgetItem* node = tv1->itemAt(position);
        if (!node) {
            setDropHighlight(nullptr);
            effect = Qt::IgnoreAction;
            return;
        }
        if (!selectedNode()) {
            const QSignalBlocker quiet(tv1);
            node->setSelected(true);
        }
        NodeRecord target;
        FillNodeRecordFromTree(TreeItemNode(node), target);
        bool legal = false;
        CanMoveNodeTo(draggedEntry(*this), target, legal);
        if (legal) {
            setDropHighlight(node);
        } else {
            setDropHighlight(nullptr);
            effect = Qt::IgnoreAction;
        }
    } catch (...) {
    }
    SetMousePointer(this, vbDefault);
}

void frmDatabaseExplorer::tv1_OLEDragDrop(const QMimeData* data, Qt::DropAction& effect, int shift,
                                          const QPoint& position) {
    try {
        const QTreeWidgetItem* target = tv1->itemAt(position);
        if (CatalogueView::isOwnDrag(data) && selectedNode() && dropHighlight() && target) {
            // The target is fixed here; the question and the work wait until the drag has
            // ended, so that the pointer is free to answer.
            const QString key = target->data(0, kTreeKeyRole).toString();
            mDropPending = true;
            QTimer::singleShot(0, this, [this, key, shift] { finishDrop(key, shift); });
        } else {
            effect = Qt::IgnoreAction;
            setDropHighlight(nullptr);
        }
    } catch (...) {
    }
    TmrTreeScroll->stop();
    SetMousePointer(this, vbDefault);
}

void frmDatabaseExplorer::finishDrop(const QString& targetKey, int shift) {
    mDropPending = false;
    try {
        QTreeWidgetItem* node = nodeByKey(targetKey);
        const bool confirmed = node && confirmReplace() == vbYes;
        if (!confirmed && mDragFromTree)
            tv1_Click();
        if (confirmed) {
            NodeRecord target;
            FillNodeRecordFromTree(TreeItemNode(node), target);
            if (const QTreeWidgetItem* selected = selectedNode()) {
                QList<NodeRecord> sources;
                if (mDragFromTree) {
                    NodeRecord source;
                    FillNodeRecordFromTree(TreeItemNode(selected), source);
                    sources.append(source);
                } else {
                    for (const QTreeWidgetItem* row : SelectedRows(*ListView1))
                        sources.append(DocumentOfRow(*selected, *row));
                }
                // One drop is one action: the first document that fails ends it with its one
                // message, and none has moved. The documents share target and keys, so when
                // one is refused or left alone by the keys, all of them are.
                const bool dropped = RunAsOneAction([&] {
                    for (const NodeRecord& source : sources) {
                        bool success = false;
                        DropRecords(source, target, shift, success);
                        if (!success)
                            return false;
                    }
                    return true;
                });
                // A copying drop gave up this window's cut or copy; its rows are forgotten once
                // that is committed, and kept with their marks when it was rolled back.
                if (dropped && shift == 2)
                    mClipboardRows = RowMarks();
            }
            clearList();
            setListTitle(QString());
            setStatusText(QString());
            PopulateTree();
            reselectAfterRebuild({targetKey}, SortOnReselect::Siblings);
        }
    } catch (...) {
    }
    setDropHighlight(nullptr);
    TmrTreeScroll->stop();
    SetMousePointer(this, vbDefault);
}

void frmDatabaseExplorer::DropRecords(const NodeRecord& source, const NodeRecord& target, int shift,
                                      bool& success) {
    success = false;
    bool legal = false;
    CanMoveNodeTo(source, target, legal);
    if (!legal)
        return;
    switch (shift) {
    case 0:
    case 1:
    case 4:
        MoveNodeRecord(source, target, success);
        break;
    case 2: {
        // A copy gives up this window's cut or copy, as every new marking does, so that no
        // paste takes part of an entry whose rows have moved; other programs' marks stay.
        bool cleared = false;
        ClearRecordMarks(mClipboardRows.set, cleared);
        if (cleared)
            CopyMarkedRecords(source, target, success);
        break;
    }
    default:
        break;
    }
}

void frmDatabaseExplorer::TmrTreeScroll_Timer() {
    tv1->verticalScrollBar()->triggerAction(mScrollDirection == -1
                                                ? QAbstractSlider::SliderSingleStepSub
                                                : QAbstractSlider::SliderSingleStepAdd);
}

void frmDatabaseExplorer::tv1_MouseUp() {
    TmrTreeScroll->stop();
    SetMousePointer(this, vbDefault);
}

QTreeWidgetItem* frmDatabaseExplorer::dropHighlight() const {
    return mDropHighlightKey.isEmpty() ? nullptr : nodeByKey(mDropHighlightKey);
}

void frmDatabaseExplorer::setDropHighlight(QTreeWidgetItem* node) {
    if (QTreeWidgetItem* previous = dropHighlight()) {
        previous->setData(0, Qt::BackgroundRole, QVariant());
        previous->setData(0, Qt::ForegroundRole, QVariant());
    }
    mDropHighlightKey = node ? node->data(0, kTreeKeyRole).toString() : QString();
    if (node) {
        node->setBackground(0, tv1->palette().brush(QPalette::Highlight));
        node->setForeground(0, tv1->palette().brush(QPalette::HighlightedText));
    }
}
