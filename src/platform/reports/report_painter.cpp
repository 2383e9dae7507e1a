#include "platform/reports/report_painter.h"

#include "platform/reports/report_fonts.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

void PaintReportPage(QPainter& painter, const ReportPages& pages, int page, const QRectF& target,
                     bool outlineLabels) {
    if (page < 0 || page >= pages.pages.size())
        return;
    const ReportPage& content = pages.pages.at(page);
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / pages.pageSize.width(),
                  target.height() / pages.pageSize.height());
    // The outlines show the real labels the text is fitted on.
    if (outlineLabels) {
        painter.setPen(QPen(QColor(190, 190, 190), 0, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        for (const QRectF& label : content.sheetLabels)
            painter.drawRoundedRect(label, 60, 60);
    }
    painter.setPen(QPen(Qt::black, 10));
    for (const QLineF& rule : content.rules)
        painter.drawLine(rule);
    QList<QFont> fonts;
    for (const ReportFontSpec& face : pages.fonts)
        fonts << ReportQFont(face);
    for (const ReportText& text : content.texts) {
        painter.setFont(fonts.at(text.font));
        painter.drawText(text.rect, text.flags, text.text);
    }
    painter.restore();
}

bool PrintReport(const ReportPages& pages, QPrinter& printer) {
    printer.setFullPage(true);
    if (pages.exactPaper) {
        printer.setPageSize(
            QPageSize(QSizeF(pages.pageSize.width() / 20.0, pages.pageSize.height() / 20.0),
                      QPageSize::Point, QString(), QPageSize::ExactMatch));
        printer.setPageOrientation(QPageLayout::Portrait);
    }
    int first = 1;
    int last = static_cast<int>(pages.pages.size());
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(first, printer.fromPage());
        last = std::min(last, printer.toPage() > 0 ? printer.toPage() : last);
    }
    // A range without a page of the report starts no print job: a printer would feed a blank
    // sheet, on a label printer a whole sheet of labels.
    if (first > last)
        return true;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The page at its true size in device pixels, so a twip lands where it belongs on the
    // sheet; shrunk to fit a smaller paper.
    const QSizeF paper = printer.paperRect(QPrinter::DevicePixel).size();
    const QSizeF trueSize = pages.pageSize / 1440.0 * double(printer.resolution());
    const double scale =
        std::min({1.0, paper.width() / trueSize.width(), paper.height() / trueSize.height()});
    // A page shrunk to a smaller paper lies in its middle.
    const QSizeF printed = trueSize * scale;
    const QPointF origin = scale < 1.0 ? QPointF((paper.width() - printed.width()) / 2,
                                                 (paper.height() - printed.height()) / 2)
                                       : QPointF(0, 0);
    for (int page = first; page <= last; ++page) {
        if (page > first)
            printer.newPage();
        PaintReportPage(painter, pages, page - 1, QRectF(origin, printed), false);
    }
    return painter.end();
}
