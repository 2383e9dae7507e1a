#pragma once

#include "record_store/node_record.h"

// The Record_Marked selection that cut, copy, paste and printing share, and the clean-up of
// rows a paste or a migration has doubled.

// Marks or unmarks an entry with everything under it (a document by all its fields) in one
// transaction. A folder owner is never marked: nothing runs and ok stays False.
void SetRecordMarked(const NodeRecord& entry, bool mark, bool& ok);

// Moves the marked rows of entry (see MarkedRowsOf: its subtree, or the documents of its file
// folder) under target (the new parent: file folder, hanging folder, cabinet or owner) and
// clears their marks, in one statement. Marks elsewhere, left by another program or an earlier
// run, are not the entry's and stay where they are.
void MoveMarkedRecords(const NodeRecord& entry, const NodeRecord& target, bool& ok);

// Removes duplicate rows level by level, owners first, keeping the highest Counter of each
// path; stops at the first statement that fails.
void DeleteDuplicateRecords(bool& ok);
