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
    return date.isValid() ? QVariant(date) : QVariant();
}

SqlPiece PathCondition(const NodeRecord& node, const QString& ownName) {
    SqlPiece piece;
    QStringList terms;
    for (const QString& column : ColumnsUpFrom(node.NodeLevel)) {
        terms.append(bracketed(column) + QStringLiteral(" = ?"));
        piece.params.append(
            EncodeSpecialChars(column == node.NodeLevel ? ownName : NameAt(node, column)));
    }
    piece.text = terms.join(QStringLiteral(" and "));
    return piece;
}

SqlPiece PathCondition(const NodeRecord& node) {
    return PathCondition(node, NameAt(node, node.NodeLevel));
}

SqlPiece DocumentCondition(const NodeRecord& document) {
    SqlPiece piece;
    piece.text = QStringLiteral("[Document] = ? and ");
    piece.params.append(EncodeSpecialChars(document.Document));
    if (document.Document_Date.isValid()) {
        // Older and foreign files may hold a time of day after the day: the day decides.
        piece.text += QStringLiteral("substr([Document_Date], 1, 10) = ?");
        piece.params.append(document.Document_Date);
    } else {
        piece.text += QStringLiteral("[Document_Date] IS NULL");
    }
    // A record read from a row keeps the row's Null apart from an empty text, and so two
    // documents that differ only there stay two.
    for (const auto& [column, value] :
         {std::pair{QStringLiteral("[Active_Document]"), document.Active_Document},
          std::pair{QStringLiteral("[Comments]"), EncodeSpecialChars(document.Comments)}}) {
        if (value.isNull()) {
            piece.text += QStringLiteral(" and ") + column + QStringLiteral(" IS NULL");
        } else {
            piece.text += QStringLiteral(" and ") + column + QStringLiteral(" = ?");
            piece.params.append(value);
        }
    }
    for (const QString& column : ColumnsUpFrom(NodeLevels::FileFolder)) {
        piece.text += QStringLiteral(" and ") + bracketed(column) + QStringLiteral(" = ?");
        piece.params.append(EncodeSpecialChars(NameAt(document, column)));
    }
    return piece;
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
    return SqlPiece{
        QStringLiteral("[Counter] in (Select value from json_each(?))"),
        QVariantList{QLatin1Char('[') + list.join(QLatin1Char(',')) + QLatin1Char(']')}};
}

SqlPiece MarkedRowsOf(const NodeRecord& entry, const QList<qint64>& counters) {
    const SqlPiece rows = MarkedRowsOf(entry);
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
