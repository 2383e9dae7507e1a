#pragma once

#include <sys/fsuid.h>

// While it lives, the system checks this thread's file accesses as those of another user, who
// has no administrator rights over files; so a test run by the administrator (CI runs as root)
// meets "permission denied" where a user would.
class FileAccessAs {
public:
    explicit FileAccessAs(uid_t user)
        : mPrevious(static_cast<uid_t>(::setfsuid(user))) {}
    ~FileAccessAs() { ::setfsuid(mPrevious); }
    FileAccessAs(const FileAccessAs&) = delete;
    FileAccessAs& operator=(const FileAccessAs&) = delete;

    // Whether the change took effect: only the administrator may make it.
    static bool possible() {
        const uid_t previous = static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1)));
        return previous == 0;
    }

private:
    uid_t mPrevious;
};

// The user "nobody", who owns no file of a test.
constexpr uid_t kNobody = 65534;
