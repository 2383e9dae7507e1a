#pragma once

#include <QTreeWidgetItem>

// A row of the document list. The "Doc. Date" column sorts by the date the row was read with,
// not by its month-first text; a document without a date sorts before every dated one.
class DocumentRowItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    bool operator<(const QTreeWidgetItem& other) const override;
};

// The list's column of document dates.
inline constexpr int kDocumentDateColumn = 2;
