#pragma once

#include <QDateTime>
#include <QString>

// "Ver " + major + "." + minor, with "." + revision when the revision is not 0.
QString BackupVersionText(int major, int minor, int revision);

// The name of a backup copy: base + "--" + version text + "--" + the time stamp
// "MM-dd-yyyy--hh-mm-ss" of lastAccess as given (universal time) + extension.
QString BackupFileName(const QString& base, const QString& extension, const QDateTime& lastAccess);
