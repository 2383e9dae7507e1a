// Selection and focus: the tree click that brings menus, titles and list up to date, the
// mouse, key and focus handlers of tree and list, and the routing of their events.
#include "explorer/frmDatabaseExplorer.h"

#include "explorer/tree_item_node.h"
#include "platform/ui/pointer.h"
#include "platform/ui/twips.h"
#include "record_store/fill_node_record.h"
#include "record_store/tree_keys.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// A menu, a popup or another window takes the keyboard only for a while: the list has not lost
// the focus to the tree, and its commands keep acting on its rows.
bool focusStaysWithTheList(Qt::FocusReason reason) {
    return reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason ||
           reason == Qt::ActiveWindowFocusReason;
}

} // namespace

void frmDatabaseExplorer::tv1_Click() {
    QTreeWidgetItem* node = selectedNode();
    if (node) {
        NodeRecord record;
        FillNodeRecordFromTree(TreeItemNode(node), record);
        bool canPaste = false;
        CanMoveNodeTo(mClipboardRecord, record, canPaste);
        if (!canPaste)
            mnuPaste->setEnabled(false);
        const bool owner = record.NodeLevel == NodeLevels::FolderOwner;
        mnuCopy->setEnabled(!owner);
        mnuCut->setEnabled(!owner);
        setListTitle(QString());
        setStatusText(QString());
        if (record.NodeLevel == NodeLevels::FileFolder) {
            ShowDocuments(record);
        } else {
            clearList();
            setListTitle(QString());
            setStatusText(QString());
        }
        SetMenusForLevel(record);
    }
    SetMousePointer(this, vbDefault);
}

void frmDatabaseExplorer::tv1_GotFocus() {
    mnuRename->setText(QStringLiteral("&Rename"));
    mnuPopupRename->setText(QStringLiteral("Rename"));
    mnuOpen->setVisible(false);
    mnuPopupOpen->setVisible(false);
    SetMousePointer(this, vbDefault);
}

void frmDatabaseExplorer::tv1_KeyDown(int keyCode, int) {
    if (keyCode == Qt::Key_Delete)
        runMenuItem(mnuDelete);
    SetMousePointer(this, vbDefault);
}

void frmDatabaseExplorer::tv1_MouseDown(int button, int, const QPoint& position) {
    if (button == Qt::RightButton) {
        // The popup acts on the node selected before: neither the selection nor the current
        // node changes.
        showPopupAt(tv1->viewport()->mapToGlobal(position));
    } else {
        QTreeWidgetItem* node = tv1->itemAt(position);
        mCurrentNode = node ? node->data(0, kTreeKeyRole).toString() : QString();
        if (node)
            selectNode(node);
    }
    SetMousePointer(this, vbDefault);
}

bool frmDatabaseExplorer::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == tv1->viewport() && type == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        tv1->setFocus(Qt::MouseFocusReason);
        tv1_MouseDown(press->button(), press->modifiers(), press->position().toPoint());
        // The tree's own handling would move the selection to a right-clicked node, or clear
        // it on a press beside every node.
        return press->button() == Qt::RightButton || !tv1->itemAt(press->position().toPoint());
    }
    if (watched == tv1->viewport() && type == QEvent::MouseButtonDblClick &&
        !tv1->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint()))
        return true;
    if (watched == tv1->viewport() && type == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() != Qt::RightButton)
        tv1_Click();
    if (watched == ListView1->viewport() && type == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::RightButton) {
            ListView1_MouseDown(press->button(), press->modifiers(), press->position().toPoint());
            return true;
        }
        if (press->button() == Qt::LeftButton)
            ListView1_OLEStartDrag();
    }
    if (type == QEvent::KeyPress && (watched == tv1 || watched == ListView1)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete) {
            if (watched == tv1)
                tv1_KeyDown(key->key(), key->modifiers());
            else
                ListView1_KeyDown(key->key(), key->modifiers());
            return true;
        }
    }
    if (type == QEvent::FocusIn && watched == tv1)
        tv1_GotFocus();
    if (type == QEvent::FocusIn && watched == ListView1)
        ListView1_GotFocus();
    if (type == QEvent::FocusOut && watched == ListView1 &&
        !focusStaysWithTheList(static_cast<QFocusEvent*>(event)->reason()))
        ListView1_LostFocus();
    if (type == QEvent::Resize && watched == picLeftPanel)
        picLeftPanel_Resize();
    if (type == QEvent::Resize && watched == picRightPanel)
        picRightPanel_Resize();
    if (watched == picVSplitter && (type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                                    type == QEvent::MouseButtonRelease)) {
        // x is measured in twips from the bar's left edge.
        const int x = Twips::fromPixelsX(qRound(static_cast<QMouseEvent*>(event)->position().x()));
        if (type == QEvent::MouseButtonPress)
            picVSplitter_MouseDown(x);
        else if (type == QEvent::MouseMove)
            picVSplitter_MouseMove(x);
        else
            picVSplitter_MouseUp(x);
        return true;
    }
    if (type == QEvent::MouseMove) {
        if (watched == tv1->viewport() || watched == static_cast<QObject*>(Toolbar1) ||
            watched == static_cast<QObject*>(StatusBar1))
            resetSplitterPointer(true);
        else if (watched == ListView1->viewport() ||
                 watched == static_cast<QObject*>(StatusBarTreeViewTop))
            resetSplitterPointer(false);
    }
    if (type == QEvent::MouseButtonPress && watched == static_cast<QObject*>(StatusBarListViewTop))
        resetSplitterPointer(false);
    return QMainWindow::eventFilter(watched, event);
}
