/*
 * Supplies the main window's picture tables and puts pictures on its menu commands. Both tables
 * come from one builder: the level pictures plus themed pictures for the toolbar commands, under
 * the same image keys the toolbar and tree use. pictureTheMenus looks those keys up for each menu
 * and popup pair, then gives a few commands with no such key themed pictures by name.
 */
#include "explorer/explorer_icons.h"

#include "explorer/frmDatabaseExplorer.h"

#include "platform/ui/pictures.h"

#include <QAction>
#include <QMenu>

namespace {

QHash<QString, QIcon> pictures() {
    QHash<QString, QIcon> images = Pictures::levels();
    // Each pair maps an image key to a theme icon name; insert replaces any level picture already
    // under the same key.
    const std::pair<const char*, const char*> commands[] = {
        {"Cut", "edit-cut"},       {"Copy", "edit-copy"},     {"Paste", "edit-paste"},
        {"Delete", "edit-delete"}, {"Find", "system-search"}, {"Print", "document-print-preview"},
        {"Help", "help-contents"},
    };
    for (const auto& [key, name] : commands)
        images.insert(QLatin1String(key), Pictures::themed(QLatin1String(name)));
    return images;
}

} // namespace

namespace ExplorerIcons {

QHash<QString, QIcon> small() {
    return pictures();
}

// Returns the same table as small(), since both call the one builder.
QHash<QString, QIcon> large() {
    return pictures();
}

void pictureTheMenus(frmDatabaseExplorer& window) {
    const QHash<QString, QIcon> pictures = small();
    const QList<QPair<QAction*, QString>> pictured{
        {window.mnuNewFolderOwner, "FolderOwner"},
        {window.mnuPopupNewFolderOwner, "FolderOwner"},
        {window.mnuNewFileCabinet, "FileCabinet"},
        {window.mnuPopupFileCabinet, "FileCabinet"},
        {window.mnuNewHangingFolder, "HangingFolder"},
        {window.mnuPopupHangingFolder, "HangingFolder"},
        {window.mnuNewFileFolder, "FileFolder"},
        {window.mnuPopupFileFolder, "FileFolder"},
        {window.mnuNewDocument, "Document"},
        {window.mnuPopupDocument, "Document"},
        {window.mnuCut, "Cut"},
        {window.mnuPopupCut, "Cut"},
        {window.mnuCopy, "Copy"},
        {window.mnuPopupCopy, "Copy"},
        {window.mnuPaste, "Paste"},
        {window.mnuPopupPaste, "Paste"},
        {window.mnuDelete, "Delete"},
        {window.mnuPopupDelete, "Delete"},
        {window.mnuFindFiles, "Find"},
        {window.mnuPopupFind, "Find"},
        {window.mnuPrint, "Print"},
        {window.mnuPopupPrintPreview, "Print"},
        {window.mnuContents, "Help"},
    };
    // A key missing from the table gives an empty icon through value(), which leaves the item with
    // no picture.
    for (const auto& [item, key] : pictured)
        item->setIcon(pictures.value(key));
    // These commands have no image key in the table, so they take theme icons by name directly.
    for (const auto& [item, name] :
         QList<QPair<QAction*, const char*>>{{window.mnuNew->menuAction(), "document-new"},
                                             {window.mnuPopupNew->menuAction(), "document-new"},
                                             {window.mnuOpen, "document-open"},
                                             {window.mnuPopupOpen, "document-open"},
                                             {window.mnuExportDatabase, "document-save-as"},
                                             {window.mnuExit, "application-exit"},
                                             {window.mnuAbout, "help-about"}})
        item->setIcon(Pictures::themed(QLatin1String(name)));
}

} // namespace ExplorerIcons
