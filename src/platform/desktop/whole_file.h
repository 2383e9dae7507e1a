#pragma once

#include "platform/app/passing_file.h"

#include <QByteArray>
#include <QString>

// A file that the user named, written whole or not at all, by the same rules for every export:
// - a symbolic link is followed: the file it names is replaced and the link stays;
// - an existing file that is read-only or is no regular file is refused, left as it is;
// - the bytes go to a temporary file beside the target, are flushed to the disk and only then
//   renamed over the target, so a full disk or a failed write leaves the earlier file intact;
// - temporary files that earlier, killed writes into the same folder left behind are removed
//   first, whatever their targets (only names of this program's own pattern, and none that a
//   running write holds).
// The new file gets the access of the file it replaces, or that of any new file.
// A temporary that is not committed is removed when the object goes.
class WholeFile {
public:
    // Thrown by every step: where it failed and the system's reason ("No space left on device").
    struct Failure {
        enum Stage { Opening, Writing };
        Stage stage;
        QString reason;
    };

    explicit WholeFile(const QString& path);
    ~WholeFile();
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    void write(const QByteArray& bytes);
    // Puts the file in place of the target once every byte is on the disk.
    void commit();

    // Removes the temporaries that killed writes left in folder.
    static void RemoveStaleTemporaries(const QString& folder);

private:
    [[noreturn]] void abandon(int error);

    QString mTarget;
    PassingFile mTemporary;
    bool mExists = false;
    unsigned mMode = 0;
};
