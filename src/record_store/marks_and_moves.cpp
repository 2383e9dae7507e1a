/*
 * Keeps the shared Record_Marked flag, moves marked rows under a new parent and removes duplicate
 * rows. entryRows turns an entry into the SQL condition of its rows, and setMarks and MarkRows
 * write the flag through that condition. The RowMarks that MarkRows fills are what
 * MoveMarkedRecords and the ClearRecordMarks overloads later take, by Counter. Each write goes
 * through RunWriter, ExecuteSQL or RunAsOneAction, and ok reports its result.
 */
#include "record_store/marks_and_moves.h"

#include "platform/app/app.h"
#include "platform/engine/recordset.h"
#include "record_store/copy_and_paste.h"
#include "record_store/database_access.h"

#include <array>

namespace {

const QString kErrorTitle = QStringLiteral("Error!.");

// The rows of an entry and everything under it: a document by all its fields. Empty for a
// folder owner, which is never marked, and for any other level.
SqlPiece entryRows(const NodeRecord& entry) {
    // A document is matched by all its fields, so two rows that share the five names but differ
    // elsewhere are marked apart.
    if (entry.NodeLevel == NodeLevels::Document)
        return DocumentCondition(entry);
    if (entry.NodeLevel == NodeLevels::FileFolder || entry.NodeLevel == NodeLevels::HangingFolder ||
        entry.NodeLevel == NodeLevels::FileCabinet)
        return PathCondition(entry);
    // An empty condition text is the signal that callers test to skip writing altogether.
    return SqlPiece();
}

bool setMarks(const SqlPiece& rows, bool mark) {
    // The mark is bound first, ahead of the condition's own parameters, matching the order of the
    // placeholders.
    return RunWriter(QStringLiteral("Update records Set [Record_Marked] = ? where ") + rows.text,
                     QVariantList{mark} + rows.params, kErrorTitle);
}

// A row's level is its deepest filled name column, so each level's rows are told apart by the
// Null columns below it. Documents count as duplicates by their five names alone.
const std::array<QString, 5>& duplicateStatements() {
    // One statement per level, in the order owners, cabinets, hanging folders, file folders and
    // documents. Each keeps only the highest Counter of each group: three cabinet rows "A" under
    // owner "X" with Counters 4, 9 and 12 leave only 12.
    static const std::array<QString, 5> statements{{
        QStringLiteral(
            "Delete from Records where ( [Folder_Owner] IS NOT NULL and [File_Cabinet] IS NULL "
            "and [Counter] Not In (Select max(Counter) from records Where [Folder_Owner] IS NOT "
            "NULL and [File_Cabinet] IS NULL group by [Folder_Owner], [File_Cabinet] ))"),
        QStringLiteral(
            "Delete from Records where ( [File_Cabinet] IS NOT NULL and [Hanging_Folder] IS NULL "
            "and [Counter] Not In (Select max(Counter) from records Where [File_Cabinet] IS NOT "
            "NULL and [Hanging_Folder] IS NULL group by [File_Cabinet], [Folder_Owner] ))"),
        QStringLiteral(
            "Delete from Records where ( [File_Cabinet] IS NOT NULL and [Hanging_Folder] IS NOT "
            "NULL and [File_Folder] IS NULL and [Counter] Not In (Select max(Counter) from "
            "records where [File_Cabinet] IS NOT NULL and [Hanging_Folder] IS NOT NULL and "
            "[File_Folder] IS NULL group by [Hanging_Folder], [File_Cabinet], [Folder_Owner] ))"),
        QStringLiteral(
            "Delete from Records where ( [File_Cabinet] IS NOT NULL and [Hanging_Folder] IS NOT "
            "NULL and [File_Folder] IS NOT NULL and [Document] IS NULL and [Counter] Not In "
            "(Select max(Counter) from records where [File_Cabinet] IS NOT NULL and "
            "[Hanging_Folder] IS NOT NULL and [File_Folder] IS NOT NULL and [Document] IS NULL "
            "group by [File_Folder], [Hanging_Folder], [File_Cabinet], [Folder_Owner] ))"),
        QStringLiteral(
            "Delete from Records where ( [File_Cabinet] IS NOT NULL and [Hanging_Folder] IS NOT "
            "NULL and [File_Folder] IS NOT NULL and [Document] IS NOT NULL and [Counter] Not In "
            "(Select max(Counter) from records where [File_Cabinet] IS NOT NULL and "
            "[Hanging_Folder] IS NOT NULL and [File_Folder] IS NOT NULL and [Document] IS NOT "
            "NULL group by [Document], [File_Folder], [Hanging_Folder], [File_Cabinet], "
            "[Folder_Owner] ))"),
    }};
    return statements;
}

} // namespace

