#include "record_store/copy_and_paste.h"

#include "platform/app/runtime_error.h"
#include "platform/engine/dbengine.h"
#include "platform/ui/msgbox.h"
#include "record_store/database_access.h"
#include "record_store/encoding.h"
#include "record_store/marks_and_moves.h"
#include "record_store/node_statements.h"
#include "record_store/sql_fragments.h"

#include <functional>

namespace {

const QString kErrorTitle = QStringLiteral("Error!.");

// The rows of the Record_Marked selection.
const SqlPiece& markedRows() {
    static const SqlPiece marked{QStringLiteral("[Record_Marked] = ?"), {true}};
    return marked;
}

// Inserts an unmarked copy of every marked row: every column but Counter, links and file
// information included, so that the copy is the row as it was.
bool copyMarkedRowsInPlace() {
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
                   QStringLiteral(", 0 from records where ") + markedRows().text,
               ok, markedRows().params);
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

// Runs the steps of one action in one transaction. Each step is a writer that reports its own
// failure; the first that fails ends the action, and the steps before it are rolled back.
bool runAsOneAction(const std::function<bool()>& steps) {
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

bool isParentLevel(const QString& level) {
    return level == NodeLevels::FolderOwner || level == NodeLevels::FileCabinet ||
           level == NodeLevels::HangingFolder || level == NodeLevels::FileFolder;
}

} // namespace

void ClearRecordMarks(bool& ok) {
    ExecuteSQL(QStringLiteral("Update Records Set [Record_Marked] = ? where  ") + markedRows().text,
               ok, QVariantList{false} + markedRows().params);
}

void PasteMarkedRecords(const NodeRecord& target, bool copyMode, bool& ok) {
    ok = false;
    if (!isParentLevel(target.NodeLevel))
        return;
    ok = runAsOneAction([&] {
        if (copyMode && !copyMarkedRowsInPlace())
            return false;
        if (!removeRowsReplacedBy(markedRows(), target))
            return false;
        bool moved = false;
        MoveMarkedRecords(target, moved);
        return moved;
    });
}

void CopyMarkedRecords(const NodeRecord& source, const NodeRecord& target, bool& ok) {
    ClearRecordMarks(ok);
    if (!ok)
        return;
    ok = false;
    bool legal = false;
    CanMoveNodeTo(source, target, legal);
    if (!legal)
        return;
    ok = runAsOneAction([&] {
        bool done = false;
        SetRecordMarked(source, true, done);
        if (!done || !copyMarkedRowsInPlace() || !removeRowsReplacedBy(markedRows(), target))
            return false;
        MoveMarkedRecords(target, done);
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
    ok = runAsOneAction([&] {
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
