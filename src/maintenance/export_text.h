#pragma once

#include <QString>

class QWidget;

// Writes every row of the catalogue that has a folder owner to a text file the user names in
// a Save dialog: one line per row, its names decoded and, for a document, its active flag,
// date and comments, each followed by "^" (the comments last, with nothing after them). The
// file is UTF-8 with CR LF line ends and replaces an existing file only when it is complete.
// Success, cancellation and failure are shown to the user. owner: the window that owns the
// Save dialog and shows the hourglass.
void ExportDatabaseToText(QWidget* owner);

// The text with each line break (CR LF, a lone LF or a lone CR) replaced by one tab.
QString FlattenLineBreaks(const QString& text);
