#pragma once

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

// How a date picker reads what the user typed into it. The text is read whole, the fields in the
// order of the picker's display format: a field is a run of digits (a run of letters for a month
// shown by name), it ends where other characters begin or where it has as many digits as the
// format shows, and whatever stands between fields, the format's own separator or any other, only
// ends a field. A field not typed, or not a value of its kind, is the date held before; a day its
// month cannot have is the month's last day.
class TypedDate {
public:
    // The field of a date that a field of the display format shows.
    enum class Field { Day, Month, Year };

    // Where one field stands in a text.
    struct Span {
        qsizetype start = 0;
        qsizetype end = 0;
    };

    // The locale's short date, each field shown with as many digits as it takes, the whole year.
    explicit TypedDate(const QLocale& locale);

    // The display format's fields in their order.
    const QList<Field>& fields() const { return mFields; }
    // The display format's field of a date field; -1 when the format does not show it.
    int fieldIndex(Field field) const;

    // The fields found in text, in the display format's order; fewer where the text ends early.
    QList<Span> spans(const QString& text) const;
    // The field that a position of text stands in or at the end of; 0 before the first.
    int fieldAt(const QString& text, qsizetype position) const;

    // The date that text holds, its missing fields taken from held.
    QDate read(const QString& text, const QDate& held) const;

    // The date as the picker shows it.
    QString shown(const QDate& date) const;
    // The text with each field the user typed as typed and each other from held, laid out as the
    // picker shows a date; what follows the last field is dropped.
    QString completed(const QString& text, const QDate& held) const;

private:
    struct FormatField {
        Field field;
        int digits; // the most a field takes; 0 for a month by name
    };

    // A month by the name the locale gives it, short or long; 0 for no month.
    int monthNamed(const QString& name) const;

    QString mDisplayFormat;
    QLocale mLocale;
    QList<Field> mFields;
    QList<FormatField> mFormatFields;
    // The format's text before the first field, between each two and after the last.
    QStringList mSeparators;
};
