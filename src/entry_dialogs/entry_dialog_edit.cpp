// The entry dialogs' Edit menu: Cut, Copy and Paste between the clipboard and the text box
// that has the focus. Any other control only empties the clipboard on Cut and Copy.
#include "entry_dialogs/comments_box.h"
#include "entry_dialogs/entry_dialog.h"
#include "platform/ui/zero_free_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

// A name box holds one line: each line break of a pasted text becomes a blank.
QString oneLine(QString text) {
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    return text.replace(lineBreak, QStringLiteral(" "));
}

} // namespace

void EntryDialog::mnuCopy_Click() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    QWidget* active = focusWidget();
    if (auto* box = qobject_cast<QLineEdit*>(active); box && mNameBoxes.contains(box))
        clipboard->setText(box->selectedText());
    else if (auto* comments = qobject_cast<CommentsBox*>(active))
        clipboard->setText(comments->selectedText());
}

void EntryDialog::mnuCut_Click() {
    mnuCopy_Click();
    QWidget* active = focusWidget();
    if (auto* box = qobject_cast<QLineEdit*>(active); box && mNameBoxes.contains(box))
        box->insert(QString());
    else if (auto* comments = qobject_cast<CommentsBox*>(active))
        comments->replaceSelection(QString());
}

void EntryDialog::mnuPaste_Click() {
    const QString text = QGuiApplication::clipboard()->text();
    QWidget* active = focusWidget();
    // A name box takes what fits its 40 characters.
    if (auto* box = qobject_cast<QLineEdit*>(active); box && mNameBoxes.contains(box))
        PasteInto(box, oneLine(text));
    else if (auto* comments = qobject_cast<CommentsBox*>(active))
        comments->pasteText(text);
}
