#include "platform/reports/report_layout.h"

#include "platform/app/runtime_error.h"
#include "platform/reports/report_fonts.h"
#include "platform/reports/report_text_fit.h"
#include "platform/reports/report_values.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <deque>

namespace {

constexpr double kCellPadding = 60; // twips on each side of a table cell's text
constexpr double kSectionGap = 120; // twips between the page's header and its table
// Twips kept free inside a real label's edges, for the printer's and the sheet's tolerances.
constexpr double kPaperClearance = 60;
// Every text is measured to fit its box, so painting never clips a letter at the box's edge.
constexpr int kLineFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;

// The fonts of a layout, each stored once, with their metrics.
class FontTable {
public:
    explicit FontTable(QList<ReportFontSpec>& specs)
        : mSpecs(specs) {}

    int index(const ReportFontSpec& face) {
        const auto found = std::find(mSpecs.cbegin(), mSpecs.cend(), face);
        if (found != mSpecs.cend())
            return static_cast<int>(found - mSpecs.cbegin());
        mSpecs << face;
        mMetrics.emplace_back(ReportQFont(face));
        return static_cast<int>(mSpecs.size() - 1);
    }
    const QFontMetricsF& metrics(int font) const { return mMetrics.at(font); }

private:
    QList<ReportFontSpec>& mSpecs;
    std::deque<QFontMetricsF> mMetrics; // stable references while fonts are added
};

void requireFields(const ReportTemplate& reportTemplate, const ReportData& data) {
    for (const ReportField& field : reportTemplate.fields)
        if (data.fieldIndex(field.name) < 0)
            throw RuntimeError(
                reportErrorMissingField,
                QStringLiteral("The report's data have no field '%1'.").arg(field.name));
}

void layOutLabel(const ReportLabelSheet& sheet, const QRectF& paperLabel, int row,
                 const ReportValues& values, LabelFitter& fitter, FontTable& fonts,
                 ReportPage& page) {
    // The text stands on the real label under the label's place, wherever the place lies on
    // it: inside the sheet's padding, with the same room at both sides, so that a block of
    // several lines stands in the real label's middle.
    const double inset = std::max(sheet.padding, kPaperClearance);
    const QRectF area = paperLabel.adjusted(inset, inset, -inset, -inset);
    QList<LabelText> lines;
    for (const ReportLine& line : sheet.lines) {
        const QString text = values.fill(line.text, row);
        if (!text.isEmpty())
            lines << LabelText{text, line.font, line.wrap};
    }
    const FittedLabel fitted = fitter.fit(lines, area.size());
    // The block of lines stands in the middle of the area's height.
    double y = area.top() + std::max(0.0, (area.height() - fitted.height) / 2);
    for (const auto& [text, face] : fitted.lines) {
        const int font = fonts.index(face);
        const QFontMetricsF& metrics = fonts.metrics(font);
        page.texts << ReportText{QRectF(area.left(), y, area.width(), metrics.height()), text, font,
                                 kLineFlags};
        y += metrics.lineSpacing();
    }
}

void layOutLabels(const ReportTemplate& reportTemplate, const ReportData& data,
                  const ReportLayoutInput& input, ReportPages& pages) {
    const ReportLabelSheet& sheet = reportTemplate.labels;
    FontTable fonts(pages.fonts);
    LabelFitter fitter;
    const ReportValues values(data, input.formatter, input.formulaValues);
    // The cell the margins point at on page 1, and the sheet's origin they imply.
    const int startRow =
        std::clamp(static_cast<int>(std::lround((input.topMargin - sheet.top) / sheet.pitchY)), 0,
                   sheet.rows - 1);
    const int startColumn =
        std::clamp(static_cast<int>(std::lround((input.leftMargin - sheet.left) / sheet.pitchX)), 0,
                   sheet.columns - 1);
    double originX = input.leftMargin - startColumn * sheet.pitchX;
    double originY = input.topMargin - startRow * sheet.pitchY;
    // Margins beyond the sheet would put labels off the paper: the sheet keeps its own place.
    if (originX < 0 ||
        originX + (sheet.columns - 1) * sheet.pitchX + sheet.width > reportTemplate.pageWidth + 1)
        originX = sheet.left;
    if (originY < 0 ||
        originY + (sheet.rows - 1) * sheet.pitchY + sheet.height > reportTemplate.pageHeight + 1)
        originY = sheet.top;

    int cell = startRow * sheet.columns + startColumn;
    const int cells = sheet.rows * sheet.columns;
    pages.pages << ReportPage();
    for (int row = 0; row < data.rows.size(); ++row) {
        if (cell == cells) {
            pages.pages << ReportPage();
            cell = 0;
        }
        const int sheetRow = cell / sheet.columns;
        const int sheetColumn = cell % sheet.columns;
        const QRectF label(originX + sheetColumn * sheet.pitchX, originY + sheetRow * sheet.pitchY,
                           sheet.width, sheet.height);
        const QRectF paperLabel = sheet.paper.cell(sheetRow, sheetColumn);
        ReportPage& page = pages.pages.last();
        page.labels << label;
        page.sheetLabels << paperLabel;
        layOutLabel(sheet, paperLabel, row, values, fitter, fonts, page);
        ++cell;
    }
}

// Lays out the top of a table page (title, header lines, column headings) and returns where
// the rows begin.
double layOutPageTop(const ReportTemplate& reportTemplate, const ReportLayoutInput& input,
                     const ReportValues& values, const QList<double>& columnX, double width,
                     FontTable& fonts, ReportPage& page) {
    const double left = input.leftMargin;
    double y = input.topMargin;
    const int titleFont = fonts.index(reportTemplate.titleFont);
    const double titleHeight = fonts.metrics(titleFont).height();
    page.texts << ReportText{QRectF(left, y, width, titleHeight), reportTemplate.title, titleFont,
                             Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine};
    y += titleHeight + kSectionGap / 2;
    for (const ReportLine& line : reportTemplate.table.header) {
        const QString text = values.fill(line.text, 0);
        if (text.isEmpty())
            continue;
        const int font = fonts.index(line.font);
        const QFontMetricsF& metrics = fonts.metrics(font);
        page.texts << ReportText{QRectF(left, y, width, metrics.height()),
                                 metrics.elidedText(text, Qt::ElideRight, width), font, kLineFlags};
        y += metrics.lineSpacing();
    }
    y += kSectionGap;
    const int headingFont = fonts.index(reportTemplate.table.headingFont);
    const QFontMetricsF& metrics = fonts.metrics(headingFont);
    const QList<ReportColumn>& columns = reportTemplate.table.columns;
    for (int c = 0; c < columns.size(); ++c) {
        const double cellWidth = columnX.at(c + 1) - columnX.at(c) - 2 * kCellPadding;
        const QString heading = reportTemplate.field(columns.at(c).field)->heading;
        page.texts << ReportText{
            QRectF(columnX.at(c) + kCellPadding, y, cellWidth, metrics.height()),
            metrics.elidedText(heading, Qt::ElideRight, cellWidth), headingFont, kLineFlags};
    }
    y += metrics.height() + kCellPadding;
    page.rules << QLineF(left, y, left + width, y);
    return y + kCellPadding;
}

void layOutTable(const ReportTemplate& reportTemplate, const ReportData& data,
                 const ReportLayoutInput& input, ReportPages& pages) {
    FontTable fonts(pages.fonts);
    const ReportValues values(data, input.formatter, input.formulaValues);
    const double width = reportTemplate.pageWidth - input.leftMargin - input.rightMargin;
    const QList<ReportColumn>& columns = reportTemplate.table.columns;
    QList<double> columnX{input.leftMargin};
    for (int c = 0; c + 1 < columns.size(); ++c)
        columnX << columnX.last() + columns.at(c).width;
    columnX << input.leftMargin + std::max(width, columnX.last() - input.leftMargin + 200);

    const int bodyFont = fonts.index(reportTemplate.table.bodyFont);
    const QFontMetricsF& body = fonts.metrics(bodyFont);
    const double footerHeight = body.height() + kSectionGap;
    const double bottom = reportTemplate.pageHeight - input.bottomMargin - footerHeight;

    // What each cell of a row prints, line by line: nothing for an empty value or for one that
    // its column leaves out under the same group; a row is as tall as the cells it prints.
    const QFont bodyQFont = ReportQFont(reportTemplate.table.bodyFont);
    const auto cellWidth = [&](int c) {
        return columnX.at(c + 1) - columnX.at(c) - 2 * kCellPadding;
    };
    const auto printedCells = [&](const QStringList& cells, const QStringList& previous) {
        QList<QStringList> printed;
        const QList<bool> leftOut = LeftOutValues(columns, cells, previous);
        for (int c = 0; c < cells.size(); ++c) {
            const bool left = cells.at(c).isEmpty() || leftOut.at(c);
            printed << (left ? QStringList() : BreakLines(cells.at(c), bodyQFont, cellWidth(c)));
        }
        return printed;
    };
    const auto rowLines = [](const QList<QStringList>& printed) {
        qsizetype lines = 1;
        for (const QStringList& cell : printed)
            lines = std::max(lines, cell.size());
        return lines;
    };
    const auto rowHeight = [&](const QList<QStringList>& printed) {
        return double(rowLines(printed) - 1) * body.lineSpacing() + body.height();
    };

    QStringList previous;
    double y = bottom; // no page yet
    double top = 0;
    for (int row = 0; row < data.rows.size() || pages.pages.isEmpty(); ++row) {
        QStringList cells;
        for (int c = 0; c < columns.size() && row < data.rows.size(); ++c)
            cells << values.value(row, columns.at(c).field);
        QList<QStringList> printed = printedCells(cells, previous);
        // A row that no page could hold whole begins where it is, not on a page of its own.
        const double height = rowHeight(printed);
        if (pages.pages.isEmpty() || (y + height > bottom && y > top && height <= bottom - top)) {
            pages.pages << ReportPage();
            top = y = layOutPageTop(reportTemplate, input, values, columnX, width, fonts,
                                    pages.pages.last());
            previous.clear();
            printed = printedCells(cells, previous);
        }
        if (row >= data.rows.size())
            break;
        // The lines of a row that the page cannot hold go on at the top of the next one.
        const qsizetype lines = rowLines(printed);
        bool ranOver = false;
        for (qsizetype first = 0;;) {
            const double free = bottom - y - body.height();
            qsizetype room = free < -0.01 ? 0 : qsizetype(free / body.lineSpacing() + 0.01) + 1;
            if (y <= top)
                room = std::max<qsizetype>(room, 1);
            const qsizetype end = std::min(lines, first + room);
            ReportPage& page = pages.pages.last();
            for (int c = 0; c < printed.size(); ++c) {
                for (qsizetype line = first; line < std::min(end, printed.at(c).size()); ++line) {
                    if (printed.at(c).at(line).isEmpty())
                        continue;
                    const double lineTop = y + double(line - first) * body.lineSpacing();
                    page.texts << ReportText{
                        QRectF(columnX.at(c) + kCellPadding, lineTop, cellWidth(c), body.height()),
                        printed.at(c).at(line), bodyFont, kLineFlags};
                }
            }
            if (end == lines) {
                y += double(end - first - 1) * body.lineSpacing() + body.height() + kCellPadding;
                break;
            }
            first = end;
            ranOver = true;
            pages.pages << ReportPage();
            top = y = layOutPageTop(reportTemplate, input, values, columnX, width, fonts,
                                    pages.pages.last());
        }
        // The row after one that ran over is the first to start on its page: like the top row
        // of any page it shows its group values, which the reader would otherwise have to seek
        // on the page before.
        previous = ranOver ? QStringList() : cells;
    }

    // The foot of every page: the date on the left, the page number on the right.
    const QString date = input.today.toString(QStringLiteral("MM/dd/yyyy"));
    const double footY = reportTemplate.pageHeight - input.bottomMargin - body.height();
    for (int p = 0; p < pages.pages.size(); ++p) {
        ReportPage& page = pages.pages[p];
        page.rules << QLineF(input.leftMargin, footY - kCellPadding, input.leftMargin + width,
                             footY - kCellPadding);
        page.texts << ReportText{QRectF(input.leftMargin, footY, width / 2, body.height()), date,
                                 bodyFont, kLineFlags};
        page.texts << ReportText{
            QRectF(input.leftMargin + width / 2, footY, width / 2, body.height()),
            QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages.pages.size()), bodyFont,
            Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine};
    }
}

} // namespace

ReportPages LayOutReport(const ReportTemplate& reportTemplate, const ReportData& data,
                         const ReportLayoutInput& input) {
    requireFields(reportTemplate, data);
    ReportPages pages;
    pages.pageSize = QSizeF(reportTemplate.pageWidth, reportTemplate.pageHeight);
    pages.exactPaper = reportTemplate.kind == ReportTemplate::Kind::Labels;
    if (pages.exactPaper)
        layOutLabels(reportTemplate, data, input, pages);
    else
        layOutTable(reportTemplate, data, input, pages);
    return pages;
}
