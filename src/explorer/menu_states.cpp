/*
 * Maps a node level to the commands it enables. Each folder level enables creating only the next
 * level down, plus clipboard, delete, rename and print preview.
 */
#include "explorer/menu_states.h"

#include "record_store/node_record.h"

LevelMenuStates MenuStatesForLevel(const QString& level, bool databaseOpened) {
    LevelMenuStates states;
    const bool folderLevel = level == NodeLevels::FileFolder ||
                             level == NodeLevels::HangingFolder ||
                             level == NodeLevels::FileCabinet || level == NodeLevels::FolderOwner;
    if (!folderLevel) {
        // At the root only New Folder Owner depends on the database. open stays false and
        // findFiles keeps its default of true at every level.
        states.newFolderOwner = databaseOpened;
        return states;
    }
    states.newFileCabinet = level == NodeLevels::FolderOwner;
    states.newHangingFolder = level == NodeLevels::FileCabinet;
    states.newFileFolder = level == NodeLevels::HangingFolder;
    states.newDocument = level == NodeLevels::FileFolder;
    states.clipboard = true;
    states.deleteAndRename = true;
    states.printPreview = true;
    return states;
}
