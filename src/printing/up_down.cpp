#include "printing/up_down.h"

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
}

void UpDown::setMin(int value) {
    mMin = value;
}

void UpDown::setMax(int value) {
    mMax = value;
}

void UpDown::setValue(int value) {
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
