#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

// Files that a write fills under a passing name before the finished file takes its own name.
// The write holds a lock on its passing file for as long as it runs, so a file of this program's
// pattern that nobody holds was left behind by a write that was killed.
namespace PassingFiles {

// The random part of every passing name, as a pattern.
extern const QString kRandomPart;

// Creates a new file in folder named prefix + random letters + suffix, with the access mode
// (less the user's mask), and holds it. Returns the open descriptor, which keeps the hold until it
// is closed, and puts the file's path in path; returns -1 with errno set when it cannot.
int CreateHeld(const QString& folder, const QString& prefix, const QString& suffix, unsigned mode,
               QByteArray& path);

// Removes the files of folder whose whole name matches ours: only regular files of this user,
// never a link, and none that a running write holds.
void RemoveStale(const QString& folder, const QRegularExpression& ours);

} // namespace PassingFiles
