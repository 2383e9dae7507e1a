#pragma once

#include "search/typed_date.h"

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;
class QFrame;
class QToolButton;

// The search window's date picker: the locale's short date with a two-digit day and month and
// the whole year, and a calendar to drop down. What the user types stays as typed while the
// picker has the focus, and is read whole (TypedDate) wherever the date is needed: so a key that
// writes nothing, Shift before a shifted digit, changes nothing, and a day typed before its month
// or year stands once they are in. Tab and Shift+Tab, Left and Right move between the fields, a
// click selects one, Up and Down step it, and so does the mouse wheel the field under the
// pointer; leaving a field lays the text out as a date with each field as typed, a two-digit
// year whole.
// Once the picker is left, or Enter pressed in it, it shows the date it holds.
class DatePicker : public QLineEdit {
    Q_OBJECT

public:
    DatePicker(const QDate& date, QWidget* parent);

    // The date typed; once the picker is left, the date it holds.
    QDate date() const;
    void setDate(const QDate& date);
    // Holds the date typed and shows it as a date.
    void interpretText();

    // How the picker reads its text: its fields in the order shown.
    const TypedDate& typedDate() const { return mTyped; }
    // The field that the selection begins in, or the cursor stands in or after.
    int currentField() const;
    void selectField(int field);

    // Drops the calendar down on the date typed.
    void showCalendar();
    QCalendarWidget* calendar() const { return mCalendar; }

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Holds the date typed so far and completes the text from it, each typed field kept as
    // typed: a day the month shown cannot have stays until the month is typed.
    void leaveField();
    void stepField(int field, int steps);
    // A narrow button at the right end, so that a long date (hu_HU: "2023. 05. 17.") shows
    // whole in the picker's width.
    void placeCalendarButton();

    TypedDate mTyped;
    QDate mHeld;
    QFrame* mPopup;
    QCalendarWidget* mCalendar;
    QToolButton* mDrop;
    // What a wheel of fine steps has turned short of a whole step.
    int mWheelTurned = 0;
};
