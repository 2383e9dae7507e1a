#pragma once

#include <optional>

struct stat;

// The locks that the system lists, read without opening the files they are on: how a user tells
// whether a job holds a file that this user may not open.
namespace ListedLocks {

// Whether the system lists a lock of any kind on the file found; nothing when the list cannot be
// read. It lists the locks of the processes that this one can see: not those of a job in a
// container of its own.
std::optional<bool> AnyOn(const struct stat& found);

} // namespace ListedLocks
