#pragma once

#include <QString>

// The installer's step: the catalogue's data file, its workgroup file and the configuration
// file, written into a program folder. Files already there are kept as they are.
namespace DataFiles {

// Writes an empty catalogue (the table records) to a new file; an existing file is an error.
void CreateDataFile(const QString& path);

// Writes a workgroup file holding the built-in account; an existing file is an error.
void CreateWorkgroupFile(const QString& path, const QString& user, const QString& password);

// Completes a program folder from the configuration template: tessaleaf.conf, then
// Zivazuzazo.mdb and Zivazuzazo.mdw, each only when missing. Returns the files written.
QStringList StageProgramFolder(const QString& folder, const QString& configTemplate);

} // namespace DataFiles
