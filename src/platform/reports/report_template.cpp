/*
 * Reads a report template from a JSON file into a ReportTemplate, checking each value as it is
 * read. Small readers take one key of a JSON object and throw a TemplateFault that describes the
 * first missing, mistyped or out-of-range value. parse builds the template top-down: the page size
 * comes before the label sheet or table, whose ranges depend on it, and the field names come
 * before any line or column, so that each placeholder and column can be checked against them.
 * ReadReportTemplate opens the file and turns a TemplateFault into a RuntimeError that names the
 * path.
 */
#include "platform/reports/report_template.h"

#include "platform/app/runtime_error.h"
#include "platform/reports/report.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace {

// A fault of the template's contents, described for the user.
struct TemplateFault {
    // A short phrase that ReadReportTemplate inserts after "is not valid:" in the message the user
    // sees.
    QString what;
};

// Declared noreturn so that a branch ending in fault needs no return value after it.
[[noreturn]] void fault(const QString& what) {
    throw TemplateFault{what};
}

QJsonObject object(const QJsonObject& parent, const QString& key) {
    const QJsonValue value = parent.value(key);
    if (!value.isObject())
        fault(QStringLiteral("\"%1\" must be an object").arg(key));
    return value.toObject();
}

QJsonArray array(const QJsonObject& parent, const QString& key) {
    const QJsonValue value = parent.value(key);
    if (!value.isArray())
        fault(QStringLiteral("\"%1\" must be a list").arg(key));
    return value.toArray();
}

// An absent optional key gives an empty string, but a present optional key must still be a string.
// Only a required key rejects an empty string, so {"text": ""} passes when required is false.
QString text(const QJsonObject& parent, const QString& key, bool required = true) {
    const QJsonValue value = parent.value(key);
    if (value.isUndefined() && !required)
        return QString();
    if (!value.isString() || (required && value.toString().isEmpty()))
        fault(QStringLiteral("\"%1\" must be a text").arg(key));
    return value.toString();
}

double number(const QJsonObject& parent, const QString& key, double min, double max) {
    const QJsonValue value = parent.value(key);
    if (!value.isDouble() || value.toDouble() < min || value.toDouble() > max)
        fault(QStringLiteral("\"%1\" must be a number from %2 to %3").arg(key).arg(min).arg(max));
    return value.toDouble();
}

// This tests whether the key is present, not whether it is defined, so a key set to null still
// goes to number and faults.
double optionalNumber(const QJsonObject& parent, const QString& key, double min, double max,
                      double fallback) {
    return parent.contains(key) ? number(parent, key, min, max) : fallback;
}

bool flag(const QJsonObject& parent, const QString& key, bool fallback) {
    const QJsonValue value = parent.value(key);
    if (value.isUndefined())
        return fallback;
    if (!value.isBool())
        fault(QStringLiteral("\"%1\" must be true or false").arg(key));
    return value.toBool();
}

// The family, points and bold each fall back on their own, so {"bold": true} keeps the fallback's
// family and size.
ReportFontSpec font(const QJsonObject& parent, const ReportFontSpec& fallback) {
    ReportFontSpec face = fallback;
    if (parent.contains(QStringLiteral("font")))
        face.family = text(parent, QStringLiteral("font"));
    face.points = optionalNumber(parent, QStringLiteral("points"), 4, 72, fallback.points);
    face.bold = flag(parent, QStringLiteral("bold"), fallback.bold);
    return face;
}

// Compiled once and shared. A name cannot contain braces, so in "{a{b}}" only "b" is captured.
const QRegularExpression& placeholder() {
    static const QRegularExpression pattern(QStringLiteral("\\{([^{}]*)\\}"));
    return pattern;
}

// Every "{name}" in a line's text must be a field or formula-field name. Text outside braces is
// not checked.
QList<ReportLine> lines(const QJsonObject& parent, const QString& key,
                        const ReportFontSpec& fallback, const QSet<QString>& names) {
    QList<ReportLine> result;
    for (const QJsonValue& value : array(parent, key)) {
        if (!value.isObject())
            fault(QStringLiteral("every entry of \"%1\" must be an object").arg(key));
        const QJsonObject line = value.toObject();
        ReportLine item{text(line, QStringLiteral("text")), font(line, fallback),
                        flag(line, QStringLiteral("wrap"), false)};
        auto matches = placeholder().globalMatch(item.text);
        while (matches.hasNext()) {
            const QString name = matches.next().captured(1);
            if (!names.contains(name))
                fault(QStringLiteral("\"{%1}\" names no field of the template").arg(name));
        }
        result << item;
    }
    return result;
}

