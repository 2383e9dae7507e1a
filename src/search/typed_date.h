#pragma once

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

// How a date picker reads what the user typed into it. The text is read whole, the fields in the
// order of the picker's display format, or year, month and day where the text begins with four
// digits and the format does not begin with the year (as dates come from elsewhere). A field is
// a run of digits (a run of letters for a month shown by name), of any script, also one outside
// the Basic Multilingual Plane; it ends where other characters begin or where it has as many
// digits as the format shows, and whatever stands between fields, the format's own separator or
// any other, only ends a field. Where that run holds a separator twice, the field between them
// was emptied (Delete or Backspace over it) and keeps its value, so that each field is read
// where it stands. A field not typed or emptied, or not a value of its kind, is the date held
// before; a day its month cannot have is the month's last day. A two-digit year, once its field
// is left, is the year that ends in those digits among the hundred around today, as desktop date
// controls read it; while it is being typed it is no year yet.
class TypedDate {
public:
    // The field of a date that a field of the display format shows.
    enum class Field { Day, Month, Year };

    // Where one field stands in a text; an emptied field is an empty span between separators.
    struct Span {
        int field = 0; // the display format's field
        qsizetype start = 0;
        qsizetype end = 0;
    };

    // The locale's short date, each field shown with as many digits as it takes, the whole year.
    explicit TypedDate(const QLocale& locale);

    // The display format's fields in their order.
    const QList<Field>& fields() const { return mFields; }
    // The display format's field of a date field; -1 when the format does not show it.
    int fieldIndex(Field field) const;

    // The fields found in text, in the order they stand; fewer where the text ends early.
    QList<Span> spans(const QString& text) const;
    // The display field that a position of text stands in or at the end of; before the first
    // field found, that field.
    int fieldAt(const QString& text, qsizetype position) const;

    // The date that text holds, its missing fields taken from held; the display field typing,
    // if any, is still being typed.
    QDate read(const QString& text, const QDate& held, int typing = -1) const;

    // The date as the picker shows it.
    QString shown(const QDate& date) const;
    // The text with each field the user typed as typed (a two-digit year whole) and each other
    // from held, laid out as the picker shows a date; what follows the last field is dropped.
    QString completed(const QString& text, const QDate& held) const;

    // The year of the hundred years around today, the 50 before it to the 49 after, that ends in
    // the two digits given.
    static int yearAroundToday(int twoDigits);

private:
    struct FormatField {
        Field field;
        int digits; // the most a field takes; 0 for a month by name
    };

    // The display fields in the order the text gives them.
    QList<int> order(const QString& text) const;
    // A month by the name the locale gives it, short or long; 0 for no month.
    int monthNamed(QStringView name) const;
    // The year of a typed year field; 0 for no year.
    int yearTyped(QStringView typed, bool left) const;

    QString mDisplayFormat;
    QLocale mLocale;
    QList<Field> mFields;
    QList<FormatField> mFormatFields;
    // The format's text before the first field, between each two and after the last.
    QStringList mSeparators;
};
