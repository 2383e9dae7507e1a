// Tools > Find Files: the search window, after which the tree is rebuilt, since the search
// window may have deleted or renamed entries.
#include "explorer/current_node.h"
#include "explorer/frmDatabaseExplorer.h"

#include "platform/ui/modal.h"
#include "platform/ui/pointer.h"
#include "search/frmFind.h"

#include <QTreeWidget>

void frmDatabaseExplorer::mnuFindFiles_Click() {
    try {
        SetMousePointer(this, vbHourglass);
        // The search window may delete the node or a folder above it: the way up to the root
        // is remembered, so that the nearest place still there is shown afterwards.
        QStringList remembered;
        if (const QTreeWidgetItem* selected = selectedNode()) {
            const QTreeWidgetItem* current = CurrentOrSelectedNode(*this);
            remembered = KeysUpToRoot(current ? current : selected);
        }
        {
            frmFind search;
            ShowModal(search);
        }
        PopulateTree();
        reselectAfterRebuild(remembered, SortOnReselect::Siblings);
    } catch (...) {
    }
    SetMousePointer(this, vbDefault);
}
