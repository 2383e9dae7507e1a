/*
 * Orders document rows by their stored date when the list sorts on the date column, and otherwise
 * by the base item comparison.
 */
#include "explorer/document_row_item.h"

#include "explorer/document_rows.h"

#include <QDate>
#include <QTreeWidget>

namespace {

QDate storedDate(const QTreeWidgetItem& row) {
    return row.data(0, kDocumentRowRole).toMap().value(QStringLiteral("Document_Date")).toDate();
}

} // namespace

bool DocumentRowItem::operator<(const QTreeWidgetItem& other) const {
    const QTreeWidget* list = treeWidget();
    if (!list || list->sortColumn() != kDocumentDateColumn)
        return QTreeWidgetItem::operator<(other);
    const QDate mine = storedDate(*this);
    const QDate theirs = storedDate(other);
    // An undated row is less than a dated one; two undated rows compare equal, so neither is less
    // than the other.
    if (!mine.isValid() || !theirs.isValid())
        return !mine.isValid() && theirs.isValid();
    return mine < theirs;
}
