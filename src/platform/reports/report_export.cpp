/*
 * Turns a report's data into the bytes of one export format and puts them in place of the chosen
 * file. Exporter::cell decides for each value whether it appears formatted through ReportValues,
 * as its plain text, as a number or as nothing. text() builds aligned columns or label blocks from
 * those cells, csv() builds delimited rows, and workbook() builds an .xlsx sheet with
 * libxlsxwriter in a passing file. WriteReportExport picks the format and hands the bytes to
 * writeExportFile. Every write failure becomes RuntimeError 20545 naming the user's file.
 */
#include "platform/reports/report_export.h"

#include "platform/app/runtime_error.h"
#include "platform/desktop/passing_files.h"
#include "platform/desktop/whole_file.h"
#include "platform/reports/report_values.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <xlsxwriter.h>

namespace {

// A text that a spreadsheet would run as a formula.
bool LooksLikeFormula(const QString& text) {
    // csv() puts an apostrophe before such a text, so "=1+1" is written as '=1+1.
    return !text.isEmpty() && (text.front() == u'=' || text.front() == u'+' ||
                               text.front() == u'-' || text.front() == u'@');
}

[[noreturn]] void writeFailed(const QString& path, const QString& why) {
    throw RuntimeError(
        reportErrorExportFailed,
        QStringLiteral("The export file '%1' could not be written: %2.").arg(path, why));
}

// Only these integer and double types count as numbers; any other type goes through the date or
// text branch of cell().
bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

bool isDate(const QVariant& value) {
    return value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime;
}

// One exported cell: its text and whether it is a number.
struct Cell {
    QString text;
    // Set only for a number exported unformatted: csv() leaves it unquoted and workbook() writes
    // it as a numeric cell.
    bool number = false;
    // A Null gives an empty CSV field and no workbook cell at all.
    bool null = false;
};

class Exporter {
public:
    Exporter(const ReportExportInput& input, const ReportExportOptions& options)
        : mInput(input)
        , mOptions(options)
        , mValues(input.data, input.formatter, input.formulaValues) {}

    Cell cell(int row, const QString& field) const {
        // The field is looked up case-insensitively. A name the data lack gives -1, which
        // QList::value turns into a null QVariant, so that cell is empty.
        const int column = mInput.data.fieldIndex(field);
        const QVariant raw = mInput.data.rows.at(row).value(column);
        if (raw.isNull())
            return Cell{QString(), false, true};
        // With KeepNumberFormat on, the formatter's text is exported as text. With it off, 1234.5
        // is exported as "1234.5" and marked as a number.
        if (isNumber(raw))
            return Cell{mOptions.KeepNumberFormat() ? mValues.value(row, field) : raw.toString(),
                        !mOptions.KeepNumberFormat(), false};
        // With KeepDateFormat off, a date is written as yyyy-MM-dd; a date-time keeps only its
        // date part.
        if (isDate(raw) && !mOptions.KeepDateFormat())
            return Cell{raw.toDate().toString(Qt::ISODate), false, false};
        return Cell{mValues.value(row, field), false, false};
    }

    QByteArray text() const;
    QByteArray csv() const;
    // The workbook's bytes; failures name target, the file the user chose.
    QByteArray workbook(const QString& target) const;

private:
    QString line(const QString& text) const {
        QString result = text;
        // "\r\n" is replaced first so it becomes one space, not two.
        result.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        result.replace(QLatin1Char('\r'), QLatin1Char(' '));
        result.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return result;
    }

