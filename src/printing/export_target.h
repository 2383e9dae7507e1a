#pragma once

#include <QString>

// The Save dialog's filter list of a report export: text, spreadsheet, comma-separated values.
QString ExportFilter();

// What the chosen filter (1 to 3) makes of the chosen name: the engine's format, the type
// text of the success message and the name with the filter's extension appended unless it
// already ends in it (in any letter case). Another filter index leaves format 0, no type
// text and the name as chosen.
struct ExportTarget {
    int format = 0;
    QString typeText;
    QString fileName;
};
ExportTarget ExportTargetFor(const QString& fileName, int filterIndex);

// True for the program's own files: the data and workgroup files, the configuration and the
// report templates; an export never writes over them.
bool IsProgramFile(const QString& path);
