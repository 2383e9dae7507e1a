#include "search/date_picker.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

DatePicker::DatePicker(const QDate& date, QWidget* parent)
    : QLineEdit(parent)
    , mTyped(locale())
    , mHeld(date)
    , mPopup(new QFrame(this, Qt::Popup))
    , mCalendar(new QCalendarWidget(mPopup))
    , mDrop(new QToolButton(this)) {
    setText(mTyped.shown(mHeld));
    // The wheel steps a field, and takes the focus for it as a click does.
    setFocusPolicy(Qt::WheelFocus);
    mPopup->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(mPopup);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mCalendar);
    mCalendar->setLocale(locale());
    const auto take = [this](const QDate& chosen) {
        mPopup->hide();
        setDate(chosen);
        setFocus(Qt::PopupFocusReason);
        selectAll();
    };
    connect(mCalendar, &QCalendarWidget::clicked, this, take);
    connect(mCalendar, &QCalendarWidget::activated, this, take);
    mDrop->setObjectName(QStringLiteral("calendarButton"));
    mDrop->setArrowType(Qt::DownArrow);
    mDrop->setAutoRaise(true);
    mDrop->setFocusPolicy(Qt::NoFocus);
    mDrop->setCursor(Qt::ArrowCursor);
    mDrop->setToolTip(QStringLiteral("Calendar (Alt+Down)"));
    connect(mDrop, &QToolButton::clicked, this, &DatePicker::showCalendar);
}

QDate DatePicker::date() const {
    return mTyped.read(text(), mHeld, currentField());
}

void DatePicker::setDate(const QDate& date) {
    mHeld = date;
    setText(mTyped.shown(mHeld));
}

void DatePicker::interpretText() {
    mHeld = mTyped.read(text(), mHeld);
    const QString shown = mTyped.shown(mHeld);
    if (text() != shown)
        setText(shown);
}

int DatePicker::currentField() const {
    return mTyped.fieldAt(text(), hasSelectedText() ? selectionStart() : cursorPosition());
}

void DatePicker::selectField(int field) {
    for (const TypedDate::Span& span : mTyped.spans(text())) {
        if (span.field != field)
            continue;
        // An emptied field is a place between separators, where the cursor then stands.
        if (span.start == span.end)
            setCursorPosition(static_cast<int>(span.start));
        else
            setSelection(static_cast<int>(span.start), static_cast<int>(span.end - span.start));
    }
}

void DatePicker::leaveField() {
    const QDate typed = mTyped.read(text(), mHeld);
    const QString completed = mTyped.completed(text(), mHeld);
    mHeld = typed;
    if (text() != completed)
        setText(completed);
}

void DatePicker::stepField(int field, int steps) {
    // A step ends the typing of the field.
    const QDate typed = mTyped.read(text(), mHeld);
    switch (mTyped.fields().value(field)) {
    case TypedDate::Field::Day:
        mHeld = QDate(typed.year(), typed.month(),
                      std::clamp(typed.day() + steps, 1, typed.daysInMonth()));
        break;
    case TypedDate::Field::Month:
        mHeld = typed.addMonths(steps);
        break;
    case TypedDate::Field::Year:
        mHeld = typed.addYears(steps);
        break;
    }
    setText(mTyped.shown(mHeld));
    selectField(field);
}

void DatePicker::showCalendar() {
    interpretText();
    mCalendar->setSelectedDate(mHeld);
    mPopup->adjustSize();
    // Below the picker, or above it where the screen ends first.
    const QRect screen = this->screen()->availableGeometry();
    QPoint place = mapToGlobal(rect().bottomLeft());
    if (place.y() + mPopup->height() > screen.bottom())
        place.setY(mapToGlobal(rect().topLeft()).y() - mPopup->height());
    place.setX(std::max(screen.left(), std::min(place.x(), screen.right() - mPopup->width())));
    mPopup->move(place);
    mPopup->show();
    mCalendar->setFocus(Qt::PopupFocusReason);
}

void DatePicker::placeCalendarButton() {
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int button = std::max(12, fontMetrics().height() * 3 / 4);
    mDrop->setGeometry(width() - frame - button, frame, button, height() - 2 * frame);
    setTextMargins(0, 0, button, 0);
}

bool DatePicker::focusNextPrevChild(bool next) {
    const int target = currentField() + (next ? 1 : -1);
    if (hasFocus() && target >= 0 && target < mTyped.fields().size()) {
        leaveField();
        selectField(target);
        return true;
    }
    return QLineEdit::focusNextPrevChild(next);
}

void DatePicker::keyPressEvent(QKeyEvent* event) {
    const bool alt = event->modifiers() & Qt::AltModifier;
    if ((alt && event->key() == Qt::Key_Down) || event->key() == Qt::Key_F4) {
        showCalendar();
        return;
    }
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        stepField(currentField(), event->key() == Qt::Key_Up ? 1 : -1);
        return;
    }
    // Left and Right move from field to field, as Tab and Shift+Tab do within the picker; the
    // keypad's arrows too, which come marked as the keypad's.
    if ((event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        const int last = static_cast<int>(mTyped.fields().size()) - 1;
        const int field = currentField() + (event->key() == Qt::Key_Right ? 1 : -1);
        leaveField();
        selectField(std::clamp(field, 0, last));
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Read before the window's default button, which Enter goes on to, runs the search.
        interpretText();
        selectAll();
    }
    QLineEdit::keyPressEvent(event);
}

void DatePicker::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Coming back with Shift+Tab, the user is at the last field.
    if (event->reason() == Qt::BacktabFocusReason)
        selectField(static_cast<int>(mTyped.fields().size()) - 1);
}

void DatePicker::focusOutEvent(QFocusEvent* event) {
    // A menu or the calendar over the picker leaves the typing as it is.
    if (event->reason() != Qt::PopupFocusReason)
        interpretText();
    QLineEdit::focusOutEvent(event);
}

void DatePicker::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    // A click selects the field it lands in, so that what is typed next replaces it.
    if (event->button() == Qt::LeftButton && !hasSelectedText()) {
        const int field = mTyped.fieldAt(text(), cursorPosition());
        leaveField();
        selectField(field);
    }
}

void DatePicker::wheelEvent(QWheelEvent* event) {
    mWheelTurned += event->angleDelta().y();
    const int steps = mWheelTurned / QWheelEvent::DefaultDeltasPerStep;
    mWheelTurned -= steps * QWheelEvent::DefaultDeltasPerStep;
    if (steps != 0)
        stepField(mTyped.fieldAt(text(), cursorPositionAt(event->position().toPoint())), steps);
    event->accept();
}

void DatePicker::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    placeCalendarButton();
}