// The right edge of the last column is left + (columns - 1) * pitchX + width. For example, with
// left 360, 3 columns, pitch 3960 and width 3780, it lies at 12060. One twip of slack allows for
// rounding in hand-measured sheets.
bool fitsOnPage(const ReportLabelGrid& grid, int rows, int columns, const ReportTemplate& page) {
    return grid.left + (columns - 1) * grid.pitchX + grid.width <= page.pageWidth + 1 &&
           grid.top + (rows - 1) * grid.pitchY + grid.height <= page.pageHeight + 1;
}

ReportLabelGrid labelGrid(const QJsonObject& labels, const ReportTemplate& page) {
    ReportLabelGrid grid;
    grid.top = number(labels, QStringLiteral("top"), 0, page.pageHeight);
    grid.left = number(labels, QStringLiteral("left"), 0, page.pageWidth);
    grid.width = number(labels, QStringLiteral("width"), 1, page.pageWidth);
    grid.height = number(labels, QStringLiteral("height"), 1, page.pageHeight);
    // The minimum pitch is the label's own size, so neighbouring labels may touch but never
    // overlap.
    grid.pitchX = number(labels, QStringLiteral("pitchX"), grid.width, page.pageWidth);
    grid.pitchY = number(labels, QStringLiteral("pitchY"), grid.height, page.pageHeight);
    return grid;
}

void readLabels(const QJsonObject& root, ReportTemplate& result, const QSet<QString>& names) {
    const QJsonObject sheet = object(root, QStringLiteral("labels"));
    ReportLabelSheet& labels = result.labels;
    // The cast truncates, so 2.7 rows becomes 2.
    labels.rows = static_cast<int>(number(sheet, QStringLiteral("rows"), 1, 100));
    labels.columns = static_cast<int>(number(sheet, QStringLiteral("columns"), 1, 20));
    // Assigns only the grid part of the sheet, leaving rows, columns and the other members as they
    // are.
    static_cast<ReportLabelGrid&>(labels) = labelGrid(sheet, result);
    // Capped at half the smaller side, so padding on both edges never exceeds the label's size.
    labels.padding = optionalNumber(sheet, QStringLiteral("padding"), 0,
                                    std::min(labels.width, labels.height) / 2, 0);
    // Without a "paper" object, the real labels are taken to be exactly where the printed grid
    // lies. The grid is checked first, so a bad grid is reported even when "paper" is given.
    labels.paper = labels;
    if (!fitsOnPage(labels.paper, labels.rows, labels.columns, result))
        fault(QStringLiteral("the labels do not fit on the page"));
    if (sheet.contains(QStringLiteral("paper"))) {
        labels.paper = labelGrid(object(sheet, QStringLiteral("paper")), result);
        if (!fitsOnPage(labels.paper, labels.rows, labels.columns, result))
            fault(QStringLiteral("the paper's labels do not fit on the page"));
    }
    labels.lines = lines(sheet, QStringLiteral("lines"), ReportFontSpec(), names);
    if (labels.lines.isEmpty())
        fault(QStringLiteral("a label needs at least one line"));
}

void readTable(const QJsonObject& root, ReportTemplate& result, const QSet<QString>& names) {
    const QJsonObject table = object(root, QStringLiteral("table"));
    ReportTableLayout& layout = result.table;
    // The heading font is this body font in bold, so "font", "points" and "bold" on the table set
    // both fonts at once.
    layout.bodyFont = font(table, ReportFontSpec{QStringLiteral("DejaVu Sans"), 9, false});
    layout.headingFont = layout.bodyFont;
    layout.headingFont.bold = true;
    layout.header = lines(table, QStringLiteral("header"), layout.bodyFont, names);
    double width = 0;
    for (const QJsonValue& value : array(table, QStringLiteral("columns"))) {
        if (!value.isObject())
            fault(QStringLiteral("every column must be an object"));
        const QJsonObject column = value.toObject();
        // A column repeats its value on each row unless "repeat" is false.
        ReportColumn item{text(column, QStringLiteral("field")),
                          number(column, QStringLiteral("width"), 100, result.pageWidth),
                          flag(column, QStringLiteral("repeat"), true)};
        // field searches only the data fields, so a column cannot name a formula field, although
        // header lines may use one.
        if (!result.field(item.field))
            fault(
                QStringLiteral("the column \"%1\" names no field of the template").arg(item.field));
        width += item.width;
        layout.columns << item;
    }
    if (layout.columns.isEmpty())
        fault(QStringLiteral("a table needs at least one column"));
    // Only the sum of the widths is checked against the page, not the room left inside the
    // margins.
    if (width > result.pageWidth)
        fault(QStringLiteral("the columns are wider than the page"));
}

