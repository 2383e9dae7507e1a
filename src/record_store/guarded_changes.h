#pragma once

#include "record_store/node_record.h"

#include <QString>

// The changes the windows ask for: each refuses a name that already exists or asks before it
// deletes, reports a refusal in a box, and sets ok (its last argument) True only when the
// change was committed. A read or write failure is reported once, by the check or writer.

// Modifies a document: oldDocument selects the stored row, newDocument gives the values.
// Refuses an edit that changes nothing and a new name that the file folder already holds.
void EditDocumentRecord(const NodeRecord& oldDocument, const NodeRecord& newDocument, bool& ok);

// Renames a folder-level entry with its subtree, unless its parent already holds the new name
// (its current name, in any letter case, included).
void RenameNodeChecked(const NodeRecord& entry, const QString& newName, bool& ok);

// Adds the entry of the record under its ancestors, unless name is already taken there.
void AddNodeChecked(const NodeRecord& node, const QString& name, bool& ok);

// Deletes an entry with everything under it, after a Yes to its question when ask is True.
void DeleteNodeConfirmed(const NodeRecord& entry, bool ask, bool& deleted);

// Deletes the entries with everything under them as one action, after a Yes to the first
// entry's question when ask is True: that question speaks for all of them. The first deletion
// that fails shows its message and none of the entries is deleted. deleted is True when all of
// them were deleted.
void DeleteNodesConfirmed(const QList<NodeRecord>& entries, bool ask, bool& deleted);

// Deletes a folder owner with everything it holds, after a Yes to its question when ask is True.
void DeleteFolderOwnerConfirmed(const NodeRecord& owner, bool ask, bool& ok);

// Adds the row of a new folder owner; no duplicate check (the caller checks first).
void AddFolderOwnerRecord(const QString& name, bool& ok);

// Renames a folder owner with everything it holds, unless another owner holds the new name;
// leaves a row of its own under the new name.
void RenameFolderOwner(const NodeRecord& owner, const QString& newName, bool& ok);
