#include "record_store/copy_and_paste.h"

#include "platform/app/app.h"
#include "platform/app/runtime_error.h"
#include "platform/engine/dbengine.h"
#include "platform/engine/recordset.h"
#include "platform/ui/msgbox.h"
#include "record_store/database_access.h"
#include "record_store/encoding.h"
#include "record_store/marks_and_moves.h"
#include "record_store/node_statements.h"
#include "record_store/sql_fragments.h"

namespace {

const QString kErrorTitle = QStringLiteral("Error!.");
const QString kNothingToPaste =
    QStringLiteral("The entries that were cut or copied are no longer marked in their place. "
                   "Please cut or copy them again.");

// Inserts an unmarked copy of every row of marked: every column but Counter, links and file
// information included, so that the copy is the row as it was.
bool copyRowsInPlace(const SqlPiece& marked) {
    static const QString columns = QStringLiteral(
        "[Folder_Owner], [File_Cabinet], [Hanging_Folder], [File_Folder], [Document], "
        "[Active_Document], [Document_Date], [Comments], [Document_Link], [Document_Link_Size], "
        "[Document_Link_Directory], [Document_Link_HadDocumentLink], [Document_Link_Type], "
        "[Document_Link_CreationDate], [Document_Link_LastModified], "
        "[Document_Link_LastAccessDate], [Document_Link_IsReadOnly], [Document_Link_IsNormal], "
        "[Document_Link_IsHidden], [Document_Link_IsArchived], [Document_Link_IsTemporary], "
        "[Document_Link_IsCompressed], [Document_Link_IsSystem], [Document_Link_IsDirectory]");
    bool ok = false;
    ExecuteSQL(QStringLiteral("Insert Into records (") + columns +
                   QStringLiteral(", [Record_Marked]) Select ") + columns +
                   QStringLiteral(", 0 from records where ") + marked.text,
               ok, marked.params);
    return ok;
}

// Removes the rows under target that share a path with a row about to move there (the rows
// that meet arriving), leaving the arriving rows themselves alone. Each arriving row looks up
// its namesakes under the target through the path index, so the cost follows the size of the
// entry, not that of the target.
bool removeRowsReplacedBy(const SqlPiece& arriving, const NodeRecord& target) {
    QStringList terms;
    QVariantList params = arriving.params;
    const qsizetype depth = EntryLevels().indexOf(target.NodeLevel);
    for (qsizetype level = 0; level < EntryLevels().size(); ++level) {
        const QString column = EntryLevels().at(level);
        if (level <= depth) {
            terms.append(QStringLiteral("replaced.[%1] = ?").arg(column));
            params.append(EncodeSpecialChars(NameAt(target, column)));
        } else {
            terms.append(QStringLiteral("replaced.[%1] IS arriving.[%1]").arg(column));
        }
    }
    params += arriving.params;
    bool ok = false;
    ExecuteSQL(QStringLiteral("Delete from records where Counter in (Select replaced.Counter from "
                              "(Select * from records where ") +
                   arriving.text + QStringLiteral(") as arriving, records as replaced where ") +
                   terms.join(QStringLiteral(" and ")) +
                   QStringLiteral(" and replaced.Counter not in (Select Counter from records "
                                  "where ") +
                   arriving.text + QStringLiteral("))"),
               ok, params);
    return ok;
}

// True when at least one row meets the condition. Read inside the action's transaction, so
// that what it finds is what the action's statements will change.
bool anyRow(const SqlPiece& rows) {
    const std::unique_ptr<Recordset> found =
        OpenDataFile()->OpenRecordset(QStringLiteral("Select Counter from records where ") +
                                          rows.text + QStringLiteral(" limit 1"),
                                      dbOpenSnapshot, rows.params);
    return !found->Eof();
}

bool isParentLevel(const QString& level) {
    return level == NodeLevels::FolderOwner || level == NodeLevels::FileCabinet ||
           level == NodeLevels::HangingFolder || level == NodeLevels::FileFolder;
}

} // namespace

bool RunAsOneAction(const std::function<bool()>& steps) {
    try {
        DBEngine().BeginTrans();
        // The data file stays open across the steps, so that each writer's own transaction
        // nests in this one.
        const std::unique_ptr<Database> session = OpenDataFile();
        if (!steps()) {
            DBEngine().Rollback();
            return false;
        }
        DBEngine().CommitTrans();
        return true;
    } catch (const RuntimeError& error) {
        DBEngine().Rollback();
        MsgBox(WriterFailureMessage(error.description), vbCritical, kErrorTitle);
    } catch (const std::exception& error) {
        DBEngine().Rollback();
        MsgBox(WriterFailureMessage(QString::fromLocal8Bit(error.what())), vbCritical, kErrorTitle);
    }
    return false;
}

void PasteMarkedRecords(const NodeRecord& source, const QList<qint64>& counters,
                        const NodeRecord& target, bool copyMode, bool& ok) {
    ok = false;
    const SqlPiece marked = MarkedRowsOf(source, counters);
    if (!isParentLevel(target.NodeLevel) || marked.text.isEmpty())
        return;
    ok = RunAsOneAction([&] {
        if (!anyRow(marked)) {
            // The marks no longer describe what was cut or copied: pasting whatever else is
            // marked would move rows the user never chose.
            MsgBox(WriterFailureMessage(kNothingToPaste), vbCritical, App::Title());
            return false;
        }
        if (copyMode && !copyRowsInPlace(marked))
            return false;
        if (!removeRowsReplacedBy(marked, target))
            return false;
        bool moved = false;
        MoveMarkedRecords(source, counters, target, moved);
        return moved;
    });
}

void CopyMarkedRecords(const NodeRecord& source, const NodeRecord& target, bool& ok) {
    ok = false;
    bool legal = false;
    CanMoveNodeTo(source, target, legal);
    if (!legal)
        return;
    ok = RunAsOneAction([&] {
        RowMarks marks;
        bool done = false;
        MarkEntryRows(source, marks, done);
        if (!done)
            return false;
        const SqlPiece marked = MarkedRowsOf(source, marks.taken);
        if (!copyRowsInPlace(marked) || !removeRowsReplacedBy(marked, target))
            return false;
        MoveMarkedRecords(source, marks.taken, target, done);
        return done;
    });
}

void MoveNodeRecord(const NodeRecord& source, const NodeRecord& target, bool& ok) {
    ok = false;
    bool legal = false;
    CanMoveNodeTo(source, target, legal);
    if (!legal)
        return;
    const bool document = source.NodeLevel == NodeLevels::Document;
    const SqlPiece moving = document ? DocumentCondition(source) : PathCondition(source);
    ok = RunAsOneAction([&] {
        if (!removeRowsReplacedBy(moving, target))
            return false;
        bool moved = false;
        if (document) {
            // Only the path changes: the document keeps every field it has.
            const SqlPiece path = PathAssignments(target, ColumnsUpFrom(NodeLevels::FileFolder));
            moved = RunWriter(QStringLiteral("Update records Set ") + path.text +
                                  QStringLiteral(" where ") + moving.text,
                              path.params + moving.params, kErrorTitle);
        } else {
            UpdateNodeRecord(source, target, moved);
        }
        return moved;
    });
}
