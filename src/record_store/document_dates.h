#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

// Document dates are shown and typed as "MM/dd/yyyy", read strictly as month/day/year
// whatever the user's locale.

// "MM/dd/yyyy" for a date; "" for no date (Null) or a value that is no date.
QString FormatDocumentDate(const QVariant& date);

// The date a "MM/dd/yyyy" text stands for; an invalid date for anything else.
QDate ParseDocumentDate(const QString& text);
