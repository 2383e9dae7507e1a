#pragma once

#include <QString>

class QMessageBox;

// Ctrl+C on a shown message box with nothing selected in it puts text, the box's whole text as
// it shows it, on the clipboard, as desktop message boxes do; the user need not select it first.
void CopyTextOnCopyKey(QMessageBox& box, const QString& text);
