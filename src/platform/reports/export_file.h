#pragma once

#include <QByteArray>
#include <QString>

// Puts bytes in place of the file at path, whole or not at all, by the same rules for every
// export format:
// - a symbolic link is followed: the file it names is replaced and the link stays;
// - an existing file that is read-only or is no regular file is refused, left as it is;
// - the bytes go to a temporary file beside the target, are flushed to the disk and only then
//   renamed over the target, so a full disk or a failed write leaves the earlier file intact;
// - temporary files that an earlier, killed export of the same target left behind are removed
//   first (only names of this program's own pattern, and none that a running export holds).
// The new file gets the access of the file it replaces, or that of any new file.
// Throws RuntimeError 20545 naming path and the system's reason ("No space left on device").
void WriteExportFile(const QString& path, const QByteArray& bytes);
