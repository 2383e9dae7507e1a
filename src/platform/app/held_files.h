#pragma once

#include <QString>

// Passing files that a long write fills before they take their place (a compaction's copy, a
// repair's new file, a backup's copy). The write holds its file for as long as it runs, with a
// lock that the system gives up when the process ends, however it ends; so a clean-up, in this
// program or in another one started on the same folder, removes only what a killed write left
// behind, never a file that is being written.
namespace HeldFiles {

// Makes path anew with the access mode (less the user's mask) and holds it. Returns the open
// descriptor, which keeps the hold until it is closed; -1 with errno set when it cannot (EEXIST
// when something is there already).
int CreateHeld(const QString& path, unsigned mode);

// Whether a running write holds the file at path.
bool IsHeld(const QString& path);

// Removes path when it is a regular file of this user (never a link) that no write holds;
// true when it did.
bool RemoveUnlessHeld(const QString& path);

// Removes a passing database file and the journal that its writes leave when they are cut
// short, unless a write holds the file.
void RemoveDatabaseUnlessHeld(const QString& path);

} // namespace HeldFiles

// Holds a passing file made anew until the object goes. The file itself stays.
class NewFileHold {
public:
    NewFileHold() = default;
    // Makes path anew and holds it; held() tells whether it could, error() why not.
    explicit NewFileHold(const QString& path, unsigned mode = 0666);
    ~NewFileHold();
    NewFileHold(NewFileHold&& other) noexcept;
    NewFileHold& operator=(NewFileHold&& other) noexcept;
    NewFileHold(const NewFileHold&) = delete;
    NewFileHold& operator=(const NewFileHold&) = delete;

    bool held() const { return mFd >= 0; }
    int fd() const { return mFd; }
    int error() const { return mError; }

private:
    int mFd = -1;
    int mError = 0;
};
