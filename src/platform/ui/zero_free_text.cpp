#include "platform/ui/zero_free_text.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QValidator>

namespace {

const QChar kZero(0);

// Takes any text, less its zero characters; the cursor keeps its place among the others. Only
// text that comes in by a way the box's filter does not know reaches it with a zero, as it
// clears the box's undo history when it drops one.
class ZeroFreeValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override {
        pos -= static_cast<int>(
            input.first(qBound(0, pos, static_cast<int>(input.size()))).count(kZero));
        input.remove(kZero);
        return Acceptable;
    }
};

// Moving the cursor ends a step of the box's undo history, as a paste ends one on either side of
// what it puts in. The selection is put back as it was.
void endUndoStep(QLineEdit* box) {
    const int cursor = box->cursorPosition();
    if (box->text().isEmpty())
        return;
    const int start = box->selectionStart();
    const int length = box->selectionLength();
    box->setCursorPosition(cursor > 0 ? cursor - 1 : cursor + 1);
    if (length == 0)
        box->setCursorPosition(cursor);
    else if (cursor == start)
        box->setSelection(start + length, -length);
    else
        box->setSelection(start, length);
}

// Takes every way a text comes into the box, so that it comes in without zero characters.
class ZeroFreeInput : public QObject {
public:
    explicit ZeroFreeInput(QLineEdit* box)
        : QObject(box)
        , mBox(box) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only the events a text comes in with: the box is not asked anything while it is
        // being destroyed.
        const QEvent::Type type = event->type();
        const bool input = type == QEvent::KeyPress || type == QEvent::ContextMenu ||
                           type == QEvent::MouseButtonRelease || type == QEvent::Drop;
        if (!input || watched != mBox || mBox->isReadOnly())
            return false;
        switch (type) {
        case QEvent::KeyPress:
            return pastedByKey(static_cast<QKeyEvent*>(event));
        case QEvent::ContextMenu:
            // Any other policy is the box's own way with context menus: it refuses them, or its
            // window shows a menu of its own; the standard menu is the only one this replaces.
            if (mBox->contextMenuPolicy() != Qt::DefaultContextMenu)
                return false;
            showMenu(static_cast<QContextMenuEvent*>(event));
            return true;
        case QEvent::MouseButtonRelease:
            return pastedByMiddleButton(static_cast<QMouseEvent*>(event));
        default:
            return droppedWithoutZeros(static_cast<QDropEvent*>(event));
        }
    }

private:
    bool pastedByKey(const QKeyEvent* event) {
        if (!event->matches(QKeySequence::Paste))
            return false;
        // Ctrl+Shift+Insert pastes the selection of the X desktop, as the box does.
        const bool selection = event->key() == Qt::Key_Insert &&
                               event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                               QGuiApplication::clipboard()->supportsSelection();
        paste(selection ? QClipboard::Selection : QClipboard::Clipboard);
        return true;
    }

    void showMenu(const QContextMenuEvent* event) {
        QMenu* menu = mBox->createStandardContextMenu();
        for (QAction* action : menu->actions()) {
            // The menu's Paste, its key after a tab where the desktop shows keys in menus.
            if (action->text().section(u'\t', 0, 0) != QLineEdit::tr("&Paste"))
                continue;
            action->disconnect(mBox);
            connect(action, &QAction::triggered, this, [this] { paste(QClipboard::Clipboard); });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }

    bool pastedByMiddleButton(const QMouseEvent* event) {
        if (event->button() != Qt::MiddleButton ||
            !QGuiApplication::clipboard()->supportsSelection())
            return false;
        mBox->deselect();
        paste(QClipboard::Selection);
        return true;
    }

    bool droppedWithoutZeros(QDropEvent* event) {
        // A text with a zero comes from another program, never from the box itself, so it is
        // only ever put in where the user lets it go.
        const QMimeData* dropped = event->mimeData();
        if (!dropped->hasText() || !dropped->text().contains(kZero))
            return false;
        event->acceptProposedAction();
        mBox->setCursorPosition(mBox->cursorPositionAt(event->position().toPoint()));
        PasteInto(mBox, dropped->text());
        return true;
    }

    void paste(QClipboard::Mode mode) {
        const QString text = QGuiApplication::clipboard()->text(mode);
        if (!text.isEmpty() || mBox->hasSelectedText())
            PasteInto(mBox, text);
    }

    QLineEdit* mBox;
};

} // namespace

QString WithoutZeroCharacters(QString text) {
    return text.remove(kZero);
}

void PasteInto(QLineEdit* box, const QString& text) {
    endUndoStep(box);
    box->insert(WithoutZeroCharacters(text));
    endUndoStep(box);
}

void DropZeroCharacters(QLineEdit* box) {
    box->setValidator(new ZeroFreeValidator(box));
    box->installEventFilter(new ZeroFreeInput(box));
}
