#include "entry_dialogs/comments_box.h"

#include "platform/ui/zero_free_text.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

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
        replaceSelection(source->text());
}
