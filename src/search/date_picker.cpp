#include "search/date_picker.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <utility>

namespace {

// A run of one field letter, widened where the field would take fewer digits than it shows:
// with a one-digit day a typed "01" is not taken as the first.
QString widened(QChar letter, qsizetype length) {
    if ((letter == u'd' || letter == u'M') && length == 1)
        length = 2;
    else if (letter == u'y' && length < 4)
        length = 4;
    return QString(length, letter);
}

bool isDigit(const QKeyEvent* event) {
    const QString text = event->text();
    return text.size() == 1 && text.at(0).isDigit();
}

// A key that writes into the field: a character, or one that deletes.
bool edits(const QKeyEvent* event) {
    const QString text = event->text();
    return (text.size() == 1 && text.at(0).isPrint()) || event->key() == Qt::Key_Backspace ||
           event->key() == Qt::Key_Delete;
}

} // namespace

DatePicker::DatePicker(const QDate& date, QWidget* parent)
    : QDateEdit(date, parent) {
    setDisplayFormat(DisplayFormat(locale()));
    mSeparators = FieldSeparators(displayFormat());
    setCalendarPopup(true);
    lineEdit()->installEventFilter(this);
}

QString DatePicker::DisplayFormat(const QLocale& locale) {
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    QString result;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        if (c == u'\'') {
            // Quoted text is shown as it is, quotes included.
            const qsizetype end = format.indexOf(u'\'', i + 1);
            const qsizetype stop = end < 0 ? format.size() : end + 1;
            result += format.mid(i, stop - i);
            i = stop;
            continue;
        }
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        result += (c == u'd' || c == u'M' || c == u'y') ? widened(c, run) : QString(run, c);
        i += run;
    }
    return result;
}

QStringList DatePicker::FieldSeparators(const QString& format) {
    QStringList separators{QString()};
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        if (c == u'\'') {
            const qsizetype end = format.indexOf(u'\'', i + 1);
            const qsizetype stop = end < 0 ? format.size() : end;
            separators.last() += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (c == u'd' || c == u'M' || c == u'y') {
            while (i < format.size() && format.at(i) == c)
                ++i;
            separators.append(QString());
            continue;
        }
        separators.last() += c;
        ++i;
    }
    return separators;
}

void DatePicker::keyPressEvent(QKeyEvent* event) {
    if (takesSecondDayDigit(event) || passesOverSeparator(event)) {
        event->accept();
        return;
    }
    const int field = currentSectionIndex();
    const bool inDay = currentSection() == DaySection;
    const bool dayDigit = inDay && isDigit(event);
    const bool firstDayDigit = dayDigit && !mDayBegun;
    // Moving through the fields leaves a day typed before as it is; typing into the day does not.
    if (inDay && edits(event))
        mTypedDay = 0;
    mTyping = true;
    QDateEdit::keyPressEvent(event);
    mTyping = false;
    const bool movedOn = currentSectionIndex() == field + 1;
    const QString text = event->text();
    const QString separator = mSeparators.value(field + 1);
    if (movedOn && text.size() == 1 && text.at(0).isLetterOrNumber())
        mSeparatorRest = separator;
    else if (movedOn && text.size() == 1 && separator.contains(text))
        mSeparatorRest = separator.mid(separator.indexOf(text) + 1);
    mDayBegun = dayDigit && !movedOn;
    if (firstDayDigit)
        mDayFirstDigit = firstDigitEndedEarly(text.at(0));
    restoreTypedDay();
}

bool DatePicker::passesOverSeparator(const QKeyEvent* event) {
    const QString rest = std::exchange(mSeparatorRest, QString());
    if (rest.isEmpty() || event->text() != rest.left(1))
        return false;
    mSeparatorRest = rest.mid(1);
    return true;
}

int DatePicker::firstDigitEndedEarly(QChar digit) const {
    // The edit ends a day at its first digit when the month shown has no day of two digits that
    // begins with it, as a 3 in February; a day of 30 or 31 may still be meant.
    const int tens = digit.digitValue() * 10;
    const bool ended = date().day() == digit.digitValue() && tens > date().daysInMonth();
    return ended && tens <= 31 ? digit.digitValue() : 0;
}

