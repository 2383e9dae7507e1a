#include "platform/ui/message_copy.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>

namespace {

// Watches the box, which a key pressed on one of its buttons reaches, and its text, which keeps
// the key for itself once it has the focus.
class CopyKey : public QObject {
public:
    CopyKey(QMessageBox& box, const QString& text)
        : QObject(&box)
        , mLabel(box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        , mText(text) {
        box.installEventFilter(this);
        if (mLabel)
            mLabel->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool key =
            event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
        if (!key || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy) ||
            (mLabel && mLabel->hasSelectedText()))
            return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::ShortcutOverride) {
            // The key is the box's, not a shortcut's.
            event->accept();
            return true;
        }
        QApplication::clipboard()->setText(mText);
        return true;
    }

private:
    QLabel* mLabel;
    QString mText;
};

} // namespace

void CopyTextOnCopyKey(QMessageBox& box, const QString& text) {
    new CopyKey(box, text);
}
