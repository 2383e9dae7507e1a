#include "search/typed_date.h"

#include <algorithm>

namespace {

bool isFieldLetter(QChar c) {
    return c == u'd' || c == u'M' || c == u'y';
}

// The value of a run of digits, whatever script writes them.
int valueOf(QStringView digits) {
    int value = 0;
    for (const QChar c : digits)
        value = value * 10 + c.digitValue();
    return value;
}

// A name with its letters only, in one case: "févr." and "FÉVR" are one name.
QString lettersOf(const QString& name) {
    QString letters;
    for (const QChar c : name) {
        if (c.isLetter())
            letters += c.toCaseFolded();
    }
    return letters;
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

QList<TypedDate::Span> TypedDate::spans(const QString& text) const {
    QList<Span> found;
    qsizetype i = 0;
    for (const FormatField& format : mFormatFields) {
        // A month by name is also taken as its number.
        const auto opens = [&format](QChar c) {
            return c.isDigit() || (format.digits == 0 && c.isLetter());
        };
        while (i < text.size() && !opens(text.at(i)))
            ++i;
        if (i == text.size())
            break;
        const qsizetype start = i;
        const bool named = text.at(i).isLetter();
        const int most = format.digits > 0 ? format.digits : 2;
        while (i < text.size() &&
               (named ? text.at(i).isLetter() : text.at(i).isDigit() && i - start < most))
            ++i;
        found.append({start, i});
    }
    return found;
}

int TypedDate::fieldAt(const QString& text, qsizetype position) const {
    const QList<Span> found = spans(text);
    int field = 0;
    for (int i = 0; i < found.size(); ++i) {
        if (found.at(i).start <= position)
            field = i;
    }
    return field;
}

int TypedDate::monthNamed(const QString& name) const {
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

QDate TypedDate::read(const QString& text, const QDate& held) const {
    int year = held.year();
    int month = held.month();
    int day = held.day();
    const QList<Span> found = spans(text);
    for (int i = 0; i < found.size(); ++i) {
        const QString typed = text.mid(found.at(i).start, found.at(i).end - found.at(i).start);
        const int value = typed.at(0).isLetter() ? monthNamed(typed) : valueOf(typed);
        switch (mFormatFields.at(i).field) {
        case Field::Day:
            if (value >= 1)
                day = value;
            break;
        case Field::Month:
            if (value >= 1 && value <= 12)
                month = value;
            break;
        case Field::Year:
            // A year is typed whole: the first digits of one are no year yet.
            if (typed.size() == mFormatFields.at(i).digits && value >= 1)
                year = value;
            break;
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
        if (i < typed.size())
            result += text.mid(typed.at(i).start, typed.at(i).end - typed.at(i).start);
        else if (i < heldSpans.size())
            result +=
                heldText.mid(heldSpans.at(i).start, heldSpans.at(i).end - heldSpans.at(i).start);
        result += mSeparators.value(i + 1);
    }
    return result;
}
