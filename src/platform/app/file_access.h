#pragma once

#include <QString>

namespace FileAccess {

// Gives the file open at fd the owner, group, access mode and access list of the file at
// original, as far as the system allows: a user may not give a file away, nor always keep its
// group, and a group that could not be kept gets none of the access meant for it. A file system
// without access lists keeps the mode alone. Returns 0, or the system's reason when the access
// could not be given.
int TakeAccessOf(int fd, const QString& original);

} // namespace FileAccess
