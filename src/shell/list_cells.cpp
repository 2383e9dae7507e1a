/*
 * Puts values into list cells on one line, with each line break shown as a pilcrow mark, and keeps
 * the full text as the cell's tooltip.
 */
#include "shell/list_cells.h"

#include <QRegularExpression>
#include <QTreeWidgetItem>

QString OneLineText(const QString& text) {
    // CR LF comes first in the alternation, so each pair becomes one mark, not two.
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    // Text with no CR or LF is returned as it is, and the regular expression never runs.
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    return QString(text).replace(lineBreak, QStringLiteral(" \u00B6 "));
}

void SetListCell(QTreeWidgetItem& row, int column, const QString& text) {
    row.setText(column, OneLineText(text));
    if (!text.isEmpty())
        row.setToolTip(column, text);
}
