#pragma once

#include <QDateTime>
#include <QString>

// "Ver " + major + "." + minor, with "." + revision when the revision is not 0.
QString BackupVersionText(int major, int minor, int revision);

// The name of a backup copy: base + "--" + version text + "--" + the time stamp
// "MM-dd-yyyy--hh-mm-ss" of lastAccess as given (universal time) + extension.
QString BackupFileName(const QString& base, const QString& extension, const QDateTime& lastAccess);

// A backup name as a message shows it: neither its spaces nor its hyphens break, so that the name
// the user looks for in the folder stays on one line. The name on disk keeps its ordinary text.
QString ShownBackupName(const QString& name);
