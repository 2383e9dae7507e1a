#include "platform/reports/report_text_fit.h"

#include "platform/reports/report_fonts.h"

#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kSizeStep = 0.25;  // points between two sizes tried for a line
constexpr double kScaleStep = 0.05; // of the lines' own sizes, when the block is too tall
constexpr double kTolerance = 0.01; // twips

double sizeStepDown(double points) {
    return std::floor(points / kSizeStep + 1e-9) * kSizeStep;
}

double smallestSize(const ReportFontSpec& face) {
    return std::min(face.points, kSmallestLabelPoints);
}

QString withoutTrailingBlanks(QString text) {
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

// A printed line of a label and the label line it comes from.
struct Row {
    QString text;
    ReportFontSpec face;
    int source;
};

// Where a line that ends at end, inside a word, has to end instead so that the next line
// does not begin with the word's last letter alone: one letter earlier, when the line keeps two
// letters of the word. end itself when the line may end there. A word ends at a blank, also
// where the rules of line breaking keep a number with the number before it ("2023 1"): the
// line ends there all the same, and the next one begins at the column's edge.
qsizetype endWithoutALoneLetter(const QString& paragraph, qsizetype start, qsizetype end) {
    if (paragraph.at(end - 1).isSpace())
        return end; // between words
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, paragraph);
    breaks.setPosition(end);
    if (breaks.isAtBoundary())
        return end; // after a hyphen
    qsizetype wordStart = std::max(start, breaks.toPreviousBoundary());
    breaks.setPosition(end);
    qsizetype wordEnd = breaks.toNextBoundary();
    if (wordEnd < 0)
        wordEnd = paragraph.size();
    for (qsizetype i = wordStart; i < end; ++i)
        if (paragraph.at(i).isSpace())
            wordStart = i + 1;
    for (qsizetype i = end; i < wordEnd; ++i)
        if (paragraph.at(i).isSpace())
            wordEnd = i;
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, paragraph);
    letters.setPosition(end);
    if (letters.toNextBoundary() != wordEnd)
        return end; // two letters or more go down
    letters.setPosition(end);
    const qsizetype cut = letters.toPreviousBoundary();
    letters.setPosition(cut);
    return letters.toPreviousBoundary() > wordStart ? cut : end;
}

// Breaks a paragraph without line ends into the lines it takes in the width and appends them.
void breakParagraph(const QString& paragraph, const QFont& font, double width, QStringList& lines) {
    if (paragraph.isEmpty()) {
        lines << QString();
        return;
    }
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout layout(paragraph, font);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        const qsizetype start = line.textStart();
        qsizetype end = start + line.textLength();
        if (end < paragraph.size())
            end = endWithoutALoneLetter(paragraph, start, end);
        lines << withoutTrailingBlanks(paragraph.mid(start, end - start));
        if (end < start + line.textLength()) {
            // The rest, from the letters moved down, is laid out afresh.
            layout.endLayout();
            breakParagraph(paragraph.mid(end), font, width, lines);
            return;
        }
    }
    layout.endLayout();
}

} // namespace

QStringList BreakLines(const QString& text, const QFont& font, double width) {
    // Most values are one short line: measured, they need no layout.
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')) &&
        QFontMetricsF(font).horizontalAdvance(text) <= width)
        return {text};
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), '\n');
    QStringList lines;
    for (const QString& paragraph : plain.split(QLatin1Char('\n')))
        breakParagraph(paragraph, font, width, lines);
    return lines;
}

const LabelFitter::Face& LabelFitter::face(const ReportFontSpec& fontSpec) {
    const auto key = std::make_tuple(fontSpec.family, fontSpec.points, fontSpec.bold);
    auto found = mFaces.find(key);
    if (found == mFaces.end()) {
        const QFont font = ReportQFont(fontSpec);
        found = mFaces.emplace(key, Face{font, QFontMetricsF(font)}).first;
    }
    return found->second;
}

FittedLabel LabelFitter::fit(const QList<LabelText>& lines, const QSizeF& box) {
    QList<Row> rows;
    for (double scale = 1.0;; scale -= kScaleStep) {
        rows.clear();
        bool allSmallest = true;
        double height = 0;
        for (int i = 0; i < lines.size(); ++i) {
            const LabelText& line = lines.at(i);
            const double smallest = smallestSize(line.font);
            ReportFontSpec fontSpec = line.font;
            fontSpec.points = std::max(smallest, sizeStepDown(line.font.points * scale));
            if (!line.wrap) {
                while (fontSpec.points > smallest &&
                       face(fontSpec).metrics.horizontalAdvance(line.text) > box.width())
                    fontSpec.points = std::max(smallest, fontSpec.points - kSizeStep);
            }
            // Cut only where the label is full: what is still too wide goes on below.
            for (const QString& text : BreakLines(line.text, face(fontSpec).font, box.width()))
                rows << Row{text, fontSpec, i};
            allSmallest = allSmallest && fontSpec.points <= smallest;
        }
        for (int r = 0; r < rows.size(); ++r) {
            const QFontMetricsF& metrics = face(rows.at(r).face).metrics;
            height += r + 1 < rows.size() ? metrics.lineSpacing() : metrics.height();
        }
        if (allSmallest || height <= box.height() + kTolerance)
            break;
    }

    FittedLabel result;
    double top = 0; // of the next row in the block
    for (int r = 0; r < rows.size(); ++r) {
        const QFontMetricsF& metrics = face(rows.at(r).face).metrics;
        if (top + metrics.height() > box.height() + kTolerance) {
            const int source = rows.at(r).source;
            if (r > 0 && rows.at(r - 1).source == source) {
                // A wrapped line cut short: its last printed row says so.
                QStringList rest;
                for (int k = r - 1; k < rows.size() && rows.at(k).source == source; ++k)
                    rest << rows.at(k).text;
                result.lines.last().first = face(rows.at(r - 1).face)
                                                .metrics.elidedText(rest.join(QLatin1Char(' ')),
                                                                    Qt::ElideRight, box.width());
            }
            break;
        }
        result.lines.append({rows.at(r).text, rows.at(r).face});
        result.height = top + metrics.height();
        top += metrics.lineSpacing();
    }
    return result;
}
