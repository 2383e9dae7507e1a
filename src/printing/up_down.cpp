/*
 * Pairs two auto-repeating arrow buttons with a line edit: clicks and the arrow keys in the edit
 * both step the value by one through setValue, which clamps it and writes it into the edit.
 */
#include "printing/up_down.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

UpDown::UpDown(QLineEdit* buddy, QWidget* parent)
    : QWidget(parent)
    , mBuddy(buddy)
    , mUp(new QToolButton(this))
    , mDown(new QToolButton(this)) {
    mUp->setArrowType(Qt::UpArrow);
    mDown->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {mUp, mDown}) {
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
    }
    connect(mUp, &QToolButton::clicked, this, [this] { setValue(mValue + 1); });
    connect(mDown, &QToolButton::clicked, this, [this] { setValue(mValue - 1); });
    if (mBuddy)
        mBuddy->installEventFilter(this);
}

// Changing a bound neither re-clamps the current value nor updates the edit; that waits for the
// next setValue.
void UpDown::setMin(int value) {
    mMin = value;
}

void UpDown::setMax(int value) {
    mMax = value;
}

void UpDown::setValue(int value) {
    // If max lies below min the range collapses to min: with min 5 and max 3, any value gives 5.
    mValue = qBound(mMin, value, qMax(mMin, mMax));
    if (mBuddy)
        mBuddy->setText(QString::number(mValue));
}

void UpDown::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    mUp->setGeometry(0, 0, width(), half);
    mDown->setGeometry(0, half, width(), height() - half);
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
    // Only plain Up and Down presses while enabled are taken, and returning true keeps them from
    // the edit.
    if (watched == mBuddy && event->type() == QEvent::KeyPress && isEnabled()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier &&
            (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            setValue(mValue + (key->key() == Qt::Key_Up ? 1 : -1));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
