#pragma once

#include <QString>
#include <QtGlobal>

// Where the first label of a run sits on its sheet, in twips from the sheet's top and left
// edges, for a zero-based row and column; report kinds always get a quarter inch.

// Top margin of a kind for a row (not rounded).
double LabelTopMargin(int kind, qint16 row);
// Left margin of a kind for a column, rounded to a whole twip.
qint16 LabelLeftMargin(int kind, qint16 column);

// A position box's text as a whole number: a decimal text is rounded to the nearest whole
// number (half to even). Raises 13 for a text that is no number and 6 beyond 16 bits.
qint16 LabelPositionValue(const QString& text);
