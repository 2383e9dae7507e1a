/*
 * Holds search results as rows in their stored form and makes display text only when a view asks
 * for a cell, decoding names and comments and formatting the date. EntryOfRow and RowOfEntry
 * convert between a row and a NodeRecord, decoding on the way out and encoding on the way back, so
 * an entry can be shown again through setRow. The header list fixes the column count, so a kind
 * with fewer headers hides the trailing columns, and setHeaders also drops every row.
 */
#include "search/result_list_model.h"

#include "record_store/document_dates.h"
#include "record_store/encoding.h"
#include "search/search_kinds.h"
#include "shell/list_cells.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// Columns 1 to 4 have no name here; like Owner they fall to the default case and index names
// directly.
enum Column { Owner, Active = 5, Date, Comments };

// A cell's whole text, made for display: names and comments decoded, the date formatted.
QString cellText(const ResultRow& row, int column) {
    switch (column) {
    case Active:
        return row.active;
    case Date:
        return FormatDocumentDate(row.date);
    case Comments:
        return DecodeSpecialChars(row.comments);
    default:
        // Only columns 0 to 4 arrive here, since data refuses column 8 and above and the other
        // three have cases.
        return DecodeSpecialChars(row.names[column]);
    }
}

} // namespace

NodeRecord EntryOfRow(const SearchKind& kind, const ResultRow& row) {
    NodeRecord entry;
    entry.NodeLevel = kind.level;
    // The level's position decides how many names are filled: at position 3, names 0 to 3 are
    // copied and the document stays empty; a level not in the list gives -1 and copies none.
    const qsizetype depth = EntryLevels().indexOf(kind.level);
    QString* names[] = {&entry.Folder_Owner, &entry.File_Cabinet, &entry.Hanging_Folder,
                        &entry.File_Folder, &entry.Document};
    for (qsizetype i = 0; i <= depth && i < 5; ++i)
        *names[i] = DecodeSpecialChars(row.names[i]);
    if (kind.documents()) {
        entry.Active_Document = row.active;
        entry.Document_Date = row.date;
        entry.Comments = DecodeSpecialChars(row.comments);
    }
    return entry;
}

ResultRow RowOfEntry(const NodeRecord& entry) {
    ResultRow row;
    const QStringList names = PathNames(entry);
    for (qsizetype i = 0; i < names.size() && i < 5; ++i)
        row.names[i] = EncodeSpecialChars(names.at(i));
    // Flag, date and comments are kept only for a document; a folder row leaves them empty.
    if (entry.NodeLevel == NodeLevels::Document) {
        row.active = entry.Active_Document;
        row.date = entry.Document_Date;
        row.comments = EncodeSpecialChars(entry.Comments);
    }
    return row;
}

ResultListModel::ResultListModel(QObject* parent)
    : QAbstractTableModel(parent) {}

void ResultListModel::setHeaders(const QStringList& headers) {
    beginResetModel();
    mHeaders = headers;
    mRows.clear();
    endResetModel();
}

void ResultListModel::clearRows() {
    beginResetModel();
    mRows.clear();
    endResetModel();
}

void ResultListModel::appendRows(QList<ResultRow> rows) {
    if (rows.isEmpty())
        return;
    // The new rows follow the last one: with 10 rows and 5 appended, rows 10 to 14 are announced.
    beginInsertRows(QModelIndex(), static_cast<int>(mRows.size()),
                    static_cast<int>(mRows.size() + rows.size() - 1));
    if (mRows.isEmpty())
        mRows = std::move(rows);
    else
        mRows.append(std::move(rows));
    endInsertRows();
}

void ResultListModel::setRow(int row, const ResultRow& values) {
    mRows[row] = values;
    // The whole row is reported changed, first column to last, so every cell is drawn again.
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void ResultListModel::setGhosted(int row) {
    mRows[row].ghosted = true;
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int ResultListModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has rows or columns.
    return parent.isValid() ? 0 : static_cast<int>(mRows.size());
}

int ResultListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(mHeaders.size());
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= mRows.size() || index.column() >= 8)
        return {};
    const ResultRow& row = mRows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        // The cell shows the text through OneLineText while the tooltip below keeps it whole.
        return OneLineText(cellText(row, index.column()));
    case Qt::ToolTipRole: {
        const QString text = cellText(row, index.column());
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case Qt::DecorationRole:
        return index.column() == Owner ? QVariant(mIcon) : QVariant();
    case Qt::ForegroundRole:
        // A ghosted row takes the application's disabled text brush; any other row keeps the
        // view's default color.
        return row.ghosted
                   ? QVariant(QGuiApplication::palette().brush(QPalette::Disabled, QPalette::Text))
                   : QVariant();
    default:
        return {};
    }
}

QVariant ResultListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < mHeaders.size())
        return mHeaders.at(section);
    return {};
}
