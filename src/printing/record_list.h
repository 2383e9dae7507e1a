#pragma once

#include "record_store/node_record.h"

#include <Qt>

class QTreeWidgetItem;

// The data role under which a row of the print window's record list keeps the values it was
// read with, by column name (Null kept as Null).
inline constexpr int kRecordListRowRole = Qt::UserRole;

// The entry a selected row of the record list stands for, at the level that the label kind
// prints: its names, and for a document its active flag, date and comments as read (a
// document without a date or comments stays without them).
NodeRecord EntryOfRow(const QTreeWidgetItem& row, int kind);
