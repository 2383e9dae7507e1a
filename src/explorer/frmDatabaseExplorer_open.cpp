// File > Open and the popup menu's Open: a document's linked file opens with its program.
#include "explorer/document_row_record.h"
#include "explorer/frmDatabaseExplorer.h"
#include "platform/app/app.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/pointer.h"
#include "record_store/existence_checks.h"
#include "shell/shell_open.h"

#include <QTreeWidget>

// Both File > Open and the popup's Open go through one handler, so they always behave the same.
void frmDatabaseExplorer::mnuOpen_Click() {
    mnuPopupOpen_Click();
}

void frmDatabaseExplorer::mnuPopupOpen_Click() {
    try {
        // The hourglass is reset after the try block, so an exception swallowed below still leaves
        // the default pointer.
        SetMousePointer(this, vbHourglass);
        bool found = false;
        // The command acts on the list; with the tree in focus nothing is selected for it.
        if (focusWidget() != tv1) {
            QTreeWidgetItem* folder = selectedNode();
            const QList<QTreeWidgetItem*> rows = SelectedRows(*ListView1);
            if (folder && !rows.isEmpty()) {
                // gCurrentNode is shared state: it is set to the first selected row's document,
                // and ReadDocumentLink then fills in its link fields.
                gCurrentNode = DocumentOfRow(*folder, *rows.first());
                ReadDocumentLink(gCurrentNode);
                if (gCurrentNode.Document_Link_HadDocumentLink) {
                    const QString link = gCurrentNode.Document_Link.trimmed();
                    QString message;
                    // On failure ShellOpenDocument fills message, which is added to the end of the
                    // error box.
                    if (!ShellOpenDocument(link, message, this))
                        MsgBox(QStringLiteral("Unable to open the electronic version ") + link +
                                   QStringLiteral(". ") + message,
                               vbCritical, App::Title());
                } else {
                    MsgBox(QStringLiteral("The paper document ") + gCurrentNode.Document.trimmed() +
                               QStringLiteral(" does not have an electronic version associated "
                                              "with it."),
                           vbCritical, App::Title());
                }
                // Set even when the document has no link, so the "must select" box never follows a
                // message already shown.
                found = true;
            }
        }
        if (!found) {
            SetMousePointer(this, vbDefault);
            MsgBox(QStringLiteral("You must select a document in order to open it."), vbInformation,
                   App::Title());
        }
    } catch (...) {
    }
    SetMousePointer(this, vbDefault);
}