    const ReportExportInput& mInput;
    const ReportExportOptions& mOptions;
    ReportValues mValues;
};

// The report as plain text: the title and header, then the table in aligned columns, or the
// labels one block each.
QByteArray Exporter::text() const {
    const ReportTemplate& reportTemplate = mInput.reportTemplate;
    const int rows = static_cast<int>(mInput.data.rows.size());
    QString out = reportTemplate.title + QLatin1Char('\n');
    // Each record gets a blank line, then each of its filled label lines that is not empty.
    if (reportTemplate.kind == ReportTemplate::Kind::Labels) {
        for (int row = 0; row < rows; ++row) {
            out += QLatin1Char('\n');
            for (const ReportLine& label : reportTemplate.labels.lines) {
                const QString text = mValues.fill(label.text, row);
                if (!text.isEmpty())
                    out += line(text) + QLatin1Char('\n');
            }
        }
        return out.toUtf8();
    }
    for (const ReportLine& header : reportTemplate.table.header) {
        const QString text = mValues.fill(header.text, 0);
        if (!text.isEmpty())
            out += line(text) + QLatin1Char('\n');
    }
    out += QLatin1Char('\n');
    const QList<ReportColumn>& columns = reportTemplate.table.columns;
    // The first row holds the column headings, so the widths below account for headings as well as
    // values.
    QList<QStringList> table{{}};
    for (const ReportColumn& column : columns)
        table.first() << reportTemplate.field(column.field)->heading;
    QStringList previous;
    for (int row = 0; row < rows; ++row) {
        QStringList values;
        for (int c = 0; c < columns.size(); ++c)
            values << cell(row, columns.at(c).field).text;
        // A value is left out as the printed page leaves it out.
        const QList<bool> leftOut = LeftOutValues(columns, values, previous);
        QStringList cells;
        for (int c = 0; c < columns.size(); ++c)
            cells << (leftOut.at(c) ? QString() : line(values.at(c)));
        table << cells;
        // The next row is compared with the values as read, not with the flattened or blanked
        // cells.
        previous = values;
    }
    QList<qsizetype> widths(columns.size(), 0);
    for (const QStringList& cells : table)
        for (int c = 0; c < cells.size(); ++c)
            widths[c] = std::max(widths.at(c), cells.at(c).size());
    for (const QStringList& cells : table) {
        QString text;
        for (int c = 0; c < cells.size(); ++c)
            text +=
                c + 1 < cells.size() ? cells.at(c).leftJustified(widths.at(c) + 2) : cells.at(c);
        // Padding of cells before empty trailing cells would leave spaces at the line's end.
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        out += text + QLatin1Char('\n');
    }
    return out.toUtf8();
}

QByteArray Exporter::csv() const {
    const QString separator = mOptions.FieldSeparator();
    const QString delimiter = mOptions.TextDelimiter();
    // With a non-empty delimiter the text is wrapped and inner delimiters are doubled: a"b becomes
    // "a""b". With an empty one the text goes out bare.
    auto quoted = [&delimiter](QString text) {
        if (LooksLikeFormula(text))
            text.prepend(QLatin1Char('\''));
        if (delimiter.isEmpty())
            return text;
        return delimiter + text.replace(delimiter, delimiter + delimiter) + delimiter;
    };
    // The CSV follows the template's fields, not the text export's table columns, and every line,
    // headings included, ends in CRLF.
    const QList<ReportField>& fields = mInput.reportTemplate.fields;
    QStringList heading;
    for (const ReportField& field : fields)
        heading << quoted(field.heading);
    QString out = heading.join(separator) + QStringLiteral("\r\n");
    for (int row = 0; row < mInput.data.rows.size(); ++row) {
        QStringList cells;
        for (const ReportField& field : fields) {
            const Cell value = cell(row, field.name);
            cells << (value.null ? QString() : value.number ? value.text : quoted(value.text));
        }
        out += cells.join(separator) + QStringLiteral("\r\n");
    }
    return out.toUtf8();
}

// A worksheet name the spreadsheet accepts: at most 31 characters, none of []:*?/\.
QString sheetName(const QString& title) {
    QString name = title;
    for (const QChar bad : {u'[', u']', u':', u'*', u'?', u'/', u'\\'})
        name.remove(bad);
    // "Q1/Q2: Sales" becomes "Q1Q2 Sales"; trimming comes after the cut so no edge space is left,
    // and an empty result becomes "Report".
    name = name.left(31).trimmed();
    return name.isEmpty() ? QStringLiteral("Report") : name;
}

// The workbook's passing file in the temporary folder, private to the user, held while the
// library fills it and removed when it goes.
class WorkbookFile {
public:
    explicit WorkbookFile(const QString& target) {
        const QString folder = QDir::tempPath();
        // The passing files of spreadsheet exports that were killed.
        static const QRegularExpression ours(QRegularExpression::anchoredPattern(
            QRegularExpression::escape(kWorkbookPrefix) + PassingFiles::kRandomPart +
            QRegularExpression::escape(kWorkbookSuffix) + PassingFile::kCompanions));
        // Only names made of this class's prefix, random part and suffix (with companions) are
        // removed, and none that a running export holds.
        PassingFiles::RemoveStale(folder, ours);
        mFile = PassingFiles::CreateHeld(folder, kWorkbookPrefix, kWorkbookSuffix, 0600);
        if (!mFile.held())
            writeFailed(target, QString::fromLocal8Bit(std::strerror(mFile.error())));
        // Encoded for the file system because the C library takes a byte path.
        mPath = QFile::encodeName(mFile.path());
    }
    WorkbookFile(const WorkbookFile&) = delete;
    WorkbookFile& operator=(const WorkbookFile&) = delete;

