/*
 * Builds parts of statements on the records table as SqlPiece text with the matching bound values.
 * The entry's level picks the columns through ColumnsUpFrom, from its own level up to the owner.
 * Each builder appends one value per "?" it writes, in the same order, so callers join pieces by
 * concatenating texts and params alike. Names taken from a NodeRecord are encoded before binding.
 */
#include "record_store/sql_fragments.h"

#include "record_store/encoding.h"

namespace {

QString bracketed(const QString& column) {
    return QLatin1Char('[') + column + QLatin1Char(']');
}

} // namespace

QStringList ColumnsUpFrom(const QString& level) {
    const qsizetype depth = EntryLevels().indexOf(level);
    QStringList columns;
    // Walks from the level's depth down to 0, so File_Folder gives File_Folder, Hanging_Folder,
    // File_Cabinet, Folder_Owner; an unknown level's -1 runs no pass and yields an empty list.
    for (qsizetype i = depth; i >= 0; --i)
        columns.append(EntryLevels().at(i));
    return columns;
}

QString NameAt(const NodeRecord& node, const QString& level) {
    if (level == NodeLevels::FolderOwner)
        return node.Folder_Owner;
    if (level == NodeLevels::FileCabinet)
        return node.File_Cabinet;
    if (level == NodeLevels::HangingFolder)
        return node.Hanging_Folder;
    if (level == NodeLevels::FileFolder)
        return node.File_Folder;
    if (level == NodeLevels::Document)
        return node.Document;
    return QString();
}

QVariant DateValue(const QDate& date) {
    // An invalid date binds a null QVariant, which the engine stores and compares as NULL.
    return date.isValid() ? QVariant(date) : QVariant();
}

SqlPiece PathCondition(const NodeRecord& node, const QString& ownName) {
    SqlPiece piece;
    QStringList terms;
    for (const QString& column : ColumnsUpFrom(node.NodeLevel)) {
        terms.append(bracketed(column) + QStringLiteral(" = ?"));
        // Only the record's own level takes ownName, so a condition can find an entry by a name
        // other than the one the record holds.
        piece.params.append(
            EncodeSpecialChars(column == node.NodeLevel ? ownName : NameAt(node, column)));
    }
    piece.text = terms.join(QStringLiteral(" and "));
    return piece;
}

SqlPiece PathCondition(const NodeRecord& node) {
    return PathCondition(node, NameAt(node, node.NodeLevel));
}

SqlPiece DocumentCondition(const QVariantMap& stored) {
    SqlPiece piece;
    QStringList terms;
    const auto compare = [&](const QString& column, const QString& compared, bool nullable) {
        const QVariant value = stored.value(column);
        // A nullable column holding Null becomes IS NULL with no bound value, since "= ?" with
        // Null matches no row. Marks and params stay aligned because only the else branch appends
        // a value.
        if (nullable && value.isNull()) {
            terms.append(bracketed(column) + QStringLiteral(" IS NULL"));
        } else {
            terms.append(compared + QStringLiteral(" = ?"));
            piece.params.append(value);
        }
    };
    compare(NodeLevels::Document, bracketed(NodeLevels::Document), false);
    // Older and foreign files may hold a time of day after the day: the day decides.
    compare(QStringLiteral("Document_Date"), QStringLiteral("substr([Document_Date], 1, 10)"),
            true);
    // Two documents that differ only in a Null against an empty text stay two; the texts are
    // compared by the columns' own collation, as every other statement compares them.
    for (const QString& column : {QStringLiteral("Active_Document"), QStringLiteral("Comments")})
        compare(column, bracketed(column), true);
    for (const QString& column : ColumnsUpFrom(NodeLevels::FileFolder))
        compare(column, bracketed(column), false);
    piece.text = terms.join(QStringLiteral(" and "));
    return piece;
}

SqlPiece DocumentCondition(const NodeRecord& document) {
    // A record read from a row keeps the row's Null apart from an empty text.
    const auto text = [](const QString& value) {
        // An empty but non-null text stays an empty value, so it matches '' and not Null.
        return value.isNull() ? QVariant() : QVariant(value);
    };
    QVariantMap stored{
        {NodeLevels::Document, EncodeSpecialChars(document.Document)},
        {QStringLiteral("Document_Date"), DateValue(document.Document_Date)},
        {QStringLiteral("Active_Document"), text(document.Active_Document)},
        {QStringLiteral("Comments"), text(EncodeSpecialChars(document.Comments))},
    };
    for (const QString& column : ColumnsUpFrom(NodeLevels::FileFolder))
        stored.insert(column, EncodeSpecialChars(NameAt(document, column)));
    return DocumentCondition(stored);
}

SqlPiece MarkedRowsOf(const NodeRecord& entry) {
    if (!EntryLevels().contains(entry.NodeLevel))
        return SqlPiece();
    SqlPiece own;
    if (entry.NodeLevel != NodeLevels::Document) {
        own = PathCondition(entry);
    } else if (!entry.Document.isEmpty()) {
        own = DocumentCondition(entry);
    } else {
        // With no document name, the record stands for its file folder: its path from File_Folder
        // up selects that folder's rows. IS NOT NULL then drops the folder's own row, whose
        // Document is NULL, so only its documents remain.
        NodeRecord folder = entry;
        folder.NodeLevel = NodeLevels::FileFolder;
        own = PathCondition(folder);
        own.text += QStringLiteral(" and [Document] IS NOT NULL");
    }
    return SqlPiece{QStringLiteral("[Record_Marked] = ? and ") + own.text,
                    QVariantList{true} + own.params};
}

SqlPiece CountersIn(const QList<qint64>& counters) {
    QStringList list;
    list.reserve(counters.size());
    for (const qint64 counter : counters)
        list.append(QString::number(counter));
    // All counters travel as one JSON array bound to one mark: 3 and 17 become "[3,17]", which
    // json_each splits into rows. An empty list gives "[]" and matches nothing.
    return SqlPiece{
        QStringLiteral("[Counter] in (Select value from json_each(?))"),
        QVariantList{QLatin1Char('[') + list.join(QLatin1Char(',')) + QLatin1Char(']')}};
}

SqlPiece MarkedRowsOf(const NodeRecord& entry, const QList<qint64>& counters) {
    const SqlPiece rows = MarkedRowsOf(entry);
    // An unknown level returns the empty piece without the counters, so the caller gets empty text
    // either way.
    if (rows.text.isEmpty())
        return rows;
    const SqlPiece among = CountersIn(counters);
    return SqlPiece{among.text + QStringLiteral(" and ") + rows.text, among.params + rows.params};
}

SqlPiece PathAssignments(const NodeRecord& values, const QStringList& columns) {
    SqlPiece piece;
    QStringList assignments;
    for (const QString& column : columns) {
        assignments.append(bracketed(column) + QStringLiteral(" = ?"));
        piece.params.append(EncodeSpecialChars(NameAt(values, column)));
    }
    piece.text = assignments.join(QStringLiteral(", "));
    return piece;
}
