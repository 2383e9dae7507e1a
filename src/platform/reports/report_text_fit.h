#pragma once

#include "platform/reports/report_template.h"

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QSizeF>
#include <QStringList>
#include <map>
#include <tuple>

// The smallest size, in points, a label line is set in to make it fit; a line that still does
// not fit is shortened.
inline constexpr double kSmallestLabelPoints = 6.0;

// Breaks a text into the lines it takes in a column of that width (twips): at blanks where it
// can, and inside a word only where the word alone is wider than the column, so that every
// character is printed; a word broken so leaves no letter of it alone on the next line, and a
// line that goes on after a blank begins at the column's edge. The text's own line breaks are
// kept.
QStringList BreakLines(const QString& text, const QFont& font, double width);

// A filled line of a label, before it is fitted.
struct LabelText {
    QString text;
    ReportFontSpec font;
    bool wrap = false;
};

// A label's lines as they are printed, each in the size it was set in, and the height of the
// whole block (twips).
struct FittedLabel {
    QList<QPair<QString, ReportFontSpec>> lines;
    double height = 0;
};

// Sets the lines of labels so that they fit a box. A line too wide for the box is taken onto
// further lines when it may wrap, or else set smaller; when the block is too tall, all its lines
// are set smaller together. Nothing is set below kSmallestLabelPoints (or the line's own size
// when that is smaller): a line still too wide there is taken onto further lines too, and only
// lines that still do not fit the height are left out, the last one kept ending in "…" when it
// was cut.
class LabelFitter {
public:
    FittedLabel fit(const QList<LabelText>& lines, const QSizeF& box);

private:
    struct Face {
        QFont font;
        QFontMetricsF metrics;
    };
    const Face& face(const ReportFontSpec& font);

    std::map<std::tuple<QString, double, bool>, Face> mFaces;
};