bool DatePicker::takesSecondDayDigit(const QKeyEvent* event) {
    const int first = std::exchange(mDayFirstDigit, 0);
    const QString text = event->text();
    if (first == 0 || text.size() != 1 || !text.at(0).isDigit())
        return false;
    const int day = first * 10 + text.at(0).digitValue();
    if (day > 31)
        return false;
    // The day typed stands once its month and year are in; until then the month shown holds it
    // as its last day.
    const int shownDays = date().daysInMonth();
    mTypedDay = day > shownDays ? day : 0;
    showDay(std::min(day, shownDays));
    // The day is typed to its end: what follows it in the text is behind the cursor.
    for (int field = 0; field < sectionCount(); ++field) {
        if (sectionAt(field) == DaySection)
            mSeparatorRest = mSeparators.value(field + 1);
    }
    mDayBegun = false;
    return true;
}

void DatePicker::focusInEvent(QFocusEvent* event) {
    mSeparatorRest.clear();
    mTypedDay = 0;
    mDayFirstDigit = 0;
    mDayBegun = false;
    QDateEdit::focusInEvent(event);
}

void DatePicker::stepBy(int steps) {
    mTypedDay = 0;
    mDayFirstDigit = 0;
    mDayBegun = false;
    QDateEdit::stepBy(steps);
}

QValidator::State DatePicker::validate(QString& input, int& pos) const {
    const QString typed = input;
    const QValidator::State state = QDateEdit::validate(input, pos);
    if (mTyping)
        noteCutDay(typed, input);
    return state;
}

void DatePicker::noteCutDay(const QString& typed, const QString& shown) const {
    // The edit cuts a day past the month's end to its last day as soon as the day is typed, so
    // the day as typed is known only here: the run of digits that the edit changed.
    if (typed.size() != shown.size())
        return;
    qsizetype first = 0;
    while (first < typed.size() && typed.at(first) == shown.at(first))
        ++first;
    if (first == typed.size() || !typed.at(first).isDigit())
        return;
    qsizetype start = first;
    while (start > 0 && typed.at(start - 1).isDigit())
        --start;
    qsizetype end = first;
    while (end < typed.size() && typed.at(end).isDigit())
        ++end;
    if (QStringView(typed).mid(end) != QStringView(shown).mid(end))
        return;
    const QDate date = dateTimeFromText(shown).date();
    const int day = typed.mid(start, end - start).toInt();
    if (date.isValid() && date.day() == date.daysInMonth() &&
        shown.mid(start, end - start).toInt() == date.day() && day > date.day() && day <= 31)
        mTypedDay = day;
}

void DatePicker::restoreTypedDay() {
    // Only a whole date is changed: a field still being typed keeps what the user has typed.
    if (mTypedDay == 0 || lineEdit()->text() != textFromDateTime(dateTime()))
        return;
    const QDate shown = date();
    const int day = std::min(mTypedDay, shown.daysInMonth());
    if (day == mTypedDay)
        mTypedDay = 0;
    if (day != shown.day())
        showDay(day);
}

void DatePicker::showDay(int day) {
    const QDate shown = date();
    QLineEdit* text = lineEdit();
    const int selectionStart = text->selectionStart();
    const int selectionLength = text->selectionLength();
    const int cursor = text->cursorPosition();
    setDate(QDate(shown.year(), shown.month(), day));
    if (selectionLength > 0)
        text->setSelection(selectionStart, selectionLength);
    else
        text->setCursorPosition(cursor);
}

bool DatePicker::eventFilter(QObject* watched, QEvent* event) {
    // A digit typed after a click is no longer the second of a day typed before it, nor does it
    // go on with a field typed before.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress) {
        mSeparatorRest.clear();
        mDayFirstDigit = 0;
        mDayBegun = false;
    }
    // The text field places the cursor only after this filter has seen the click, so the field
    // under the cursor is selected once the click is through. Digits typed at a cursor inside a
    // field would otherwise be refused as too many for it.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease)
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!lineEdit()->hasSelectedText())
                    setSelectedSection(currentSection());
            },
            Qt::QueuedConnection);
    return QDateEdit::eventFilter(watched, event);
}
