#include "record_store/document_dates.h"

#include <QRegularExpression>

QString FormatDocumentDate(const QVariant& date) {
    const QDate day = date.toDate();
    return day.isValid() ? day.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

QDate ParseDocumentDate(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return QDate();
    return QDate(match.captured(3).toInt(), match.captured(1).toInt(), match.captured(2).toInt());
}
