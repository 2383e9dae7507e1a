#pragma once

#include <QString>

class QTreeWidgetItem;

// The rows of the program's lists are one line high, so that a list shows as many rows as it
// has room for: a line break in a value shows as " ¶ ". A cell's whole text is its tooltip,
// so a value cut at the column's edge or broken over lines can still be read.

// The text with each line break (CR LF, CR or LF) shown as " ¶ ".
QString OneLineText(const QString& text);

// Shows a text in a cell of a list row on one line, with the whole text as the cell's tooltip
// (none for an empty cell).
void SetListCell(QTreeWidgetItem& row, int column, const QString& text);
