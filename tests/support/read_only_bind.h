#pragma once

#include <QFile>
#include <sys/mount.h>

// Mounts a folder over itself and makes that mount read-only, for its lifetime: the files in it
// stay as they are, and the system says "read-only file system" to any change, as on a
// read-only medium. Needs the right to mount (CI runs as root).
class ReadOnlyBind {
public:
    explicit ReadOnlyBind(const QString& folder)
        : mFolder(QFile::encodeName(folder)) {
        mMounted =
            ::mount(mFolder.constData(), mFolder.constData(), nullptr, MS_BIND, nullptr) == 0;
        mReadOnly = mMounted && ::mount(nullptr, mFolder.constData(), nullptr,
                                        MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    }
    ~ReadOnlyBind() {
        if (mMounted)
            ::umount2(mFolder.constData(), MNT_DETACH);
    }
    ReadOnlyBind(const ReadOnlyBind&) = delete;
    ReadOnlyBind& operator=(const ReadOnlyBind&) = delete;

    bool readOnly() const { return mReadOnly; }

private:
    QByteArray mFolder;
    bool mMounted = false;
    bool mReadOnly = false;
};
