#pragma once

#include <QPlainTextEdit>

// The document dialog's multi-line comments box. Its text breaks lines with CR LF. Enter is
// left to the dialog, so it presses the default button; Ctrl+Enter breaks the line.
class CommentsBox : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit CommentsBox(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QString selectedText() const;
    // Types text over the selection, as typing does.
    void replaceSelection(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
