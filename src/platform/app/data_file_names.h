#pragma once

#include <QDateTime>
#include <QString>

// The names of the data files and of their backups. Each is made here once, and so is the
// pattern that finds it: the installer that writes the data files, the program that opens them,
// the jobs that copy them, the callers that name them and the start's clean-up, which finds by
// them what a killed copy left, cannot part.

// The base name of the data file and its workgroup file, which a compaction and a repair are
// given; the compaction's copy is named after it.
extern const QString kDataFilesBase;
// The base name of the backups of the data files, and of the start-up's copy before an update.
extern const QString kBackupsBase;
// The extensions of the data file and of the workgroup file, which their backups keep.
extern const QString kDataFileExtension;
extern const QString kWorkgroupFileExtension;

// The names of the data file and of the workgroup file, and their paths in folder.
QString DataFileName();
QString WorkgroupFileName();
QString DataFileIn(const QString& folder);
QString WorkgroupFileIn(const QString& folder);

// "Ver " + major + "." + minor, with "." + revision when the revision is not 0.
QString BackupVersionText(int major, int minor, int revision);

// The name of a backup copy: base + "--" + version text + "--" + the time stamp
// "MM-dd-yyyy--hh-mm-ss" of lastAccess as given (universal time) + extension.
QString BackupFileName(const QString& base, const QString& extension, const QDateTime& lastAccess);

// Every name that BackupFileName gives base and extension, of any version and time, as a pattern
// that captures the part between base and extension.
QString BackupNamePattern(const QString& base, const QString& extension);
