/*
 * Turns one catalogue value into printed text: Null gives empty text, a Document_Date field in any
 * letter case is formatted, strings are decoded.
 */
#include "printing/printed_values.h"

#include "record_store/document_dates.h"
#include "record_store/encoding.h"

QString PrintedValue(const QString& field, const QVariant& value) {
    if (value.isNull())
        return QString();
    if (field.compare(QLatin1String("Document_Date"), Qt::CaseInsensitive) == 0)
        return FormatDocumentDate(value);
    if (value.typeId() == QMetaType::QString)
        return DecodeSpecialChars(value);
    return value.toString();
}