ReportTemplate parse(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        fault(QStringLiteral("not a report template (%1 at offset %2)")
                  .arg(error.errorString())
                  .arg(error.offset));
    if (!document.isObject())
        fault(QStringLiteral("not a report template"));
    const QJsonObject root = document.object();
    // A missing "version" reads as 0 and a missing "format" as an empty string, so both fault
    // here.
    if (root.value(QStringLiteral("format")).toString() != QLatin1String("tessaleaf-report") ||
        root.value(QStringLiteral("version")).toInt() != 1)
        fault(QStringLiteral("not a report template of this program's version"));

    ReportTemplate result;
    result.title = text(root, QStringLiteral("title"));
    const QJsonObject page = object(root, QStringLiteral("page"));
    result.pageWidth = number(page, QStringLiteral("width"), 1440, 24480);
    result.pageHeight = number(page, QStringLiteral("height"), 1440, 24480);
    // A missing or non-object "titleFont" reads as an empty object, so every part of the default
    // title font applies.
    result.titleFont = font(root.value(QStringLiteral("titleFont")).toObject(),
                            ReportFontSpec{QStringLiteral("DejaVu Sans"), 14, true});

    QSet<QString> names;
    // A non-object entry reads as an empty object and then faults on its required "name".
    for (const QJsonValue& value : array(root, QStringLiteral("fields"))) {
        const QJsonObject field = value.toObject();
        ReportField item{text(field, QStringLiteral("name")),
                         text(field, QStringLiteral("heading"))};
        if (names.contains(item.name))
            fault(QStringLiteral("the field \"%1\" is listed twice").arg(item.name));
        names.insert(item.name);
        result.fields << item;
    }
    if (result.fields.isEmpty())
        fault(QStringLiteral("a template needs at least one field"));
    if (root.contains(QStringLiteral("formulaFields"))) {
        for (const QJsonValue& value : array(root, QStringLiteral("formulaFields"))) {
            const QJsonObject field = value.toObject();
            const QString name = text(field, QStringLiteral("name"));
            if (names.contains(name))
                fault(QStringLiteral("the field \"%1\" is listed twice").arg(name));
            names.insert(name);
            // Formula fields share the set of names with data fields, so a name may not appear in
            // both lists. Their "text" may be absent.
            result.formulaFields.append({name, text(field, QStringLiteral("text"), false)});
        }
    }

    const QString kind = text(root, QStringLiteral("kind"));
    if (kind == QLatin1String("labels")) {
        result.kind = ReportTemplate::Kind::Labels;
        readLabels(root, result, names);
    } else if (kind == QLatin1String("table")) {
        result.kind = ReportTemplate::Kind::Table;
        readTable(root, result, names);
    } else {
        fault(QStringLiteral("\"kind\" must be \"labels\" or \"table\""));
    }
    return result;
}

} // namespace

// Linear search by exact name. The pointer stays valid only while fields is not changed.
const ReportField* ReportTemplate::field(const QString& name) const {
    for (const ReportField& item : fields)
        if (item.name == name)
            return &item;
    return nullptr;
}

ReportTemplate ReadReportTemplate(const QString& path) {
    QFile file(path);
    // Missing files are checked before opening so that the message can say "could not be found"
    // rather than show the open error.
    if (!file.exists())
        throw RuntimeError(
            reportErrorTemplate,
            QStringLiteral("The report template '%1' could not be found.").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw RuntimeError(reportErrorTemplate,
                           QStringLiteral("The report template '%1' could not be read: %2.")
                               .arg(path, file.errorString()));
    // Only TemplateFault is caught here; any other exception passes through unchanged.
    try {
        return parse(file.readAll());
    } catch (const TemplateFault& error) {
        throw RuntimeError(
            reportErrorTemplate,
            QStringLiteral("The report template '%1' is not valid: %2.").arg(path, error.what));
    }
}
