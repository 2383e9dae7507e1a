/*
 * Builds a document record from a list row and the tree folder holding it, and collects the list's
 * selected rows.
 */
#include "explorer/document_row_record.h"

#include "explorer/document_rows.h"
#include "explorer/tree_item_node.h"
#include "record_store/encoding.h"
#include "record_store/fill_node_record.h"

#include <QTreeWidget>

NodeRecord DocumentOfRow(const QTreeWidgetItem& folder, const QTreeWidgetItem& row) {
    NodeRecord document;
    // The folder node fills the record's tree fields first; the row's stored values then set the
    // level and the document fields over them.
    FillNodeRecordFromTree(TreeItemNode(&folder), document);
    const QVariantMap stored = row.data(0, kDocumentRowRole).toMap();
    document.NodeLevel = NodeLevels::Document;
    document.Document = DecodeSpecialChars(stored.value(QStringLiteral("Document")));
    document.Active_Document = stored.value(QStringLiteral("Active_Document")).toString();
    document.Document_Date = stored.value(QStringLiteral("Document_Date")).toDate();
    document.Comments = DecodeSpecialChars(stored.value(QStringLiteral("Comments")));
    return document;
}

QList<QTreeWidgetItem*> SelectedRows(const QTreeWidget& list) {
    QList<QTreeWidgetItem*> rows;
    // Only top-level items are scanned, and walking them by index keeps the selected rows in list
    // order.
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        if (list.topLevelItem(i)->isSelected())
            rows.append(list.topLevelItem(i));
    }
    return rows;
}
