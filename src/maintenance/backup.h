#pragma once

#include "platform/app/runtime_error.h"

#include <QString>

class QWidget;

// Copies the data file (<program folder>/<dbBase>.mdb) and the workgroup file
// (<program folder>/<sysBase>.mdw) into a folder the user picks, under backup names that carry
// the version and the data file's last access (data_file_names.h), and tells the user the outcome.
// An earlier backup of the same names is replaced only by a complete new pair: a backup that
// fails leaves it as it was, and the next backup into that folder puts back one that a killed
// backup had set aside.
// owner: the window that owns the folder picker and shows the hourglass.
void BackupDatabaseFiles(const QString& dbBase, const QString& sysBase, QWidget* owner);

// A consistent copy of a database file, written under a temporary name beside the target,
// flushed to the disk and renamed into place, so that a copy of the same name is replaced whole
// or not at all, also by a power cut. A copy that failed leaves in failure why: the engine's
// error when it could not read the source (errCorrupt, errUnrecognizedFormat for a damaged file
// or one that is no database), else the system's.
bool CopyDatabaseFile(const QString& source, const QString& destination, RuntimeError& failure);
