#pragma once

#include <QPlainTextEdit>

// The document dialog's multi-line comments box. Its text breaks lines with CR LF. Enter breaks
// the line, as in any multi-line box; Ctrl+Enter asks for the entry to be saved.
class CommentsBox : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit CommentsBox(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QString selectedText() const;
    // Types text over the selection, as typing does.
    void replaceSelection(const QString& text);
    // Puts text over the selection as a paste does: one step of its own that Ctrl+Z undoes, apart
    // from the typing before and after it.
    void pasteText(const QString& text);

signals:
    // Ctrl+Enter was pressed in the box.
    void saveRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
};
