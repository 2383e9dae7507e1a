#pragma once

#include "platform/app/passing_file.h"

#include <QRegularExpression>
#include <QString>

// Passing files of random names, for writes whose targets are the user's to name: a file of this
// program's pattern that nobody holds was left behind by a write that was killed.
namespace PassingFiles {

// The random part of every passing name, as a pattern.
extern const QString kRandomPart;

// Makes a new file in folder named prefix + random letters + suffix, held, with the access mode
// (less the user's mask).
PassingFile CreateHeld(const QString& folder, const QString& prefix, const QString& suffix,
                       unsigned mode);

// Removes the files of folder whose whole name matches ours and that nobody holds.
void RemoveStale(const QString& folder, const QRegularExpression& ours);

} // namespace PassingFiles
