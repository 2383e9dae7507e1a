#pragma once

#include <QString>

// A file renamed into place survives a power cut only once its bytes and then its folder's new
// entry are on the disk. Each call returns 0 or the system's error number.
namespace DurableFiles {

// Flushes an existing file's bytes to the disk.
int FlushFile(const QString& path);
// Flushes a folder, so that a rename or removal in it is on the disk.
int FlushFolder(const QString& folder);
// Flushes from, renames it over to and flushes the folder of to. When the flush of from fails,
// nothing is renamed and to stays as it was.
int PlaceFile(const QString& from, const QString& to);

} // namespace DurableFiles
