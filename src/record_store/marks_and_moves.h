#pragma once

#include "record_store/node_record.h"
#include "record_store/sql_fragments.h"

#include <QList>

// The Record_Marked selection that cut, copy, paste and printing share, and the clean-up of
// rows a paste or a migration has doubled.
//
// The selection is shared with every other program on the data file, so each of this
// program's markings (a cut, a copy, a print run) remembers its rows by Counter and clears
// only the marks it set itself.

// The rows one marking took, by Counter.
struct RowMarks {
    // Every row of its entries: what a paste moves or a print run prints.
    QList<qint64> taken;
    // Those of them that were unmarked until it marked them: the only marks it clears. A mark
    // that was there before, or that another program sets later, is that program's.
    QList<qint64> set;
};

// Marks or unmarks an entry with everything under it (a document by all its fields) in one
// transaction. A folder owner is never marked: nothing runs and ok stays False.
void SetRecordMarked(const NodeRecord& entry, bool mark, bool& ok);

// Marks the rows that meet the condition and adds them to marks, in one transaction, so that
// what marks holds is what this marking did. Nothing is added when the marking fails.
void MarkRows(const SqlPiece& rows, RowMarks& marks, bool& ok);

// Marks entry with everything under it, as SetRecordMarked does, and adds its rows to marks.
// A folder owner is never marked: nothing runs and ok stays False.
void MarkEntryRows(const NodeRecord& entry, RowMarks& marks, bool& ok);

// Clears the marks of the rows of these Counters, and no other mark.
void ClearRecordMarks(const QList<qint64>& counters, bool& ok);

// Clears the marks that this marking set and forgets its rows once they are cleared: a mark
// set on them afterwards is another program's, and the next clearing leaves it.
void ClearRecordMarks(RowMarks& marks, bool& ok);

// Moves the rows of counters that are still marked as entry's (see MarkedRowsOf: its subtree,
// or the documents of its file folder) under target (the new parent: file folder, hanging
// folder, cabinet or owner) and clears their marks, in one statement. Other marks, left by
// another program or an earlier run, even beside the entry's rows, stay where they are.
void MoveMarkedRecords(const NodeRecord& entry, const QList<qint64>& counters,
                       const NodeRecord& target, bool& ok);

// Removes duplicate rows level by level, owners first, keeping the highest Counter of each
// path; stops at the first statement that fails.
void DeleteDuplicateRecords(bool& ok);
