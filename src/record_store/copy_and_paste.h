#pragma once

#include "record_store/node_record.h"

// Copying and moving entries under a new parent through the Record_Marked selection, as cut,
// copy and paste and drag and drop do.
//
// An entry that arrives under its new parent replaces the rows there that share a path with
// it (the same names down to the same level): they are removed, and the arriving rows keep
// their own fields. Nothing else is removed, so rows that held one path before the move keep
// doing so wherever they lie. Each of these actions runs as one transaction: the first step
// that fails shows its message and nothing of the action remains.

// Clears every mark of the table.
void ClearRecordMarks(bool& ok);

// Pastes the marked rows under target (the new parent). In copy mode the marked rows are
// copied in place first, with every column but Counter, so that the copies stay where the
// marked rows were. The marked rows then move under target and lose their marks.
void PasteMarkedRecords(const NodeRecord& target, bool copyMode, bool& ok);

// Copies source with everything under it to target: every mark is cleared, the source is
// marked, copied in place, and the marked rows are moved. Nothing runs when target is no legal
// new parent of source.
void CopyMarkedRecords(const NodeRecord& source, const NodeRecord& target, bool& ok);

// Moves source with everything under it to target. A document is found by all its fields and
// keeps them, Null values included.
void MoveNodeRecord(const NodeRecord& source, const NodeRecord& target, bool& ok);
