#pragma once

#include "platform/desktop/desktop.h"

#include <QDateTime>
#include <QString>

// File helpers.

// "." followed by the upper-cased text after the last "." of the whole name (a "." in a
// folder counts); empty when there is no "." or the name ends with one.
QString GetFileExtension(const QString& fileName);

// The path of a special folder (CSIDL_COMMON_DOCUMENTS), asked with the create flag. result
// receives the platform's code (0 on success); the path is empty on failure.
void GetSpecialFolderPath(int folderId, QString& path, int& result);

// A file time stamp as a date-time: 1 January 1601 plus the stamp's time, in whole seconds.
// The value carries no time zone of its own (Qt::UTC holds its fields as they are). A stamp
// beyond the year 9999 shows the failure in a box and gives the zero date, 30 December 1899.
QDateTime FileTimeToDate(const FILETIME& stamp);
QDateTime ZeroDate();

// The creation, last-access and last-write times of a file, in UTC unless toLocal is set.
// False, with the three dates unchanged, when the file cannot be opened or read.
bool GetFileTimes(const QString& path, QDateTime& creation, QDateTime& lastAccess,
                  QDateTime& lastWrite, bool toLocal);
