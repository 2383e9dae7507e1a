#pragma once

#include <QString>

namespace FileAccess {

// Gives the file open at fd the owner, group, access mode and access list of the file at
// original, as far as the system allows. A user may not give a file away, nor always keep its
// group: the owner or group that could not be kept then has an entry of the access list of its
// own, with the rights it had, so that everyone who could open original may open the new file as
// they could; this user, its new owner, has the old owner's rights besides its own (an owner may
// give itself any, and a job writes the file by its name), and its new group none. A file system
// without access lists keeps the mode alone. Returns 0, or the system's reason when the access
// could not be given.
int TakeAccessOf(int fd, const QString& original);

// Whether error, from a change of the mode or owner of a file of this user's own, is that of a
// file system that gives every file the modes it was mounted with (FAT and exFAT sticks, whose
// drivers refuse the change or have no such call): the file keeps them, and the job goes on.
bool KeepsItsOwnModes(int error);

// Whether this user may read and write the file at path: a job's passing files beside it carry
// its access, so only such a user can tell whether a job holds them, and may clean them up.
bool MayUse(const QString& path);
// Whether this user may read the file at path: enough to tell whether a job holds a copy of it
// that carries its access.
bool MayRead(const QString& path);

} // namespace FileAccess
