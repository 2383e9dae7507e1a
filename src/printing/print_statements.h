#pragma once

#include "record_store/node_record.h"
#include "record_store/sql_fragments.h"

#include <QVariantMap>

// The statements of the print window, their location values bound in stored form.

// The rows of the record list: the entries one level below the node that a label kind prints
// (kind as decimal text, "0" to "3").
SqlPiece RecordListStatement(const QString& kind, const NodeRecord& node);

// The rows of a report kind (4 to 7) at the node's place, in the report's order.
SqlPiece ReportStatement(int kind, const NodeRecord& node);

// The rows of a label kind (0 to 3): every entry at the node's place.
SqlPiece LabelStatement(int kind, const NodeRecord& node);

// The rows of a label kind among these Counters that are marked: the entries a run marked, and
// no row that another program or a cut marked beside them.
SqlPiece MarkedLabelStatement(int kind, const QList<qint64>& counters);

// The rows of one entry of the record list, by the values the list read them with (Null kept
// as Null): the entry's names at the level that the label kind prints, with everything under
// them, and for a document the rows that the record store's document condition finds.
SqlPiece RecordListEntryRows(const QVariantMap& stored, int kind);
