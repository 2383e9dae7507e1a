#include "search/typed_date.h"

#include "platform/ui/events.h"

#include <algorithm>

namespace {

bool isFieldLetter(QChar c) {
    return c == u'd' || c == u'M' || c == u'y';
}

// One character of a text: two UTF-16 units outside the Basic Multilingual Plane, where the
// digits of Chakma and Adlam are.
struct Character {
    char32_t value;
    qsizetype size;
};

Character characterAt(QStringView text, qsizetype i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return {QChar::surrogateToUcs4(c, text.at(i + 1)), 2};
    return {c.unicode(), 1};
}

int lengthOf(QStringView text) {
    int length = 0;
    for (qsizetype i = 0; i < text.size(); i += characterAt(text, i).size)
        ++length;
    return length;
}

// The value of a run of digits, whatever script writes them.
int valueOf(QStringView digits) {
    int value = 0;
    for (qsizetype i = 0; i < digits.size();) {
        const Character c = characterAt(digits, i);
        value = value * 10 + QChar::digitValue(c.value);
        i += c.size;
    }
    return value;
}

// A name with its letters only, in one case: "févr." and "FÉVR" are one name.
QString lettersOf(QStringView name) {
    QString letters;
    for (qsizetype i = 0; i < name.size();) {
        const Character c = characterAt(name, i);
        if (QChar::isLetter(c.value))
            letters += name.mid(i, c.size);
        i += c.size;
    }
    return letters.toCaseFolded();
}

// A character that marks a separator: anything but blanks and the invisible marks of writing
// direction (an Arabic date's "/" comes after a right-to-left mark).
bool isMark(char32_t c) {
    return !QChar::isSpace(c) && QChar::category(c) != QChar::Other_Format;
}

// How many blanks one separator is where the format's separator is blanks only; 0 where blanks
// are no separator of their own.
qsizetype blanksOf(const QString& separator) {
    qsizetype blanks = 0;
    for (qsizetype i = 0; i < separator.size();) {
        const Character c = characterAt(separator, i);
        if (isMark(c.value))
            return 0;
        if (QChar::isSpace(c.value))
            ++blanks;
        i += c.size;
    }
    return blanks;
}

// Where each separator in a run of text begins: each mark, or where the run has none, each
// group of as many blanks as a separator of blanks only.
QList<qsizetype> separatorsIn(QStringView text, qsizetype from, qsizetype to, qsizetype blanks) {
    QList<qsizetype> marks;
    QList<qsizetype> groups;
    qsizetype blanksSeen = 0;
    for (qsizetype i = from; i < to;) {
        const Character c = characterAt(text, i);
        if (isMark(c.value)) {
            marks.append(i);
        } else if (blanks > 0 && QChar::isSpace(c.value)) {
            if (blanksSeen % blanks == 0)
                groups.append(i);
            ++blanksSeen;
        }
        i += c.size;
    }
    return marks.isEmpty() ? groups : marks;
}

} // namespace

TypedDate::TypedDate(const QLocale& locale)
    : mLocale(locale) {
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    mSeparators.append(QString());
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        if (c == u'\'') {
            // Quoted text is shown as it is, quotes included in the format.
            const qsizetype end = format.indexOf(u'\'', i + 1);
            const qsizetype stop = end < 0 ? format.size() : end;
            mSeparators.last() += format.mid(i + 1, stop - i - 1);
            mDisplayFormat += format.mid(i, stop + 1 - i);
            i = stop + 1;
            continue;
        }
        if (!isFieldLetter(c)) {
            mSeparators.last() += c;
            mDisplayFormat += c;
            ++i;
            continue;
        }
        qsizetype run = 0;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        i += run;
        // Each field shows as many digits as it takes: with a one-digit day a typed "01" would
        // not be the first, and a two-digit year would not be the year typed.
        if (c == u'd')
            mFormatFields.append({Field::Day, 2});
        else if (c == u'M')
            mFormatFields.append({Field::Month, run > 2 ? 0 : 2});
        else
            mFormatFields.append({Field::Year, 4});
        const int digits = mFormatFields.last().digits;
        mDisplayFormat += QString(digits > 0 ? digits : run, c);
        mFields.append(mFormatFields.last().field);
        mSeparators.append(QString());
    }
}

int TypedDate::fieldIndex(Field field) const {
    return static_cast<int>(mFields.indexOf(field));
}

int TypedDate::yearAroundToday(int twoDigits) {
    const int first = Clock::today().year() - 50;
    return first + ((twoDigits - first) % 100 + 100) % 100;
}

QList<int> TypedDate::order(const QString& text) const {
    QList<int> inOrder;
    for (int i = 0; i < mFormatFields.size(); ++i)
        inOrder.append(i);
    const int year = fieldIndex(Field::Year);
    const int month = fieldIndex(Field::Month);
    const int day = fieldIndex(Field::Day);
    if (year <= 0 || month < 0 || day < 0)
        return inOrder;
    qsizetype i = 0;
    const auto digitsFrom = [&text, &i] {
        int digits = 0;
        for (; i < text.size() && QChar::isDigit(characterAt(text, i).value); ++digits)
            i += characterAt(text, i).size;
        return digits;
    };
    // Four digits ended by something else are a year whatever the format's first field...
    if (digitsFrom() != 4 || i == text.size())
        return inOrder;
    while (i < text.size() && !QChar::isDigit(characterAt(text, i).value))
        i += characterAt(text, i).size;
    // ...unless a whole year follows them: "0517/2023" is a month and a day typed together.
    if (digitsFrom() > 2)
        return inOrder;
    return {year, month, day};
}

