/*
 * Keeps a ghosted flag in column 0 of a tree row and dims every column to match. IsGhosted reads
 * only the flag, not the colour.
 */
#include "explorer/ghosted_rows.h"

#include <QPalette>
#include <QTreeWidget>

namespace {

// Beside the stored values of the row (Qt::UserRole).
constexpr int kGhostedRole = Qt::UserRole + 1;

} // namespace

void SetGhosted(QTreeWidgetItem& row, bool ghosted) {
    row.setData(0, kGhostedRole, ghosted);
    const QTreeWidget* list = row.treeWidget();
    // Without a tree there is no palette to read, so gray is used. An empty variant removes the
    // foreground override, so each column falls back to its default colour.
    const QVariant dimmed =
        ghosted ? QVariant(QBrush(list ? list->palette().color(QPalette::Disabled, QPalette::Text)
                                       : QColor(Qt::gray)))
                : QVariant();
    for (int column = 0; column < row.columnCount(); ++column)
        row.setData(column, Qt::ForegroundRole, dimmed);
}

bool IsGhosted(const QTreeWidgetItem& row) {
    return row.data(0, kGhostedRole).toBool();
}
