#pragma once

#include "platform/reports/report.h"
#include "platform/reports/report_template.h"

#include <QDate>

// What an export writes besides its settings.
struct ReportExportInput {
    const ReportTemplate& reportTemplate;
    const ReportData& data;
    const ReportValueFormatter& formatter;
    const QHash<QString, QString>& formulaValues;
};

// Writes the export to a temporary file beside the target and renames it into place once
// complete. Throws RuntimeError 20530 (format, destination) or 20545 (writing).
void WriteReportExport(const ReportExportInput& input, const ReportExportOptions& options);
