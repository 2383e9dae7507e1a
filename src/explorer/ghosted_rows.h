#pragma once

class QTreeWidgetItem;

// A document that was cut shows dimmed in the list until it is pasted elsewhere, the cut is
// cancelled or the list is filled again.
void SetGhosted(QTreeWidgetItem& row, bool ghosted);
bool IsGhosted(const QTreeWidgetItem& row);
