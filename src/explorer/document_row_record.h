#pragma once

#include "record_store/node_record.h"

#include <QList>

class QTreeWidget;
class QTreeWidgetItem;

// The document of a row of the document list, in the file folder of a tree node: the node's
// names and the values the row was read with (Null kept as no value), NodeLevel "Document".
// Every other field is empty, so nothing of an earlier command comes along.
NodeRecord DocumentOfRow(const QTreeWidgetItem& folder, const QTreeWidgetItem& row);

// The selected rows of the list, in list order.
QList<QTreeWidgetItem*> SelectedRows(const QTreeWidget& list);
