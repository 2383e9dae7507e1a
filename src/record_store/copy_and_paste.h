#pragma once

#include "record_store/node_record.h"

#include <functional>

// Copying and moving entries under a new parent through the Record_Marked selection, as cut,
// copy and paste and drag and drop do.
//
// An entry that arrives under its new parent replaces the rows there that share a path with
// it (the same names down to the same level): they are removed, and the arriving rows keep
// their own fields. Nothing else is removed, so rows that held one path before the move keep
// doing so wherever they lie. Each of these actions runs as one transaction: the first step
// that fails shows its message and nothing of the action remains.

// Runs the steps of one action in one transaction of the workspace, the data file open
// throughout, so that each writer's own transaction nests in it. Each step is a writer that
// reports its own failure and returns false; the first that fails ends the action and
// everything before it is rolled back. A failure to begin (the data file missing) shows the
// writer's failure message titled "Error!.". True when everything was committed.
bool RunAsOneAction(const std::function<bool()>& steps);

// Pastes the rows of counters that are still marked as source's (the entry cut or copied, see
// MarkedRowsOf) under target (the new parent). In copy mode those rows are copied in place
// first, with every column but Counter, so that the copies stay where they were. The rows then
// move under target and lose their marks. Other marks are left alone, also beside the source's
// rows; when none of counters is left marked there, nothing changes and a message says that
// the entries must be cut or copied again.
void PasteMarkedRecords(const NodeRecord& source, const QList<qint64>& counters,
                        const NodeRecord& target, bool copyMode, bool& ok);

// Copies source with everything under it to target: the source is marked, copied in place, and
// the rows marked are moved. Nothing runs when target is no legal new parent of source. Marks
// of other rows are left as they are.
void CopyMarkedRecords(const NodeRecord& source, const NodeRecord& target, bool& ok);

// Moves source with everything under it to target. A document is found by all its fields and
// keeps them, Null values included.
void MoveNodeRecord(const NodeRecord& source, const NodeRecord& target, bool& ok);
