#pragma once

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// A file that a running write holds, as the program's writes hold their passing files: created
// when missing, and held until the object goes.
class HeldFile {
public:
    explicit HeldFile(const QString& path)
        : mFd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        if (mFd >= 0 && ::flock(mFd, LOCK_EX) != 0) {
            ::close(mFd);
            mFd = -1;
        }
    }
    ~HeldFile() {
        if (mFd >= 0)
            ::close(mFd);
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    bool held() const { return mFd >= 0; }

private:
    int mFd;
};