QList<TypedDate::Span> TypedDate::spans(const QString& text) const {
    const QList<int> fields = order(text);
    QList<Span> found;
    qsizetype i = 0;
    qsizetype k = 0;
    while (k < fields.size()) {
        // A month by name is also taken as its number; its name opens it wherever it stands.
        qsizetype named = k;
        while (named < fields.size() && mFormatFields.at(fields.at(named)).digits > 0)
            ++named;
        const qsizetype run = i;
        while (i < text.size()) {
            const char32_t c = characterAt(text, i).value;
            if (QChar::isDigit(c) || (named < fields.size() && QChar::isLetter(c)))
                break;
            i += characterAt(text, i).size;
        }
        if (i == text.size())
            break;
        const bool letters = QChar::isLetter(characterAt(text, i).value);
        // Before the first field every separator stands for an emptied field; after a field the
        // first one only ends it.
        const qsizetype ending = k == 0 ? 0 : 1;
        const QList<qsizetype> separators =
            separatorsIn(text, run, i, k == 0 ? 0 : blanksOf(mSeparators.value(k)));
        const qsizetype emptied =
            letters ? named - k : std::max<qsizetype>(0, separators.size() - ending);
        for (qsizetype e = 0; e < emptied && k < fields.size(); ++e, ++k) {
            const qsizetype at = separators.value(e + ending, i);
            found.append({fields.at(k), at, at});
        }
        if (k == fields.size())
            break;
        const int digits = mFormatFields.at(fields.at(k)).digits;
        const int most = digits > 0 ? digits : 2;
        const qsizetype start = i;
        int length = 0;
        while (i < text.size()) {
            const Character c = characterAt(text, i);
            if (letters ? !QChar::isLetter(c.value) : !QChar::isDigit(c.value) || length == most)
                break;
            i += c.size;
            ++length;
        }
        found.append({fields.at(k), start, i});
        ++k;
    }
    return found;
}

int TypedDate::fieldAt(const QString& text, qsizetype position) const {
    const QList<Span> found = spans(text);
    int field = found.isEmpty() ? 0 : found.first().field;
    for (const Span& span : found) {
        if (span.start <= position)
            field = span.field;
    }
    return field;
}

int TypedDate::monthNamed(QStringView name) const {
    const QString letters = lettersOf(name);
    for (int month = 1; month <= 12; ++month) {
        for (const QLocale::FormatType type : {QLocale::LongFormat, QLocale::ShortFormat}) {
            if (letters == lettersOf(mLocale.monthName(month, type)) ||
                letters == lettersOf(mLocale.standaloneMonthName(month, type)))
                return month;
        }
    }
    return 0;
}

int TypedDate::yearTyped(QStringView typed, bool left) const {
    // A year is typed whole: the first digits of one are no year yet, nor are two digits while
    // more may follow.
    const int digits = lengthOf(typed);
    if (digits == 4)
        return valueOf(typed);
    if (digits == 2 && left)
        return yearAroundToday(valueOf(typed));
    return 0;
}

QDate TypedDate::read(const QString& text, const QDate& held, int typing) const {
    int year = held.year();
    int month = held.month();
    int day = held.day();
    for (const Span& span : spans(text)) {
        if (span.start == span.end)
            continue;
        const QStringView typed = QStringView(text).sliced(span.start, span.end - span.start);
        switch (mFormatFields.at(span.field).field) {
        case Field::Day: {
            const int value = valueOf(typed);
            if (value >= 1)
                day = value;
            break;
        }
        case Field::Month: {
            const int value =
                QChar::isLetter(characterAt(typed, 0).value) ? monthNamed(typed) : valueOf(typed);
            if (value >= 1 && value <= 12)
                month = value;
            break;
        }
        case Field::Year: {
            const int value = yearTyped(typed, span.field != typing);
            if (value >= 1)
                year = value;
            break;
        }
        }
    }
    return QDate(year, month, std::min(day, QDate(year, month, 1).daysInMonth()));
}

QString TypedDate::shown(const QDate& date) const {
    return mLocale.toString(date, mDisplayFormat);
}

QString TypedDate::completed(const QString& text, const QDate& held) const {
    const QList<Span> typed = spans(text);
    const QString heldText = shown(held);
    const QList<Span> heldSpans = spans(heldText);
    QString result = mSeparators.value(0);
    for (int i = 0; i < mFormatFields.size(); ++i) {
        const auto isField = [i](const Span& span) { return span.field == i; };
        const auto mine = std::find_if(typed.cbegin(), typed.cend(), isField);
        if (mine != typed.cend() && mine->start < mine->end) {
            const QString field = text.mid(mine->start, mine->end - mine->start);
            if (mFormatFields.at(i).field == Field::Year && lengthOf(field) == 2)
                result += mLocale.toString(QDate(yearAroundToday(valueOf(field)), 1, 1),
                                           QStringLiteral("yyyy"));
            else
                result += field;
        } else {
            const auto shown = std::find_if(heldSpans.cbegin(), heldSpans.cend(), isField);
            if (shown != heldSpans.cend())
                result += heldText.mid(shown->start, shown->end - shown->start);
        }
        result += mSeparators.value(i + 1);
    }
    return result;
}
