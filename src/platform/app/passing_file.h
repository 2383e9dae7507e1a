#pragma once

#include "platform/app/durable_files.h"
#include "platform/app/file_access.h"

#include <QString>

struct stat;

// A file that lies beside another under a passing name while a job fills it, and that then
// takes its place or goes: a compaction's copy, a repair's new file and the damaged file's
// second name, a backup's and the start-up's copies, an export's temporary. They all live by
// the rules kept here:
// - the file is held (a lock on its own descriptor, which the system gives up when the process
//   ends, however it ends) from before its passing name can be seen, until the job is done with
//   it; a hold that cannot be taken stops the job. A file system that makes no file without a
//   name has it born under a name of its own for as long as that takes;
// - it has the access of the file it stands for (mode, owner, group, access list) from birth,
//   so that whoever may use that file may also see whether it is held, and takes it again when
//   it takes its place, so that a change of it made meanwhile is not lost;
// - it is written through the held descriptor, and either placed by a rename or removed with the
//   journal that a database write into it leaves;
// - a clean-up removes a file of a passing name that nobody holds, whoever made it, and nothing
//   else.
class PassingFile {
public:
    PassingFile() = default;
    ~PassingFile();
    PassingFile(PassingFile&& other) noexcept;
    PassingFile& operator=(PassingFile&& other) noexcept;
    PassingFile(const PassingFile&) = delete;
    PassingFile& operator=(const PassingFile&) = delete;

    // Makes path anew, held, with the access of the file like. held() tells whether it could,
    // error() why not (EEXIST when something has the name).
    static PassingFile create(const QString& path, const QString& like);
    // The same for a copy of like (a backup), which takes its access as a copy does
    // (FileAccess::TakeAccessOf).
    static PassingFile createCopy(const QString& path, const QString& like);
    // The same with the access mode (less the user's mask) of a new file of this program.
    static PassingFile create(const QString& path, unsigned mode);
    // Gives file, which the caller holds through heldFd, the second name path, already held.
    // The caller keeps heldFd open for as long as this object lives.
    static PassingFile secondName(const QString& file, int heldFd, const QString& path);

    bool held() const { return mFd >= 0; }
    int error() const { return mError; }
    // Whether it was the hold that could not be taken.
    bool holdRefused() const { return mHoldRefused; }
    int fd() const { return mFd; }
    const QString& path() const { return mPath; }
    // The file whose access it has; empty for a file of a mode of its own.
    const QString& like() const { return mLike; }

    // Writes every byte at the end of what the file holds; false, with errno set, when it cannot.
    bool write(const QByteArray& bytes);
    // Copies the whole file open at source into this one and flushes it; 0 or the reason.
    int copyFrom(int source);
    // Takes the place of to, replacing what has that name, once its bytes are on the disk and it
    // has the access of the file it stands for as that is now.
    DurableFiles::Placement placeOver(const QString& to);
    // Takes the name to, which nothing else may have.
    int placeAt(const QString& to);
    // Leaves the file under its name when the object goes.
    void keep() { mKept = true; }
    // Removes the file under its passing name, with its journal, unless it was placed or kept.
    void remove();

    // The clean-up: removes the passing file at path and its journal when nobody holds it.
    // Never a link or a folder. Whether a file that this user may not open is held, the locks
    // that the system lists tell; where they cannot be read, the file stays.
    static bool RemoveLeftover(const QString& path);
    // The passing file whose name, or the name of a file that goes with it (its journal, or the
    // name it was born under), is name.
    static QString OwnerOf(const QString& name);
    // What may follow the name of a passing file in the name of a file that goes with it, as a
    // pattern.
    static const QString kCompanions;
    // Whether a job holds the file at path; for a file that this user may not open, whether the
    // system lists a lock on it, or cannot tell.
    static bool IsHeld(const QString& path);

private:
    PassingFile(int fd, int error, const QString& path, bool ownsFd);
    static PassingFile createLike(const QString& path, const QString& like,
                                  FileAccess::NewFile kind);
    static PassingFile create(const QString& path, const QString& like, unsigned mode,
                              FileAccess::NewFile kind);
    static bool removeUnheld(const QByteArray& name, const struct stat& found);
    void close();
    // Whether the name stands for this file still.
    bool named() const;

    int mFd = -1;
    int mError = 0;
    QString mPath;
    QString mLike;
    FileAccess::NewFile mKind = FileAccess::NewFile::Replacement;
    bool mOwnsFd = true;
    bool mKept = false;
    bool mHoldRefused = false;
};
