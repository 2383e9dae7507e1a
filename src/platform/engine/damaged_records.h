#pragma once

#include "platform/engine/held_file_reader.h"
#include "platform/engine/leaf_pages.h"

#include <QList>
#include <QString>
#include <functional>
#include <sqlite3.h>

// Leaves out of the new file the rows that the table's b-tree gave but whose record on the leaf
// pages is damaged (scan.unreadableRows): SQLite never looks at the end of a row's overflow
// chain, so a row whose last overflow page was overwritten comes back changed. A page the file
// no longer uses may hold an older record under the same number: a row is kept when the leaf
// pages also hold it sound, value for value. Returns the numbers of the rows left out.
// quoted is the table's name, quoted; missing tells whether the new file lacks a row.
QList<qint64> LeaveOutDamagedRecords(sqlite3* db, const HeldFileReader& damaged,
                                     const QString& quoted, int rowidAlias, const LeafScan& scan,
                                     const std::function<bool(qint64)>& missing);
