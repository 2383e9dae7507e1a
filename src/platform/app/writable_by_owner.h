#pragma once

#include <sys/types.h>

// While it lives, this user may open the file at fd by its name to read and write it, as a
// database engine writes, when this user owns the file but the access it took from another gives
// its owner no such right (the copy of a read-only file): the owner alone gains it for that time,
// and the file has its access again when this goes. An owner may change the mode of a file of
// its own at any time, so this gives nobody a right that it did not have.
class WritableByOwner {
public:
    explicit WritableByOwner(int fd);
    ~WritableByOwner();
    WritableByOwner(const WritableByOwner&) = delete;
    WritableByOwner& operator=(const WritableByOwner&) = delete;

private:
    int mFd;
    mode_t mMode = 0;
    bool mWidened = false;
};
