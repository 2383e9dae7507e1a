#pragma once

#include <QString>
#include <QStringList>

// Fills an empty data file with a large catalogue: owners x 10 cabinets x 10 hanging folders x
// 10 file folders with 10 documents each (11,111 rows an owner), plus one file cabinet of
// 10,000 rows that holds a file folder of 5,000 documents. Returns the number of rows written.
int WriteLargeCatalogue(const QString& dataFile, int owners = 20);

// A copy of a data file for the sqlite3 command-line tool, which knows no collation of ours: the
// copy names the tool's built-in NOCASE in its place, which orders the catalogue's names (all
// ASCII) as ours does. Returns the copy's path.
QString ReferenceCopy(const QString& dataFile, const QString& copy);

// The file cabinet of 10,000 rows, and its file folder that holds 5,000 documents.
inline const QStringList kLargeCabinet{QStringLiteral("Owner 01"), QStringLiteral("Archive")};
inline const QStringList kLargeFolder{QStringLiteral("Owner 01"), QStringLiteral("Archive"),
                                      QStringLiteral("Boxes"), QStringLiteral("Everything")};
