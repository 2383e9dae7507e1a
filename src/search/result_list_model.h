#pragma once

#include "record_store/node_record.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>

struct SearchKind;

// One row of the search results: the values the table delivered, in their stored form, in
// the list's column order from the folder owner to the comments. A Null text is an empty text
// (the record store matches "" with Null) and a Null date an invalid date. A ghosted row's
// entry has been deleted; it is shown dimmed until the list is rebuilt.
struct ResultRow {
    std::array<QString, 5> names; // owner, cabinet, hanging folder, file folder, document
    QString active;
    QDate date;
    QString comments;
    bool ghosted = false;
};
Q_DECLARE_TYPEINFO(ResultRow, Q_RELOCATABLE_TYPE);

// The entry of a row as a fresh record of the kind's level: names and comments decoded, the
// active flag and the date as stored (Null gives "" and no date).
NodeRecord EntryOfRow(const SearchKind& kind, const ResultRow& row);
// The row that shows an entry: its names and comments in stored form, its flag and date.
ResultRow RowOfEntry(const NodeRecord& entry);

// The result list's rows and column headers. Texts are made for display when they are shown:
// names and comments decoded, the date as "MM/dd/yyyy".
class ResultListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ResultListModel(QObject* parent = nullptr);

    void setHeaders(const QStringList& headers);
    void setRowIcon(const QIcon& icon) { mIcon = icon; }
    void clearRows();
    void appendRows(QList<ResultRow> rows);
    const ResultRow& rowAt(int row) const { return mRows.at(row); }
    void setRow(int row, const ResultRow& values);
    void setGhosted(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QStringList mHeaders;
    QList<ResultRow> mRows;
    QIcon mIcon;
};
