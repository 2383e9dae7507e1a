#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// A font of a template: family, size in points, weight.
struct ReportFontSpec {
    QString family = QStringLiteral("DejaVu Sans");
    double points = 10.0;
    bool bold = false;

    bool operator==(const ReportFontSpec&) const = default;
};

// A line of text with placeholders: "{Name}" is the value of the data field or the formula
// field of that name. A line whose placeholders all come out empty is left out. On a label, a
// line that is too wide is set smaller, or first taken onto further lines when it may wrap; one
// still too wide in the smallest size goes on below as well.
struct ReportLine {
    QString text;
    ReportFontSpec font;
    bool wrap = false;
};

// Where the labels of a sheet lie, in twips: the first label's corner and size, and the
// distances from one label to the next across and down.
struct ReportLabelGrid {
    double top = 0;
    double left = 0;
    double width = 0;
    double height = 0;
    double pitchX = 0;
    double pitchY = 0;

    // The label in a row and a column, both counted from 0.
    QRectF cell(int row, int column) const {
        return QRectF(left + column * pitchX, top + row * pitchY, width, height);
    }
};

// A field of the data that the template shows; exports write these, in this order.
struct ReportField {
    QString name;
    QString heading;
};

// A label sheet; every length in twips. Its grid places the labels where the template puts
// them: top and left the sheet's first label, pitchX and pitchY from one label to the next.
struct ReportLabelSheet : ReportLabelGrid {
    int rows = 0;
    int columns = 0;
    double padding = 0; // kept free inside a real label's edges
    // The labels as they are on the sheet the user buys, where the places above may lie a
    // little off; the text stands on the real label of its cell, in its middle.
    ReportLabelGrid paper;
    QList<ReportLine> lines;
};

// A column of a tabular report. A column that does not repeat leaves a value out when the row
// above on the same page shows the same one, in it and in every column before it that does not
// repeat.
struct ReportColumn {
    QString field;
    double width = 0; // twips; the last column takes what is left
    bool repeat = true;
};

// A titled, paginated table.
struct ReportTableLayout {
    QList<ReportLine> header; // below the title, on every page
    QList<ReportColumn> columns;
    ReportFontSpec headingFont;
    ReportFontSpec bodyFont;
};

// A report template of ours, read from a JSON file and checked when it is opened.
struct ReportTemplate {
    enum class Kind { Labels, Table };

    Kind kind = Kind::Table;
    QString title;
    double pageWidth = 12240; // twips: US Letter
    double pageHeight = 15840;
    ReportFontSpec titleFont;
    QList<ReportField> fields;
    QList<QPair<QString, QString>> formulaFields; // name, initial formula text
    ReportLabelSheet labels;                      // Kind::Labels
    ReportTableLayout table;                      // Kind::Table

    const ReportField* field(const QString& name) const;
};

// Reads and checks a template. Throws RuntimeError 20525 naming the file and what is wrong.
ReportTemplate ReadReportTemplate(const QString& path);
