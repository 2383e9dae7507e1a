#pragma once

#include "record_store/node_record.h"

#include <QList>
#include <QString>
#include <QStringList>

// Keys of the catalogue trees: "db" for the root; otherwise the level's prefix followed by the
// stored (encoded) names of the entry's ancestors and its own, joined with "|". The encoding
// never leaves a "|" in a stored name, so no two paths share a key.
namespace TreeKeys {
inline const QString Root = QStringLiteral("db");
inline const QString FolderOwnerPrefix = QStringLiteral("Folder Owner: ");
inline const QString FileCabinetPrefix = QStringLiteral("File Cabinet: ");
inline const QString HangingFolderPrefix = QStringLiteral("Hanging Folder: ");
inline const QString FileFolderPrefix = QStringLiteral("File Folder: ");

// The prefix of a folder level ("" for any other level).
QString PrefixOf(const QString& level);
// The folder level a key names ("My Folders" for the root or an unknown key).
QString LevelOf(const QString& key);
} // namespace TreeKeys

// One folder level of the catalogue trees: its column and the image key of its picture.
struct TreeLevel {
    QString column;
    QString image;
};

// The four folder levels below the root, in tree order.
const QList<TreeLevel>& TreeLevels();

// The key of an entry from its stored names, owner first.
QString TreeNodeKey(const QString& level, const QStringList& storedNames);
// The key of a record's entry; its display names are encoded first.
QString TreeNodeKey(const NodeRecord& node);
