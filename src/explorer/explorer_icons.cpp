#include "explorer/explorer_icons.h"

#include "platform/ui/pictures.h"

namespace {

QHash<QString, QIcon> pictures() {
    QHash<QString, QIcon> images;
    for (const char* level :
         {"Database", "FolderOwner", "FileCabinet", "HangingFolder", "FileFolder", "Document"})
        images.insert(QLatin1String(level), Pictures::level(QLatin1String(level)));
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

QHash<QString, QIcon> large() {
    return pictures();
}

} // namespace ExplorerIcons
