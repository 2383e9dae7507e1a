#pragma once

#include <QHash>
#include <QIcon>

class frmDatabaseExplorer;

// The pictures of the main window, by the image keys of its tree, list and toolbar.
namespace ExplorerIcons {
QHash<QString, QIcon> small();
QHash<QString, QIcon> large();
// Gives the menu commands the pictures of their toolbar buttons, and a few of their own.
void pictureTheMenus(frmDatabaseExplorer& window);
} // namespace ExplorerIcons
