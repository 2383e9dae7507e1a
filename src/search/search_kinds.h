#pragma once

#include "record_store/node_record.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The six kinds of search, by the texts of the search window's kind list.
namespace SearchKinds {
inline const QString Document = QStringLiteral("Document");
inline const QString FileFolder = QStringLiteral("File Folder");
inline const QString HangingFolder = QStringLiteral("Hanging Folder");
inline const QString FileCabinet = QStringLiteral("File Cabinet");
inline const QString Comments = QStringLiteral("Comments in Documents");
inline const QString DocumentDates = QStringLiteral("Document with Document Dates");

// The six texts in the order of the list.
const QStringList& All();
} // namespace SearchKinds

// What a kind of search compares, lists and shows.
struct SearchKind {
    QString text;
    QString level;       // the level of its result rows: "Document" or a folder level
    QString column;      // the column compared with the search text
    bool dates = false;  // limited to a range of document dates
    QString textCaption; // caption of the search text's label
    QString prefix;      // leads the description of the search
    int columnCount = 0; // result columns, from "Folder Owner" on
    bool documents() const { return level == NodeLevels::Document; }
};

// The kind of a text, compared exactly; null for any other text.
const SearchKind* FindSearchKind(const QString& text);

// The headers of the result columns, "Folder Owner" first, as far as the kind reaches.
QStringList ResultHeaders(const SearchKind& kind);

// The result columns' table columns, in the list's order (owner first).
const QStringList& ResultColumns();

// Which documents a document search lists by their active flag.
enum class ActiveFilter { All, ActiveOnly, InactiveOnly };

// One search as the Find button hands it over.
struct SearchRequest {
    QString text;           // trimmed and checked
    bool wholeWord = false; // the column equals the text; otherwise it begins with the pattern
    ActiveFilter active = ActiveFilter::All;
    QDate start; // both days included; only for a kind with dates
    QDate end;
    NodeRecord location; // NodeLevel and the names as the look-in tree shows them
};

// A query with the values its "?" marks stand for.
struct SearchQuery {
    QString sql;
    QVariantList params;
};

// The one query of a search. The search text is a bound value in the stored form of the names
// it is compared with, never part of the statement; a pattern search appends "*" to it, and
// a pattern of two stored forms is compared with both, either one sufficing.
SearchQuery BuildSearchQuery(const SearchKind& kind, const SearchRequest& request);

// " 1 object found.", " 2 objects found.": the count after a search.
QString ObjectCountText(qint32 count);
