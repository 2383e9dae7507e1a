#pragma once

#include "record_store/node_record.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// A piece of a statement on the records table with the values its "?" marks stand for, in
// their stored (encoded) form.
struct SqlPiece {
    QString text;
    QVariantList params;
};

// The column of an entry level and those of its ancestors, from the level itself up to the
// owner; empty for any other level.
QStringList ColumnsUpFrom(const QString& level);

// The record's name at one of the five entry levels, as the record holds it.
QString NameAt(const NodeRecord& node, const QString& level);

// The value a date is bound as: ISO through the engine, or Null for no date.
QVariant DateValue(const QDate& date);

// "[Own] = ? and [Parent] = ? ..." naming the entry at the record's level, with ownName at
// that level and the record's ancestors above it. It matches the entry and its whole subtree.
SqlPiece PathCondition(const NodeRecord& node, const QString& ownName);
// The same with the record's own name.
SqlPiece PathCondition(const NodeRecord& node);

// The document's five names, date, active flag and comments: the one rule by which every
// statement finds a document's rows. A record without a date, or with a null (not merely
// empty) active flag or comments, matches a Null in that column only.
SqlPiece DocumentCondition(const NodeRecord& document);
// The same for a document as a row gave it: its values by column name, in their stored form,
// Null kept as Null.
SqlPiece DocumentCondition(const QVariantMap& stored);

// The marked rows that belong to an entry: for a folder-level entry those of its subtree, for a
// document record that names its document those of that document, and for one that names only
// its file folder (the documents cut or copied from the list) the marked documents of that
// folder. Empty text for a record outside the five entry levels.
SqlPiece MarkedRowsOf(const NodeRecord& entry);
// The same, limited to the rows of these Counters: the rows that one cut or copy
// marked, so that rows another program marks there later are not taken for them.
SqlPiece MarkedRowsOf(const NodeRecord& entry, const QList<qint64>& counters);

// "[Counter] in ..." naming the rows of these Counters, however many: one bound value lists them.
SqlPiece CountersIn(const QList<qint64>& counters);

// "[Column] = ?, ..." setting each of the columns to the record's name of that level.
SqlPiece PathAssignments(const NodeRecord& values, const QStringList& columns);
