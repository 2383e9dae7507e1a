#pragma once

#include <QDateEdit>
#include <QStringList>

// The search window's date picker: the locale's short date with a two-digit day and month and
// the whole year, a calendar to drop down, and a date typed whole is taken as typed. A field
// typed to its end passes on to the next, so the separator the user types after it is already
// behind the cursor and is passed over, every character of it, rather than skipping the next
// field as well. A click in a field selects it, so that what is typed next replaces it. A day
// typed before its month and year stands once they are in: the 31st typed while the picker
// shows April is the 31st of the month typed next, and only a day the month cannot have becomes
// its last day. The same holds for a day the edit ends at its first digit, a 3 while the picker
// shows February: the digit typed next is still the day's, whether the cursor has passed on to
// the next field or stays in the day, the last field.
class DatePicker : public QDateEdit {
    Q_OBJECT

public:
    DatePicker(const QDate& date, QWidget* parent);

    // The display format for a locale: its short date, fields widened to the digits typed.
    static QString DisplayFormat(const QLocale& locale);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void stepBy(int steps) override;

private:
    // The text between the fields of a display format: before the first, between each two, and
    // after the last, quotes taken off.
    static QStringList FieldSeparators(const QString& format);

    // Passes over the next character of a separator that the cursor has already passed; false
    // when the key is no such character.
    bool passesOverSeparator(const QKeyEvent* event);
    // Notes the day of `typed` when the shown text cut it to the last day of the month shown.
    void noteCutDay(const QString& typed, const QString& shown) const;
    // The first digit of a day that the edit ended there because the month shown has no longer
    // day that begins with it; 0 for any other digit.
    int firstDigitEndedEarly(QChar digit) const;
    // Takes a digit typed right after such a first digit as the day's second; false when the
    // key is no such digit.
    bool takesSecondDayDigit(const QKeyEvent* event);
    // Gives the date the day typed, or the month's last day, once the text is a whole date.
    void restoreTypedDay();
    // Shows day in the month shown, the cursor and the selection kept where they are.
    void showDay(int day);

    // The separators of the display format, before the first field to after the last.
    QStringList mSeparators;
    // What is left of the separator that the cursor passed when it moved on to a field.
    QString mSeparatorRest;
    bool mTyping = false;
    // A digit has been typed into the day since the cursor came to it.
    bool mDayBegun = false;
    // The day last typed that the month then shown did not have; 0 when there is none.
    mutable int mTypedDay = 0;
    // The first digit of a day that the edit ended early, while the next key may complete it.
    int mDayFirstDigit = 0;
};
