#pragma once

#include <QString>
#include <QVariant>

// How a column of the catalogue appears on a label or a report: names and comments as the
// user typed them (decoded), a document date as "MM/dd/yyyy", Null as nothing.
QString PrintedValue(const QString& field, const QVariant& value);
