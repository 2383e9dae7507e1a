/*
 * Turns one NodeRecord into a single update, insert or delete on the records table, run by
 * RunWriter. Each function sets ok to false first and returns without running anything for a level
 * it does not handle. Names are bound encoded, and the set or value marks' values come before the
 * where clause's, in the order of their marks.
 */
#include "record_store/node_statements.h"

#include "platform/app/app.h"
#include "platform/engine/errors.h"
#include "record_store/database_access.h"
#include "record_store/encoding.h"
#include "record_store/sql_fragments.h"

namespace {

bool isFolderLevel(const QString& level) {
    return level == NodeLevels::FolderOwner || level == NodeLevels::FileCabinet ||
           level == NodeLevels::HangingFolder || level == NodeLevels::FileFolder;
}

QString where(const SqlPiece& condition) {
    return QStringLiteral(" where ") + condition.text;
}

} // namespace

void UpdateNodeRecord(const NodeRecord& entry, const NodeRecord& newValues, bool& ok) {
    ok = false;
    SqlPiece set;
    if (entry.NodeLevel == NodeLevels::Document) {
        set.text = QStringLiteral("Update records Set [Document] = ?, [Document_Date] = ?, "
                                  "[Active_Document] = ?, [Comments] = ?, ");
        set.params = {EncodeSpecialChars(newValues.Document), DateValue(newValues.Document_Date),
                      newValues.Active_Document, EncodeSpecialChars(newValues.Comments)};
        // The new path also comes from newValues, File_Folder up to Folder_Owner, so one statement
        // can rename and move a document; with the four fields above, that makes eight set
        // columns.
        const SqlPiece path = PathAssignments(newValues, ColumnsUpFrom(NodeLevels::FileFolder));
        set.text += path.text;
        set.params += path.params;
    } else if (entry.NodeLevel == NodeLevels::FileCabinet ||
               entry.NodeLevel == NodeLevels::HangingFolder ||
               entry.NodeLevel == NodeLevels::FileFolder) {
        // The folder keeps its own name and takes the new parent's path; owners have no parent.
        const SqlPiece path = PathAssignments(newValues, ColumnsUpFrom(entry.NodeLevel).mid(1));
        set.text = QStringLiteral("Update records Set ") + path.text;
        set.params = path.params;
    } else {
        return;
    }
    const SqlPiece condition = PathCondition(entry);
    ok = RunWriter(set.text + where(condition), set.params + condition.params,
                   QStringLiteral("Error!."));
}

void RenameNodeRecord(const NodeRecord& entry, const QString& newName, bool& ok) {
    ok = false;
    if (!isFolderLevel(entry.NodeLevel))
        return;
    const SqlPiece condition = PathCondition(entry);
    // The level enters the statement text only after isFolderLevel passed, so it is always one of
    // the four folder column names; the new name's value precedes the condition's because its mark
    // does.
    ok = RunWriter(QStringLiteral("Update records Set [%1] = ?").arg(entry.NodeLevel) +
                       where(condition),
                   QVariantList{EncodeSpecialChars(newName)} + condition.params, App::Title());
}

void InsertNodeRecord(const NodeRecord& node, bool& ok) {
    ok = false;
    const qsizetype depth = EntryLevels().indexOf(node.NodeLevel);
    if (depth < 0)
        return;
    QStringList columns;
    QVariantList values;
    // Columns run from the owner down to the record's own level, so a file cabinet gets two
    // columns and "?, ?". Columns left out are stored as NULL, as the schema wants below a row's
    // level.
    for (const QString& column : EntryLevels().mid(0, depth + 1)) {
        columns.append(QLatin1Char('[') + column + QLatin1Char(']'));
        values.append(EncodeSpecialChars(NameAt(node, column)));
    }
    if (node.NodeLevel == NodeLevels::Document) {
        columns << QStringLiteral("[Active_Document]") << QStringLiteral("[Document_Date]")
                << QStringLiteral("[Comments]");
        values << node.Active_Document << DateValue(node.Document_Date)
               << EncodeSpecialChars(node.Comments);
    }
    const QString marks =
        QStringList(values.size(), QStringLiteral("?")).join(QStringLiteral(", "));
    ok = RunWriter(QStringLiteral("Insert into records (%1) Values (%2)")
                       .arg(columns.join(QStringLiteral(", ")), marks),
                   values, App::Title(), errNoCurrentRecord);
}

void DeleteNodeRecord(const NodeRecord& entry, bool& ok) {
    ok = false;
    SqlPiece condition;
    // A document is matched by all its fields, so another one sharing its name and folder but not
    // its date, flag or comments stays; a folder takes its whole subtree.
    if (entry.NodeLevel == NodeLevels::Document)
        condition = DocumentCondition(entry);
    else if (isFolderLevel(entry.NodeLevel))
        condition = PathCondition(entry);
    else
        return;
    ok = RunWriter(QStringLiteral("delete from records") + where(condition), condition.params,
                   App::Title());
}