void SetRecordMarked(const NodeRecord& entry, bool mark, bool& ok) {
    ok = false;
    const SqlPiece rows = entryRows(entry);
    // A folder owner or an unlisted level gives no condition, so nothing is written and ok stays
    // false.
    if (rows.text.isEmpty())
        return;
    ok = setMarks(rows, mark);
}

void MarkRows(const SqlPiece& rows, RowMarks& marks, bool& ok) {
    ok = false;
    if (rows.text.isEmpty())
        return;
    RowMarks found;
    ok = RunAsOneAction([&] {
        // Read in the transaction that marks them, so that no other program's mark comes
        // between what is read here and what is marked.
        const std::unique_ptr<Recordset> read = OpenDataFile()->OpenRecordset(
            QStringLiteral("Select Counter, [Record_Marked] from records where ") + rows.text,
            dbOpenSnapshot, rows.params);
        // Every matching row goes into taken; only the rows found unmarked go into set, since
        // those are the only marks this call adds.
        for (; !read->Eof(); read->MoveNext()) {
            const qint64 counter = read->Fields(0).toLongLong();
            found.taken.append(counter);
            if (!read->Fields(1).toBool())
                found.set.append(counter);
        }
        // All matching rows are marked, already-marked ones included, but only those recorded in
        // set will later be cleared.
        return setMarks(rows, true);
    });
    // found is local, so on failure marks is left exactly as it was.
    if (!ok)
        return;
    // Lists are appended, so repeated markings build up: a row marked by two calls appears twice
    // in taken but only once in set, since the second call finds it already marked.
    marks.taken += found.taken;
    marks.set += found.set;
}

void MarkEntryRows(const NodeRecord& entry, RowMarks& marks, bool& ok) {
    MarkRows(entryRows(entry), marks, ok);
}

void ClearRecordMarks(const QList<qint64>& counters, bool& ok) {
    const SqlPiece rows = CountersIn(counters);
    // The added Record_Marked = true test leaves rows that are already unmarked untouched; false
    // and true bind in placeholder order, before the Counter list.
    ExecuteSQL(QStringLiteral("Update Records Set [Record_Marked] = ? where  [Record_Marked] = ? "
                              "and ") +
                   rows.text,
               ok, QVariantList{false, true} + rows.params);
}

void ClearRecordMarks(RowMarks& marks, bool& ok) {
    ClearRecordMarks(marks.set, ok);
    // marks is reset only when the clearing succeeded, so a failed clearing can be retried with
    // the same lists.
    if (ok)
        marks = RowMarks();
}

void MoveMarkedRecords(const NodeRecord& entry, const QList<qint64>& counters,
                       const NodeRecord& target, bool& ok) {
    ok = false;
    // A document cannot be a parent, and an unlisted level is rejected; in both cases nothing is
    // written and ok stays false.
    if (target.NodeLevel == NodeLevels::Document || !EntryLevels().contains(target.NodeLevel))
        return;
    const SqlPiece moving = MarkedRowsOf(entry, counters);
    // When MarkedRowsOf yields no condition, no update runs and ok stays false.
    if (moving.text.isEmpty())
        return;
    // Each marked row takes the target's path at the target's level and above.
    const SqlPiece path = PathAssignments(target, ColumnsUpFrom(target.NodeLevel));
    // Parameters bind in statement order: the path values, then the false for Record_Marked, then
    // the condition that selects the moving rows.
    ok = RunWriter(QStringLiteral("Update records Set ") + path.text +
                       QStringLiteral(", [Record_Marked] = ? where ") + moving.text,
                   path.params + QVariantList{false} + moving.params, App::Title());
}

void DeleteDuplicateRecords(bool& ok) {
    ok = false;
    for (const QString& statement : duplicateStatements()) {
        ExecuteSQL(statement, ok);
        if (!ok)
            return;
    }
}
