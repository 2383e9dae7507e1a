#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/mount.h>

// Moves the files of a folder onto a file system of their own, mounted read-only over the
// folder, for its lifetime; the folder then says "read-only file system" as a read-only medium
// would. Needs the right to mount (CI runs as root). The files beneath come back unchanged.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder)
        : mFolder(QFile::encodeName(folder)) {
        const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : names)
            QFile::copy(QDir(folder).filePath(name), mStash.filePath(name));
        if (::mount("tmpfs", mFolder.constData(), "tmpfs", 0, "size=64m") != 0)
            return;
        mMounted = true;
        for (const QString& name : names)
            QFile::copy(mStash.filePath(name), QDir(folder).filePath(name));
        mReadOnly =
            ::mount("tmpfs", mFolder.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    ~ReadOnlyFolder() {
        if (mMounted)
            ::umount2(mFolder.constData(), MNT_DETACH);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool readOnly() const { return mReadOnly; }

private:
    QByteArray mFolder;
    QTemporaryDir mStash;
    bool mMounted = false;
    bool mReadOnly = false;
};
