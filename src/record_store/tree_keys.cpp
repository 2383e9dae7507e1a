/*
 * Maps folder levels to the key prefixes of the catalogue trees and back, and builds an entry's
 * key from its path names. Any level without a prefix, the document included, gets the root key.
 */
#include "record_store/tree_keys.h"

#include "record_store/encoding.h"

namespace TreeKeys {

QString PrefixOf(const QString& level) {
    if (level == NodeLevels::FolderOwner)
        return FolderOwnerPrefix;
    if (level == NodeLevels::FileCabinet)
        return FileCabinetPrefix;
    if (level == NodeLevels::HangingFolder)
        return HangingFolderPrefix;
    if (level == NodeLevels::FileFolder)
        return FileFolderPrefix;
    return QString();
}

QString LevelOf(const QString& key) {
    for (const QString& level : {NodeLevels::FileFolder, NodeLevels::HangingFolder,
                                 NodeLevels::FileCabinet, NodeLevels::FolderOwner}) {
        // The deepest level is tried first; a key matching no prefix, "db" included, falls through
        // to the root level.
        if (key.startsWith(PrefixOf(level)))
            return level;
    }
    return NodeLevels::Root;
}

} // namespace TreeKeys

QString TreeNodeKey(const QString& level, const QStringList& storedNames) {
    const QString prefix = TreeKeys::PrefixOf(level);
    if (prefix.isEmpty())
        return TreeKeys::Root;
    // A file cabinet with stored names A and B gives "File Cabinet: A|B".
    return prefix + storedNames.join(QLatin1Char('|'));
}

QString TreeNodeKey(const NodeRecord& node) {
    QStringList stored;
    // PathNames is empty for the root, whose level has no prefix, so it keys as "db".
    for (const QString& name : PathNames(node))
        stored.append(EncodeSpecialChars(name));
    return TreeNodeKey(node.NodeLevel, stored);
}

const QList<TreeLevel>& TreeLevels() {
    static const QList<TreeLevel> levels{
        {NodeLevels::FolderOwner, QStringLiteral("FolderOwner")},
        {NodeLevels::FileCabinet, QStringLiteral("FileCabinet")},
        {NodeLevels::HangingFolder, QStringLiteral("HangingFolder")},
        {NodeLevels::FileFolder, QStringLiteral("FileFolder")},
    };
    return levels;
}
