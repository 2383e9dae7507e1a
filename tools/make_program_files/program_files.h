#pragma once

#include <QString>
#include <QStringList>

// The installer's step for the program folder's other files: the exit sound kavro.wav,
// which the project makes itself, the help files and the report templates.
namespace ProgramFiles {

// The help files of the program folder, by their required names.
QStringList HelpFileNames();

// Writes kavro.wav when it is missing (a sound the user put there is kept) and copies each
// help file from helpSource when it is missing or differs from ours. Returns the files
// written; a file that cannot be written raises RuntimeError.
QStringList StageProgramFiles(const QString& folder, const QString& helpSource);

// The report templates of the program folder, by their required names.
QStringList ReportTemplateNames();

// Checks each report template of reportSource and copies it to folder when it is missing or
// differs from ours. Returns the files written; a template that is missing or not valid, or a
// file that cannot be written, raises RuntimeError.
QStringList StageReportTemplates(const QString& folder, const QString& reportSource);

} // namespace ProgramFiles
