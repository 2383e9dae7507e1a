#include "record_store/marks_and_moves.h"

#include "platform/app/app.h"
#include "record_store/database_access.h"
#include "record_store/sql_fragments.h"

#include <array>

namespace {

// A row's level is its deepest filled name column, so each level's rows are told apart by the
// Null columns below it. Documents count as duplicates by their five names alone.
const std::array<QString, 5>& duplicateStatements() {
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
    SqlPiece condition;
    if (entry.NodeLevel == NodeLevels::Document)
        condition = DocumentCondition(entry);
    else if (entry.NodeLevel == NodeLevels::FileFolder ||
             entry.NodeLevel == NodeLevels::HangingFolder ||
             entry.NodeLevel == NodeLevels::FileCabinet)
        condition = PathCondition(entry);
    else
        return;
    ok = RunWriter(QStringLiteral("Update records Set [Record_Marked] = ? where ") + condition.text,
                   QVariantList{mark} + condition.params, QStringLiteral("Error!."));
}

void MoveMarkedRecords(const NodeRecord& entry, const QList<qint64>& counters,
                       const NodeRecord& target, bool& ok) {
    ok = false;
    if (target.NodeLevel == NodeLevels::Document || !EntryLevels().contains(target.NodeLevel))
        return;
    const SqlPiece moving = MarkedRowsOf(entry, counters);
    if (moving.text.isEmpty())
        return;
    // Each marked row takes the target's path at the target's level and above.
    const SqlPiece path = PathAssignments(target, ColumnsUpFrom(target.NodeLevel));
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
