/*
 * Turns the Save dialog's export choice into the report engine's format, a type text and a final
 * file name, and recognises the program's own files so that an export does not overwrite them. The
 * entries of kFormats follow the order of the pairs in ExportFilter, so filter index n picks
 * kFormats[n - 1].
 */
#include "printing/export_target.h"

#include "platform/app/app.h"
#include "platform/reports/report.h"
#include "printing/print_kinds.h"
#include "record_store/database_access.h"
#include "shell/file_helpers.h"

#include <QDir>
#include <QFileInfo>
#include <array>

namespace {

struct ExportFormat {
    int format;
    const char* typeText;
    const char* extension;
};

const std::array<ExportFormat, 3> kFormats{{
    {reportFormatText, "Text File", ".txt"},
    {reportFormatSpreadsheet, "Excel File", ".xlsx"},
    {reportFormatCsv, "Comma Separated Values", ".csv"},
}};

bool isSameFile(const QString& a, const QString& b) {
    // A path that does not exist has an empty canonical path, so a new export name never matches.
    // Relative paths and links resolve to the same file before they are compared.
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

} // namespace

QString ExportFilter() {
    return QStringLiteral("Text File (*.txt)|*.txt|Excel File (*.xlsx)|*.xlsx|"
                          "Comma Separated Values File (*.csv)|*.csv");
}

ExportTarget ExportTargetFor(const QString& fileName, int filterIndex) {
    ExportTarget target;
    target.fileName = fileName;
    // An index of 0 or above 3 returns format 0, no type text and the name untouched.
    if (filterIndex < 1 || filterIndex > static_cast<int>(kFormats.size()))
        return target;
    const ExportFormat& format = kFormats.at(static_cast<size_t>(filterIndex - 1));
    target.format = format.format;
    target.typeText = QLatin1String(format.typeText);
    const QString extension = QLatin1String(format.extension);
    // With filter 1, "report" becomes "report.txt" and "report.csv" becomes "report.csv.txt".
    if (GetFileExtension(fileName).toUpper() != extension.toUpper())
        target.fileName += extension;
    return target;
}

bool IsProgramFile(const QString& path) {
    QStringList own{DataFilePath(), WorkgroupFilePath(),
                    QDir(App::Path()).filePath(QStringLiteral("tessaleaf.conf"))};
    // Covers every print kind numbered from kDocumentLabels to kDocumentReport, one template file
    // each.
    for (int kind = kDocumentLabels; kind <= kDocumentReport; ++kind)
        own.append(QDir(App::Path()).filePath(PrintTemplateName(kind)));
    for (const QString& file : std::as_const(own)) {
        if (isSameFile(path, file))
            return true;
    }
    return false;
}
