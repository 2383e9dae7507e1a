// The New commands: an entry one level below the selected tree node, through the entry dialog
// of its level with the path of the node written into the dialog's locked boxes. Afterwards
// the tree is rebuilt with the new entry selected, or the document list shows the new
// documents.
#include "entry_dialogs/comments_box.h"
#include "entry_dialogs/frmAddDocument.h"
#include "entry_dialogs/frmAddFileCabinet.h"
#include "entry_dialogs/frmAddFileFolder.h"
#include "entry_dialogs/frmAddFolderOwner.h"
#include "entry_dialogs/frmAddHangingFolder.h"
#include "explorer/current_node.h"
#include "explorer/frmDatabaseExplorer.h"
#include "explorer/tree_item_node.h"
#include "explorer/tree_order.h"
#include "platform/ui/events.h"
#include "platform/ui/modal.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/pointer.h"
#include "record_store/document_dates.h"
#include "record_store/fill_node_record.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

// The names of the selected node's path, owner first, through its file folder.
QStringList folderNames(const NodeRecord& path) {
    return {path.Folder_Owner, path.File_Cabinet, path.Hanging_Folder, path.File_Folder};
}

// Writes the parents' names into the dialog's upper boxes and locks them; empties its own box.
void writeParents(EntryDialog& dialog, const QStringList& parents) {
    const QList<QLineEdit*> boxes{dialog.mFolder_Owner, dialog.mFile_Cabinet,
                                  dialog.mHanging_Folder, dialog.mFile_Folder, dialog.mDocument};
    for (qsizetype i = 0; i < parents.size(); ++i) {
        boxes.at(i)->setText(parents.at(i));
        boxes.at(i)->setEnabled(false);
    }
    boxes.at(parents.size())->setText(QString());
}

// The path of the selected node when it names an entry at the given depth (1 = owner ...).
bool selectedPathReaches(frmDatabaseExplorer& window, qsizetype depth, NodeRecord& path) {
    QTreeWidgetItem* node = window.selectedNode();
    if (!node)
        return false;
    FillNodeRecordFromTree(TreeItemNode(node), path);
    return !folderNames(path).at(depth - 1).isEmpty();
}

void refuse(const QString& text) {
    MsgBox(text, vbInformation, QStringLiteral("User Error."));
}

// The key of the node to come back to when the dialog added nothing.
QString rememberedKey(const frmDatabaseExplorer& window) {
    const QTreeWidgetItem* node = CurrentOrSelectedNode(window);
    return node ? node->data(0, kTreeKeyRole).toString() : window.mCurrentNode;
}

// After a folder-level dialog: the rebuilt tree selects the entry that the dialog saved last,
// else the node that was current before; gNewNodeKey is left naming the node selected.
void rebuildAndReselect(frmDatabaseExplorer& window, const QString& remembered) {
    window.PopulateTree();
    QTreeWidgetItem* target = gNewNodeKey.isEmpty() ? nullptr : window.nodeByKey(gNewNodeKey);
    if (!target) {
        gNewNodeKey = remembered;
        target = window.nodeByKey(remembered);
    }
    if (target) {
        window.mCurrentNode = target->data(0, kTreeKeyRole).toString();
        SortChildrenByText(target->parent());
        window.selectNode(target);
    }
    window.tv1_Click();
}

// New File Cabinet, New Hanging Folder and New File Folder: the selected node's path needs a
// name at the level just above the new entry's; a node below that level lends its ancestors.
template <typename Dialog>
void newFolderEntry(frmDatabaseExplorer& window, qsizetype parents, const QString& refusal) {
    gModifyMode = false;
    gNewNodeKey.clear();
    NodeRecord path;
    const QString remembered = rememberedKey(window);
    if (!selectedPathReaches(window, parents, path)) {
        refuse(refusal);
        return;
    }
    {
        Dialog dialog;
        writeParents(dialog, folderNames(path).mid(0, parents));
        ShowModal(dialog);
    }
    rebuildAndReselect(window, remembered);
}

template <typename Command> void boundary(frmDatabaseExplorer* window, const Command& command) {
    try {
        SetMousePointer(window, vbHourglass);
        command();
    } catch (...) {
    }
    SetMousePointer(window, vbDefault);
}

} // namespace

void frmDatabaseExplorer::mnuNewFolderOwner_Click() {
    boundary(this, [this] {
        gModifyMode = false;
        const QString remembered = rememberedKey(*this);
        gNewNodeKey.clear();
        {
            frmAddFolderOwner dialog;
            dialog.mFolder_Owner->setText(QString());
            ShowModal(dialog);
        }
        rebuildAndReselect(*this, remembered);
    });
}

void frmDatabaseExplorer::mnuNewFileCabinet_Click() {
    boundary(this, [this] {
        newFolderEntry<frmAddFileCabinet>(
            *this, 1,
            QStringLiteral("You must selected a corresponding Folder Owner in order to add a new "
                           "File Cabinet."));
    });
}

void frmDatabaseExplorer::mnuNewHangingFolder_Click() {
    boundary(this, [this] {
        newFolderEntry<frmAddHangingFolder>(
            *this, 2,
            QStringLiteral("You must selected a corresponding File Cabinet in order to add a new "
                           "Hanging Folder."));
    });
}

void frmDatabaseExplorer::mnuNewFileFolder_Click() {
    boundary(this, [this] {
        newFolderEntry<frmAddFileFolder>(
            *this, 3,
            QStringLiteral("You must selected a corresponding Hanging Folder in order to add a "
                           "new File Folder."));
    });
}

void frmDatabaseExplorer::mnuNewDocument_Click() {
    boundary(this, [this] {
        gModifyMode = false;
        NodeRecord path;
        if (!selectedPathReaches(*this, 4, path)) {
            refuse(QStringLiteral(
                "You must select a corresponding File Folder in order to add a new Document."));
            return;
        }
        {
            frmAddDocument dialog;
            writeParents(dialog, folderNames(path));
            dialog.mDocumentDate->setText(FormatDocumentDate(Clock::today()));
            dialog.mChkActive->setChecked(true);
            dialog.mComments->setText(QString());
            ShowModal(dialog);
        }
        ShowDocuments(path);
    });
}
