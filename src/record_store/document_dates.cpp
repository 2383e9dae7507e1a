/*
 * Converts document dates between QDate and fixed month/day/year text, independent of locale.
 */
#include "record_store/document_dates.h"

#include <QRegularExpression>

QString FormatDocumentDate(const QVariant& date) {
    const QDate day = date.toDate();
    if (!day.isValid())
        return QString();
    // Years outside 1 to 9999 do not fit four digit slots, so QDate formats them itself.
    if (day.year() < 1 || day.year() > 9999)
        return day.toString(QStringLiteral("MM/dd/yyyy"));
    // Written digit by digit: an export formats the date of every document.
    QString text(10, QLatin1Char('/'));
    // Writes the last digits of number right to left into its slots; month 3 at 0 gives 03, and
    // the slashes at 2 and 5 stay from the fill.
    const auto put = [&text](qsizetype at, int number, int digits) {
        for (qsizetype i = at + digits - 1; i >= at; --i, number /= 10)
            text[i] = QLatin1Char(static_cast<char>('0' + number % 10));
    };
    put(0, day.month(), 2);
    put(3, day.day(), 2);
    put(6, day.year(), 4);
    return text;
}

QDate ParseDocumentDate(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return QDate();
    return QDate(match.captured(3).toInt(), match.captured(1).toInt(), match.captured(2).toInt());
}
