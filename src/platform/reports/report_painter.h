#pragma once

#include "platform/reports/report_layout.h"

class QPainter;
class QPrinter;

// Paints one page (from 0) into target, a rectangle in the painter's coordinates that stands
// for the whole sheet of paper. The preview also outlines the labels of a label sheet.
void PaintReportPage(QPainter& painter, const ReportPages& pages, int page, const QRectF& target,
                     bool outlineLabels);

// Prints every page (or the pages of the printer's page range that the report has; none when
// it has none of them), the paper's top left corner as the origin. A label sheet prints at its
// true size on its own paper size; a report keeps the paper chosen for the printer and is
// scaled down, centred, when that paper is smaller. False when the printer cannot be started.
bool PrintReport(const ReportPages& pages, QPrinter& printer);
