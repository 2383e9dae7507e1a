#pragma once

#include "record_store/node_record.h"

#include <QString>

// The four writers of one entry. Each runs one statement in a transaction of its own, sets ok
// to True only when it was committed, and shows the writer's failure message otherwise. A
// record outside the five entry levels runs nothing and leaves ok False.

// Rewrites a document (all eight document columns) or moves a folder-level entry with its
// subtree under the parent that newValues names; entry selects the rows. Owners never move.
void UpdateNodeRecord(const NodeRecord& entry, const NodeRecord& newValues, bool& ok);

// Gives a folder-level entry a new name (display form) throughout its subtree. Documents are
// renamed through UpdateNodeRecord.
void RenameNodeRecord(const NodeRecord& entry, const QString& newName, bool& ok);

// Adds the row of a new entry at its level; no duplicate check.
void InsertNodeRecord(const NodeRecord& node, bool& ok);

// Deletes an entry with everything under it; a document is matched by all its fields.
void DeleteNodeRecord(const NodeRecord& entry, bool& ok);
