#pragma once

#include "platform/reports/report.h"
#include "platform/reports/report_template.h"

#include <QHash>
#include <QList>
#include <QStringList>

// The values of a report's data rows as shown, by field name; formula fields by their name.
class ReportValues {
public:
    ReportValues(const ReportData& data, const ReportValueFormatter& formatter,
                 const QHash<QString, QString>& formulaValues)
        : mData(data)
        , mFormatter(formatter)
        , mFormulaValues(formulaValues) {}

    // The field's value in a row as shown; a formula field's value when no data field has
    // the name.
    QString value(int row, const QString& name) const;
    // The line's text with each "{Name}" replaced by the value in the row; empty when the line
    // has placeholders and all of them are empty.
    QString fill(const QString& line, int row) const;

private:
    const ReportData& mData;
    const ReportValueFormatter& mFormatter;
    const QHash<QString, QString>& mFormulaValues;
};

// Which values of a table row are left out, by column: a column that does not repeat leaves its
// value out when the row above holds the same value in it and in every column before it that
// does not repeat. previous is empty for a row with no row above, and for the first row that
// starts on a printed page.
QList<bool> LeftOutValues(const QList<ReportColumn>& columns, const QStringList& values,
                          const QStringList& previous);
