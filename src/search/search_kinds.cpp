/*
 * Describes each kind of search in a static table and turns a kind and a request into one query
 * with bound values. FindSearchKind maps the kind list's text to its table entry, ResultHeaders
 * and ResultColumns give the result list its headers and table columns, and BuildSearchQuery
 * writes the statement while appending each value in the order of its "?" mark. Document kinds
 * read all eight columns for every matching record; folder kinds read only the distinct paths from
 * their own level up to the owner.
 */
#include "search/search_kinds.h"

#include "record_store/encoding.h"
#include "record_store/sql_fragments.h"
#include "search/search_pattern.h"

namespace {

const QString kNamed = QStringLiteral("&Named");
const QString kDocumentPrefix = QStringLiteral("Document = ");

const QList<SearchKind>& kinds() {
    // Built once on first use, so the pointers FindSearchKind returns stay valid for the whole
    // run. A folder kind shows as many columns as its depth plus one; the three document kinds
    // show all eight, and Comments compares the Comments column while still listing documents.
    static const QList<SearchKind> table{
        {SearchKinds::Document, NodeLevels::Document, NodeLevels::Document, false, kNamed,
         kDocumentPrefix, 8},
        {SearchKinds::FileFolder, NodeLevels::FileFolder, NodeLevels::FileFolder, false, kNamed,
         QStringLiteral("File Folders = "), 4},
        {SearchKinds::HangingFolder, NodeLevels::HangingFolder, NodeLevels::HangingFolder, false,
         kNamed, QStringLiteral("Hanging Folders = "), 3},
        {SearchKinds::FileCabinet, NodeLevels::FileCabinet, NodeLevels::FileCabinet, false, kNamed,
         QStringLiteral("File Cabinets = "), 2},
        {SearchKinds::Comments, NodeLevels::Document, QStringLiteral("Comments"), false,
         QStringLiteral("&Containing"), kDocumentPrefix, 8},
        {SearchKinds::DocumentDates, NodeLevels::Document, NodeLevels::Document, true, kNamed,
         kDocumentPrefix, 8},
    };
    return table;
}

// The location's columns, from its own level up to the owner.
QStringList locationColumns(const QString& level) {
    const qsizetype depth = EntryLevels().indexOf(level);
    // Only the four folder levels have location columns; any other level, the root or a name not
    // in the list, yields none, so no location condition is added.
    if (depth < 0 || depth > 3)
        return {};
    QStringList columns;
    // From the level back to index 0: a level at index 2 gives the columns at 2, 1 and 0.
    for (qsizetype i = depth; i >= 0; --i)
        columns.append(EntryLevels().at(i));
    return columns;
}

} // namespace

namespace SearchKinds {

const QStringList& All() {
    static const QStringList texts{Document,    FileFolder, HangingFolder,
                                   FileCabinet, Comments,   DocumentDates};
    return texts;
}

} // namespace SearchKinds

const SearchKind* FindSearchKind(const QString& text) {
    for (const SearchKind& kind : kinds()) {
        if (kind.text == text)
            return &kind;
    }
    return nullptr;
}

const QStringList& ResultColumns() {
    static const QStringList columns{NodeLevels::FolderOwner,
                                     NodeLevels::FileCabinet,
                                     NodeLevels::HangingFolder,
                                     NodeLevels::FileFolder,
                                     NodeLevels::Document,
                                     QStringLiteral("Active_Document"),
                                     QStringLiteral("Document_Date"),
                                     QStringLiteral("Comments")};
    return columns;
}

QStringList ResultHeaders(const SearchKind& kind) {
    static const QStringList headers{
        QStringLiteral("Folder Owner"),   QStringLiteral("File Cabinet"),
        QStringLiteral("Hanging Folder"), QStringLiteral("File Folder"),
        QStringLiteral("Document"),       QStringLiteral("Active?"),
        QStringLiteral("Doc. Date"),      QStringLiteral("Comments")};
    // The headers stop at the kind's column count: File Cabinet, with 2, gets "Folder Owner" and
    // "File Cabinet".
    return headers.mid(0, kind.columnCount);
}

SearchQuery BuildSearchQuery(const SearchKind& kind, const SearchRequest& request) {
    SearchQuery query;
    QStringList read;
    if (kind.documents()) {
        read = {NodeLevels::Document,
                QStringLiteral("Active_Document"),
                QStringLiteral("Document_Date"),
                QStringLiteral("Comments"),
                NodeLevels::FileFolder,
                NodeLevels::HangingFolder,
                NodeLevels::FileCabinet,
                NodeLevels::FolderOwner};
    } else {
        read = locationColumns(kind.level);
    }
    QStringList bracketed;
    for (const QString& column : read)
        bracketed.append(QLatin1Char('[') + column + QLatin1Char(']'));
    // Documents come one row per record; folder kinds use Distinct, since many records share one
    // folder path.
    query.sql =
        (kind.documents() ? QStringLiteral("Select ") : QStringLiteral("Select Distinct ")) +
        bracketed.join(QStringLiteral(", ")) + QStringLiteral(" from records");

    QStringList conditions;
    if (request.wholeWord) {
        conditions.append(QStringLiteral("[%1] = ?").arg(kind.column));
        query.params.append(StoredSearchText(request.text));
    } else {
        QStringList likes;
        for (const QString& form :
             StoredSearchPatterns(request.text).value_or(QStringList{request.text})) {
            likes.append(QStringLiteral("[%1] Like ?").arg(kind.column));
            query.params.append(form + QLatin1Char('*'));
        }
        // Two forms are wrapped in parentheses so their or is settled before the and conditions
        // that follow.
        conditions.append(likes.size() == 1
                              ? likes.front()
                              : QLatin1Char('(') + likes.join(QStringLiteral(" or ")) +
                                    QLatin1Char(')'));
    }
    if (kind.dates) {
        // Only the first ten characters of the stored date are compared, and Between includes both
        // days.
        conditions.append(QStringLiteral("substr([Document_Date], 1, 10) Between ? and ?"));
        query.params << request.start << request.end;
    }
    // The active filter applies to document kinds only, bound as the text YES or NO.
    if (kind.documents() && request.active != ActiveFilter::All) {
        conditions.append(QStringLiteral("[Active_Document] = ?"));
        query.params.append(request.active == ActiveFilter::ActiveOnly ? QStringLiteral("YES")
                                                                       : QStringLiteral("NO"));
    }
    // The tree shows decoded names, so each is encoded again to match the stored column; a
    // location at index 2 adds three equality conditions, from its level up to the owner.
    for (const QString& column : locationColumns(request.location.NodeLevel)) {
        conditions.append(QStringLiteral("[%1] = ?").arg(column));
        query.params.append(EncodeSpecialChars(NameAt(request.location, column)));
    }
    // The search text's condition is always present, so the where clause is never empty.
    query.sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    return query;
}

QString ObjectCountText(qint32 count) {
    // Zero counts as singular: " 0 object found.".
    return QLatin1Char(' ') + QString::number(count) +
           (count <= 1 ? QStringLiteral(" object found.") : QStringLiteral(" objects found."));
}
