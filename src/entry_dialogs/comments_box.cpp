#include "entry_dialogs/comments_box.h"

#include "platform/ui/zero_free_text.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The editor keeps a line break as one character; the box's text spells it CR LF.
QString withCrLf(QString text) {
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text.replace(QLatin1Char('\n'), kCrLf);
}

QString withLf(QString text) {
    text.replace(kCrLf, QStringLiteral("\n"));
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// Ends a paste in the box's undo history. The editor joins an insert onto the step before it
// when that step ends with an insert next to it, so typing would run into a paste that ended
// with its text; this step does nothing but stand between them.
class PasteEnd : public QAbstractUndoItem {
public:
    void undo() override {}
    void redo() override {}
};

} // namespace

CommentsBox::CommentsBox(QWidget* parent)
    : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(true);
}

QString CommentsBox::text() const {
    return withCrLf(toPlainText());
}

void CommentsBox::setText(const QString& text) {
    setPlainText(withLf(text));
}

QString CommentsBox::selectedText() const {
    return withCrLf(textCursor().selectedText());
}

void CommentsBox::replaceSelection(const QString& text) {
    QTextCursor cursor = textCursor();
    cursor.insertText(withLf(WithoutZeroCharacters(text)));
    setTextCursor(cursor);
}

void CommentsBox::pasteText(const QString& text) {
    QTextCursor cursor = textCursor();
    // A block of its own: the editor joins a plain insert onto the typing before it.
    cursor.beginEditBlock();
    cursor.insertText(withLf(WithoutZeroCharacters(text)));
    document()->appendUndoItem(new PasteEnd);
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void CommentsBox::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & Qt::ControlModifier)) {
        emit saveRequested();
        return;
    }
    if (enter) {
        replaceSelection(kCrLf);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// A paste or a drop brings plain text only, and no zero characters.
void CommentsBox::insertFromMimeData(const QMimeData* source) {
    if (source->hasText())
        pasteText(source->text());
}
