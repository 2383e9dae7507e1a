// Menus, popup menu and toolbar by the level of the selected node; the toolbar and popup
// forwarders; the View menu.
#include "explorer/frmDatabaseExplorer.h"

#include "explorer/menu_states.h"
#include "platform/ui/pointer.h"

#include <QMenu>
#include <QStatusBar>
#include <QToolBar>

void frmDatabaseExplorer::SetMenusForLevel(const NodeRecord& node) {
    // Every enable state here comes from the node's level and whether a database is open; the
    // toolbar then copies what the menus end up with.
    const LevelMenuStates states = MenuStatesForLevel(node.NodeLevel, gDatabaseOpened);
    mnuPopupNewFolderOwner->setEnabled(states.newFolderOwner);
    mnuPopupFileCabinet->setEnabled(states.newFileCabinet);
    mnuPopupHangingFolder->setEnabled(states.newHangingFolder);
    mnuPopupFileFolder->setEnabled(states.newFileFolder);
    mnuPopupDocument->setEnabled(states.newDocument);
    mnuNewFolderOwner->setEnabled(states.newFolderOwner);
    mnuNewFileCabinet->setEnabled(states.newFileCabinet);
    mnuNewHangingFolder->setEnabled(states.newHangingFolder);
    mnuNewFileFolder->setEnabled(states.newFileFolder);
    mnuNewDocument->setEnabled(states.newDocument);
    if (states.clipboard) {
        // When clipboard commands are allowed, the popup items copy the main items' current state,
        // which this method leaves untouched.
        mnuPopupCopy->setEnabled(mnuCopy->isEnabled());
        mnuPopupCut->setEnabled(mnuCut->isEnabled());
        mnuPopupPaste->setEnabled(mnuPaste->isEnabled());
    } else {
        // Otherwise all six clipboard items, in both menus, are disabled.
        for (QAction* item : {mnuPopupCopy, mnuPopupCut, mnuPopupPaste, mnuCopy, mnuCut, mnuPaste})
            item->setEnabled(false);
    }
    for (QAction* item : {mnuPopupDelete, mnuPopupRename, mnuDelete, mnuRename})
        item->setEnabled(states.deleteAndRename);
    mnuPopupOpen->setEnabled(states.open);
    mnuOpen->setEnabled(states.open);
    mnuFindFiles->setEnabled(states.findFiles);
    mnuPopupPrintPreview->setEnabled(states.printPreview);
    mnuPrint->setEnabled(states.printPreview);

    // Maps toolbar indexes to menu items. Each button reads its item's state, so this must run
    // after the menu items have been set above.
    const QList<QPair<int, QAction*>> buttons{
        {1, mnuNewFolderOwner}, {2, mnuNewFileCabinet}, {3, mnuNewHangingFolder},
        {4, mnuNewFileFolder},  {5, mnuNewDocument},    {7, mnuCut},
        {8, mnuCopy},           {9, mnuPaste},          {10, mnuDelete},
        {12, mnuFindFiles},     {13, mnuPrint},
    };
    for (const auto& [index, item] : buttons) {
        // An index that toolbarButton does not resolve is skipped.
        if (QAction* button = toolbarButton(index))
            button->setEnabled(item->isEnabled());
    }
    // The help button at index 15 is enabled at every level.
    if (QAction* help = toolbarButton(15))
        help->setEnabled(true);
}

void frmDatabaseExplorer::Toolbar1_ButtonClick(int index) {
    // The hourglass lasts for the whole handler, including the command it runs.
    const PointerScope wait(this, vbHourglass);
    const QHash<int, QAction*> handlers{
        {1, mnuNewFolderOwner}, {2, mnuNewFileCabinet}, {3, mnuNewHangingFolder},
        {4, mnuNewFileFolder},  {5, mnuNewDocument},    {7, mnuCut},
        {8, mnuCopy},           {9, mnuPaste},          {10, mnuDelete},
        {12, mnuFindFiles},     {13, mnuPrint},         {15, mnuContents},
    };
    // An index missing from the table gives null and does nothing.
    if (QAction* item = handlers.value(index))
        runMenuItem(item);
}

// Each popup item runs the matching main-menu action, so both menus share one handler.
void frmDatabaseExplorer::mnuPopupNewFolderOwner_Click() {
    runMenuItem(mnuNewFolderOwner);
}
void frmDatabaseExplorer::mnuPopupFileCabinet_Click() {
    runMenuItem(mnuNewFileCabinet);
}
void frmDatabaseExplorer::mnuPopupHangingFolder_Click() {
    runMenuItem(mnuNewHangingFolder);
}
void frmDatabaseExplorer::mnuPopupFileFolder_Click() {
    runMenuItem(mnuNewFileFolder);
}
void frmDatabaseExplorer::mnuPopupDocument_Click() {
    runMenuItem(mnuNewDocument);
}
void frmDatabaseExplorer::mnuPopupDelete_Click() {
    runMenuItem(mnuDelete);
}
void frmDatabaseExplorer::mnuPopupRename_Click() {
    runMenuItem(mnuRename);
}
void frmDatabaseExplorer::mnuPopupCopy_Click() {
    runMenuItem(mnuCopy);
}
void frmDatabaseExplorer::mnuPopupCut_Click() {
    runMenuItem(mnuCut);
}
void frmDatabaseExplorer::mnuPopupPaste_Click() {
    runMenuItem(mnuPaste);
}
void frmDatabaseExplorer::mnuPopupFind_Click() {
    runMenuItem(mnuFindFiles);
}
void frmDatabaseExplorer::mnuPopupPrintPreview_Click() {
    runMenuItem(mnuPrint);
}

void frmDatabaseExplorer::showPopupAt(const QPoint& globalPosition) {
    // The popup opens centred horizontally on the pointer.
    mnuPopup->popup(globalPosition - QPoint(mnuPopup->sizeHint().width() / 2, 0));
}

void frmDatabaseExplorer::mnuStatusbar_Click() {
    const PointerScope busy(this, vbArrowHourglass);
    // Visibility follows the check mark, and the layout is then redone so the panes take up or
    // give back the band's room.
    StatusBar1->setVisible(mnuStatusbar->isChecked());
    picSplitterContainer_Resize();
}

void frmDatabaseExplorer::mnuToolbar_Click() {
    const PointerScope busy(this, vbArrowHourglass);
    Toolbar1->setVisible(mnuToolbar->isChecked());
    picSplitterContainer_Resize();
}
