#pragma once

#include <QString>

class Connection;

// The catalogue's case-folding collation as the schema names it. Files written by earlier
// builds name it NOCASE, SQLite's own ASCII collation, which other SQLite programs then apply
// to the same index.
inline constexpr char kCatalogueCollation[] = "UNICODE_NOCASE";

// The bit of a file's user version that marks a file whose conversion failed.
inline constexpr int kCollationUpgradeFailedMark = 4;

// Rewrites every table of a writable file that still names the collation NOCASE to name it
// kCatalogueCollation, with its rows, indexes, views and triggers, in one transaction, and then
// gives the old table's pages back. A file that cannot be converted (a row that breaks a
// check, a lock, a full disk) stays as it was and is not tried again: not in this process, nor
// in later ones once the file carries kCollationUpgradeFailedMark.
void UpgradeCollation(Connection& db);

// Why the last conversion failed, with the file's path; empty when none failed since the last
// call. The program tells the user once.
QString TakeCollationUpgradeFailure();
