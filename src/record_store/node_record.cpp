/*
 * Keeps the entry state shared between windows and the helpers that read a NodeRecord by its
 * level. A record's depth is the position of its NodeLevel in EntryLevels, from owner 0 to
 * document 4. PathNames and CanMoveNodeTo work from that depth, so a level outside the list has no
 * path and moves nowhere.
 */
#include "record_store/node_record.h"

#include <QStringList>

NodeRecord gCurrentNode;
bool gModifyMode = false;
QString gNewNodeKey;
bool gDatabaseOpened = false;
QString gSelectedRecordsText;

const QStringList& EntryLevels() {
    static const QStringList levels{NodeLevels::FolderOwner, NodeLevels::FileCabinet,
                                    NodeLevels::HangingFolder, NodeLevels::FileFolder,
                                    NodeLevels::Document};
    return levels;
}

QStringList PathNames(const NodeRecord& node) {
    const QStringList all{node.Folder_Owner, node.File_Cabinet, node.Hanging_Folder,
                          node.File_Folder, node.Document};
    const qsizetype depth = EntryLevels().indexOf(node.NodeLevel);
    // A depth of -1, as for the root, gives an empty list; a file folder at depth 3 keeps the
    // first four names.
    return depth < 0 ? QStringList() : all.mid(0, depth + 1);
}

void CanMoveNodeTo(const NodeRecord& source, const NodeRecord& target, bool& canMove) {
    canMove = false;
    // Each level moves only into the level above it, and never into its own parent.
    const QStringList& levels = EntryLevels();
    const qsizetype sourceDepth = levels.indexOf(source.NodeLevel);
    // Owners (depth 0) and unknown levels (-1) never move; a file folder may go only under a
    // hanging folder.
    if (sourceDepth < 1 || target.NodeLevel != levels.at(sourceDepth - 1))
        return;
    const QStringList sourceParent = PathNames(source).mid(0, sourceDepth);
    // The first sourceDepth names are the source's current parent, so a target with that same path
    // would leave the entry where it is.
    canMove = PathNames(target) != sourceParent;
}

void GetNodeName(const NodeRecord& node, QString& name, bool& isEntry) {
    isEntry = true;
    if (node.NodeLevel == NodeLevels::Document)
        name = node.Document;
    else if (node.NodeLevel == NodeLevels::FileFolder)
        name = node.File_Folder;
    else if (node.NodeLevel == NodeLevels::HangingFolder)
        name = node.Hanging_Folder;
    else if (node.NodeLevel == NodeLevels::FileCabinet)
        name = node.File_Cabinet;
    else if (node.NodeLevel == NodeLevels::FolderOwner)
        name = node.Folder_Owner;
    else {
        name.clear();
        isEntry = false;
    }
}

bool IsWithinFieldLength(const QString& text, const QString& level, qint16& maxLength) {
    if (EntryLevels().contains(level))
        maxLength = 40;
    // Counted in characters, as the table's width checks count them: a character outside the
    // basic plane takes two UTF-16 units.
    qsizetype characters = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A low surrogate right after a high one ends a pair already counted, so a letter plus one
        // emoji is 3 UTF-16 units but 2 characters.
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()))
            ++characters;
    }
    return characters <= maxLength;
}
