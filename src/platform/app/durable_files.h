#pragma once

#include <QByteArray>
#include <QString>

// A file renamed into place survives a power cut only once its bytes and then its folder's new
// entry are on the disk. Each call returns 0 or the system's error number.
namespace DurableFiles {

// What became of a file to be put in place. A rename that was made stands even when the
// folder's flush after it failed: the caller must not take that for a file left where it was.
struct Placement {
    int error = 0;      // the system's error number, or 0
    bool moved = false; // the file has its new name
    bool done() const { return moved && error == 0; }
};

// Writes every byte to fd, going on after a short write or an interrupted call. False, with
// errno set, at the first failure.
bool WriteAll(int fd, const QByteArray& bytes);

// Flushes an existing file's bytes to the disk.
int FlushFile(const QString& path);
// Flushes a folder, so that a rename or removal in it is on the disk.
int FlushFolder(const QString& folder);
// Flushes from, renames it over to and flushes the folder of to. When the flush of from fails,
// nothing is renamed and to stays as it was.
Placement PlaceFile(const QString& from, const QString& to);

// The file that path names once its symbolic links are followed: a file replaced through a link
// is replaced in its own folder, and the link stays. Path itself when it names no file.
QString LinkedFile(const QString& path);

// Renames from to to unless something has that name: EEXIST then, and nothing moves. A file
// system that cannot refuse to overwrite in the rename itself (exFAT, network shares) is
// served by a second name and the removal of the first where it makes such names, and else by
// a rename once nothing has the name: the caller holds from, so no other run of the program
// takes the name in between.
int RenameNoReplace(const QString& from, const QString& to);

} // namespace DurableFiles
