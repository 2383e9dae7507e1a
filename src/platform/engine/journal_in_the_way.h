#pragma once

#include <QString>

// Why the database at path cannot be opened when a program that ended during a change (killed,
// or cut off by a power cut) left its journal beside it, and this user may not roll that change
// back: the journal is another user's, made by an earlier version of this program or on a file
// system that could not give it the database's access. The text names the journal and its
// owner. Empty when there is no such journal, or this user may open it to roll the change back.
QString JournalInTheWay(const QString& path);
