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

// Gives the new file open at fd the owner, group and access mode of the file at original, as far
// as the system allows: a user may not give a file away, nor always keep its group, and a group
// that could not be kept gets none of the access meant for it. Returns 0, or the system's reason
// when the mode could not be given.
int TakeAccessOf(int fd, const QString& original);

} // namespace DurableFiles
