#pragma once

#include "platform/reports/report.h"
#include "platform/reports/report_template.h"

#include <QDate>
#include <QHash>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>

// A text placed on a page: its box in twips, the font (an index into ReportPages::fonts) and
// Qt alignment and wrapping flags.
struct ReportText {
    QRectF rect;
    QString text;
    int font = 0;
    int flags = 0;
};

// One laid-out page; every position in twips from the paper's top left corner.
struct ReportPage {
    QList<QRectF> labels;      // the label rectangles used on this page, in printing order
    QList<QRectF> sheetLabels; // the real labels of the sheet under them, in the same order
    QList<ReportText> texts;
    QList<QLineF> rules;
};

struct ReportPages {
    QSizeF pageSize;         // twips
    bool exactPaper = false; // label sheets print on their own paper size, never scaled
    QList<ReportFontSpec> fonts;
    QList<ReportPage> pages;
};

// What a layout needs besides the template and the data.
struct ReportLayoutInput {
    double topMargin = 360;
    double leftMargin = 360;
    double bottomMargin = 360;
    double rightMargin = 360;
    QHash<QString, QString> formulaValues; // by formula-field name, as shown
    ReportValueFormatter formatter;
    QDate today;
};

// Lays the report out without painting. For labels, the first label of page 1 lies at
// (leftMargin, topMargin) and the sheet's pitches place the rest; every later page starts at
// the sheet's first label. A label's text stays on the real label of its cell on the sheet, in
// the middle of its height; a table cell's text takes as many lines as it needs, every letter
// of it printed. Each text is one line that fits its box. Throws RuntimeError 20515 when the data
// lack a field the template shows.
ReportPages LayOutReport(const ReportTemplate& reportTemplate, const ReportData& data,
                         const ReportLayoutInput& input);
