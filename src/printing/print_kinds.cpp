/*
 * Describes the eight print kinds: their captions, which kinds count as labels or reports, the
 * template file each one opens, and the node level each one prints. PrintTemplateName uses the
 * kind number directly as a position in its table. PrintDefaultsForLevel turns a node level into
 * an option number plus two kinds offset from kFileCabinetLabels and kFileCabinetReport.
 */
#include "printing/print_kinds.h"

#include "record_store/node_record.h"

#include <array>

const QStringList& PrintKindCaptions() {
    static const QStringList captions{
        QStringLiteral("Document Label on Avery 5160"),
        QStringLiteral("File Folder Label on Avery 5266"),
        QStringLiteral("Hanging Folder Label on Avery 11137"),
        QStringLiteral("File Cabinet Label on Avery 5371 "),
        QStringLiteral("File Cabinet Report"),
        QStringLiteral("Hanging Folder Report"),
        QStringLiteral("File Folder Report"),
        QStringLiteral("Document Index Report"),
    };
    return captions;
}

bool IsLabelKind(int kind) {
    // Label kinds form one contiguous range of values and report kinds another, so range checks
    // are enough to tell them apart.
    return kind >= kDocumentLabels && kind <= kFileCabinetLabels;
}

bool IsReportKind(int kind) {
    return kind >= kFileCabinetReport && kind <= kDocumentReport;
}

QString PrintTemplateName(int kind) {
    static const std::array<const char*, 8> names{
        "lbl5160.rpt",          "lbl5266.rpt",           "lbl11137.rpt",
        "lbl5371.rpt",          "FileCabinetIdxRpt.rpt", "HangingFolderIdxRpt.rpt",
        "FileFolderIdxRpt.rpt", "DocumentIdxRpt.rpt",
    };
    // Any kind outside the table gives an empty name, which templatePath still joins to the
    // application folder.
    if (kind < 0 || kind >= static_cast<int>(names.size()))
        return QString();
    return QLatin1String(names.at(static_cast<size_t>(kind)));
}

// The label and report kinds of the same level print that level. Every other kind, unknown ones
// included, prints documents.
QString PrintedLevel(int kind) {
    switch (kind) {
    case kFileCabinetLabels:
    case kFileCabinetReport:
        return NodeLevels::FileCabinet;
    case kHangingFolderLabels:
    case kHangingFolderReport:
        return NodeLevels::HangingFolder;
    case kFileFolderLabels:
    case kFileFolderReport:
        return NodeLevels::FileFolder;
    default:
        return NodeLevels::Document;
    }
}

LevelPrintDefaults PrintDefaultsForLevel(const QString& level) {
    // Documents and file folders both print documents; so does any other level.
    int option = 3;
    if (level == NodeLevels::Document || level == NodeLevels::FileFolder)
        option = 3;
    else if (level == NodeLevels::HangingFolder)
        option = 2;
    else if (level == NodeLevels::FileCabinet)
        option = 1;
    else if (level == NodeLevels::FolderOwner)
        option = 0;
    // HangingFolder gives option 2 and so {2, kFileCabinetLabels - 2, kFileCabinetReport + 2}.
    // FolderOwner gives 0, which returns the two file cabinet kinds unchanged.
    return {option, kFileCabinetLabels - option, kFileCabinetReport + option};
}
