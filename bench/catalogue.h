#pragma once

#include <QString>
#include <QStringList>

// Fills an empty data file with a large catalogue: 20 owners x 10 cabinets x 10 hanging
// folders x 10 file folders with 10 documents each, plus one file folder of 5,000 documents.
// Returns the number of rows written.
int WriteLargeCatalogue(const QString& dataFile);

// The file folder that holds 5,000 documents.
inline const QStringList kLargeFolder{QStringLiteral("Owner 01"), QStringLiteral("Archive"),
                                      QStringLiteral("Boxes"), QStringLiteral("Everything")};
