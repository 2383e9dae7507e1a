#pragma once

#include <QString>

namespace FileAccess {

// What TakeAccessOf returns where the new file would need an access list to give everyone who
// may use the original the rights they have, and no others (this user may not give it to the
// original's owner or group, or the original has a list), and the file system keeps none.
constexpr int kRightsWouldBeLost = -1;

// What a new file that takes the access of another is to it: a file that is to take its place,
// or a copy of it (a backup).
enum class NewFile { Replacement, Copy };

// Gives the file open at fd the owner, group, access mode and access list of the file at
// original, as far as the system allows, so that everyone who could open original may open the
// new file as they could, and nobody else. A user may not give a file away, nor always keep its
// group: the owner or group that could not be kept then has an entry of the access list of its
// own, with the rights it had, where it would not have them anyway; the new file's own group has
// what its members had, through its own entry or as others; and this user, its new owner, has
// the old owner's rights besides its own (an owner may give itself any, and a job writes the
// file by its name). A file system without access lists keeps the mode alone where the mode says
// it all, and one that gives every file the modes it was mounted with keeps them. Where only a
// list would say it all, a replacement is refused (kRightsWouldBeLost); a copy, written onto a
// share that keeps no lists, gets the mode that gives nobody more than the list did, and the
// users and groups that the list named have the copy only where that mode lets them. Returns 0,
// kRightsWouldBeLost, or the system's reason when the access could not be given.
int TakeAccessOf(int fd, const QString& original, NewFile kind = NewFile::Replacement);

// What to tell of error, a reason that TakeAccessOf or the system gave.
QString ReasonOf(int error);

// Whether error, from a change of the mode or owner of a file of this user's own, is that of a
// file system that gives every file the modes it was mounted with (FAT and exFAT sticks, whose
// drivers refuse the change or have no such call): the file keeps them, and the job goes on.
bool KeepsItsOwnModes(int error);

// 0, or EPERM where this user may not put another file in the place of the file at path, nor
// remove a second name of it, because its folder lets only a file's owner or the folder's own
// do that (the sticky bit of shared folders), and neither is this user.
int MayReplace(const QString& path);

// Whether this user may read and write the file at path: a job's passing files beside it carry
// its access, so only such a user can tell whether a job holds them, and may clean them up.
bool MayUse(const QString& path);
// Whether this user may read the file at path: enough to tell whether a job holds a copy of it
// that carries its access.
bool MayRead(const QString& path);

} // namespace FileAccess