    const QByteArray& path() const { return mPath; }

private:
    static inline const QString kWorkbookPrefix = QStringLiteral("tessaleaf-workbook-");
    static inline const QString kWorkbookSuffix = QStringLiteral(".xlsx");
    PassingFile mFile;
    QByteArray mPath;
};

// The library writes the workbook into a passing file of its own, truncating the held file
// rather than making a new one; the bytes then go to the user's file like those of the other
// formats.
QByteArray Exporter::workbook(const QString& target) const {
    // file lives until the function returns, so the passing file stays held while it is written
    // and read back.
    const WorkbookFile file(target);
    lxw_workbook* workbook = workbook_new(file.path().constData());
    if (!workbook)
        writeFailed(target, QStringLiteral("the workbook could not be created"));
    const QByteArray title = sheetName(mInput.reportTemplate.title).toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, title.constData());
    lxw_format* heading = workbook_add_format(workbook);
    format_set_bold(heading);
    // A cell of several lines shows them all.
    lxw_format* lines = workbook_add_format(workbook);
    format_set_text_wrap(lines);

    const QList<ReportField>& fields = mInput.reportTemplate.fields;
    QList<qsizetype> widths;
    for (int c = 0; c < fields.size(); ++c) {
        const QByteArray text = fields.at(c).heading.toUtf8();
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), text.constData(), heading);
        widths << fields.at(c).heading.size();
    }
    for (int row = 0; row < mInput.data.rows.size(); ++row) {
        const auto sheetRow = static_cast<lxw_row_t>(row + 1);
        for (int c = 0; c < fields.size(); ++c) {
            const Cell value = cell(row, fields.at(c).name);
            // The cell is left unwritten rather than given an empty string.
            if (value.null)
                continue;
            const auto column = static_cast<lxw_col_t>(c);
            if (value.number) {
                worksheet_write_number(sheet, sheetRow, column, value.text.toDouble(), nullptr);
            } else {
                // Always a text cell, never a formula: a value that starts with "=" is shown,
                // not run. A line break in a cell is a line feed alone.
                QString text = value.text;
                text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                    .replace(QLatin1Char('\r'), QLatin1Char('\n'));
                const QByteArray bytes = text.toUtf8();
                worksheet_write_string(sheet, sheetRow, column, bytes.constData(),
                                       text.contains(QLatin1Char('\n')) ? lines : nullptr);
            }
            widths[c] = std::max(widths.at(c), value.text.size());
        }
    }
    // Each column gets its widest text plus two, capped at 60, so a 100-character comment gets
    // width 60.
    for (int c = 0; c < fields.size(); ++c)
        worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                             std::min<double>(60, widths.at(c) + 2), nullptr);
    // Cleared first, so a system reason is appended only when closing set one.
    errno = 0;
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR) {
        const int system = errno;
        writeFailed(target, QString::fromUtf8(lxw_strerror(error)) +
                                (system != 0 ? QStringLiteral(": ") +
                                                   QString::fromLocal8Bit(std::strerror(system))
                                             : QString()));
    }
    // Read back whole, so the workbook reaches the user's file through the same writeExportFile as
    // the other formats.
    QFile written(QFile::decodeName(file.path()));
    if (!written.open(QIODevice::ReadOnly))
        writeFailed(target, written.errorString());
    return written.readAll();
}

// Puts bytes in place of the file at path, whole or not at all.
void writeExportFile(const QString& path, const QByteArray& bytes) {
    try {
        WholeFile file(path);
        file.write(bytes);
        file.commit();
    } catch (const WholeFile::Failure& failure) {
        // A failure from opening, writing or committing becomes 20545 with WholeFile's reason.
        writeFailed(path, failure.reason);
    }
}

} // namespace

void WriteReportExport(const ReportExportInput& input, const ReportExportOptions& options) {
    // The destination is checked before the file name, so a wrong destination reports 20530 even
    // when no name is set.
    if (options.DestinationType() != reportDestinationDisk)
        throw RuntimeError(reportErrorBadFormat,
                           QStringLiteral("The export destination %1 is not supported.")
                               .arg(options.DestinationType()));
    const QString path = options.DiskFileName();
    if (path.isEmpty())
        throw RuntimeError(reportErrorExportFailed, QStringLiteral("The export has no file name."));
    // exporter holds references to input and options, so it must not outlive this call.
    const Exporter exporter(input, options);
    switch (options.FormatType()) {
    case reportFormatText:
        writeExportFile(path, exporter.text());
        break;
    case reportFormatCsv:
        writeExportFile(path, exporter.csv());
        break;
    case reportFormatSpreadsheet:
        // The user's path only names the target in errors; the workbook is built in its own
        // passing file.
        writeExportFile(path, exporter.workbook(path));
        break;
    default:
        throw RuntimeError(
            reportErrorBadFormat,
            QStringLiteral("The export format %1 is not supported.").arg(options.FormatType()));
    }
}
