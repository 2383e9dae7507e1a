#pragma once

#include <QString>

// The passing names (passing_file.h) that the jobs give their files in the data file's folder:
// each job takes its names from here, and so does the start's clean-up, which finds by them
// what a killed job left.
namespace PassingNames {

// The compaction's copy of the data file at data, whose base name is base: beside it.
QString CompactionCopyOf(const QString& data, const QString& base);
// The compaction's copies of the data files of base, as a pattern.
QString CompactionCopyPattern(const QString& base);

// The passing copy under which a backup, or the start-up's copy before an update, is written
// beside destination until it takes that name.
QString CopyOf(const QString& destination);
// The passing copies of the backups of base and extension, as a pattern that captures the part
// of the backup's name between base and extension.
QString CopyPattern(const QString& base, const QString& extension);

} // namespace PassingNames
