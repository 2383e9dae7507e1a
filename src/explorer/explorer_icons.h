#pragma once

#include <QHash>
#include <QIcon>

// The pictures of the main window, by the image keys of its tree, list and toolbar.
namespace ExplorerIcons {
QHash<QString, QIcon> small();
QHash<QString, QIcon> large();
} // namespace ExplorerIcons
