#pragma once

#include <csignal>
#include <sys/resource.h>

// While it lives, no file of this process can grow beyond the given size: a write past it fails
// with "File too large" (the signal that would end the process is ignored). Stands in for a
// full disk where a small file system cannot be mounted.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &mEarlier);
        mEarlierHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, mEarlier.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &mEarlier);
        std::signal(SIGXFSZ, mEarlierHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit mEarlier{};
    void (*mEarlierHandler)(int) = nullptr;
};
