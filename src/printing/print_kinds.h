#pragma once

#include <QString>
#include <QStringList>

// The print kinds: the index of an entry of the print window's kind list. 0 to 3 are labels
// on Avery sheets, 4 to 7 index reports.
enum PrintKind : int {
    kDocumentLabels = 0,
    kFileFolderLabels = 1,
    kHangingFolderLabels = 2,
    kFileCabinetLabels = 3,
    kFileCabinetReport = 4,
    kHangingFolderReport = 5,
    kFileFolderReport = 6,
    kDocumentReport = 7,
};

// The texts of the kind list, in kind order.
const QStringList& PrintKindCaptions();

bool IsLabelKind(int kind);
bool IsReportKind(int kind);

// The template of a kind in the program folder; empty outside 0 to 7.
QString PrintTemplateName(int kind);

// The level of the entries that a kind prints ("Document" ... "File_Cabinet").
QString PrintedLevel(int kind);

// What a node's level offers: the one report option (0 = file cabinets ... 3 = documents),
// the label kind of the Labels tab and the report kind of the Reports tab.
struct LevelPrintDefaults {
    int reportOption = 3;
    int labelKind = kDocumentLabels;
    int reportKind = kDocumentReport;
};
LevelPrintDefaults PrintDefaultsForLevel(const QString& level);
