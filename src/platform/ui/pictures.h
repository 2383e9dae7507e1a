#pragma once

#include <QHash>
#include <QIcon>
#include <QString>

// The pictures of buttons, menus and lists.
namespace Pictures {

// A picture by its freedesktop icon name ("edit-cut", "system-search", ...), from the desktop's
// icon theme; when the desktop sets no theme, from the theme installed with the program.
QIcon themed(const QString& name);

// The picture of a catalogue level by its image key: "Database" (the tree's root),
// "FolderOwner", "FileCabinet", "HangingFolder", "FileFolder" or "Document". Each looks unlike
// the others; a null icon for any other key.
QIcon level(const QString& imageKey);

// The pictures of all six levels by their image keys.
QHash<QString, QIcon> levels();

} // namespace Pictures
