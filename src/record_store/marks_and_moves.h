#pragma once

#include "record_store/node_record.h"

// The Record_Marked selection that cut, copy, paste and printing share, and the clean-up of
// rows a paste or a migration has doubled.

// Marks or unmarks an entry with everything under it (a document by all its fields) in one
// transaction. A folder owner is never marked: nothing runs and ok stays False.
void SetRecordMarked(const NodeRecord& entry, bool mark, bool& ok);

// Moves the rows of counters that are still marked as entry's (see MarkedRowsOf: its subtree,
// or the documents of its file folder) under target (the new parent: file folder, hanging
// folder, cabinet or owner) and clears their marks, in one statement. Other marks, left by
// another program or an earlier run, even beside the entry's rows, stay where they are.
void MoveMarkedRecords(const NodeRecord& entry, const QList<qint64>& counters,
                       const NodeRecord& target, bool& ok);

// Removes duplicate rows level by level, owners first, keeping the highest Counter of each
// path; stops at the first statement that fails.
void DeleteDuplicateRecords(bool& ok);
