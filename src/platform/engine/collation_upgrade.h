#pragma once

#include <QString>

class Connection;

// The catalogue's case-folding collation as the schema names it. Files written by earlier
// builds name it NOCASE, SQLite's own ASCII collation, which other SQLite programs then apply
// to the same index.
inline constexpr char kCatalogueCollation[] = "UNICODE_NOCASE";

// The bit of a file's user version that marks a file whose conversion failed for good.
inline constexpr int kCollationUpgradeFailedMark = 4;

// Rewrites every table of a writable file that still names the collation NOCASE to name it
// kCatalogueCollation, with its rows, indexes, views and triggers, in one transaction, and then
// gives the old table's pages back. A file that cannot be converted stays as it was and is not
// tried again in this process. A failure that lies in the file itself (a row that breaks a
// check, a view or trigger that cannot be made again) would recur: the file is marked with
// kCollationUpgradeFailedMark, so that later processes do not try either. A full disk, a lock
// or a damaged page leave no mark.
void UpgradeCollation(Connection& db);

struct CollationUpgradeFailure {
    QString description;     // why, with the file's path; empty when none failed
    bool remembered = false; // the file took the mark: no later run of the program tries again
};

// The last conversion that failed since the last call. The program tells the user once.
CollationUpgradeFailure TakeCollationUpgradeFailure();

// Removes the mark from a file that a compaction or a repair has just written: it holds its
// rows anew, and so deserves a new try.
void ForgetCollationUpgradeFailure(const QString& path);

// No open of the file converts it while one lives: a repair reads a damaged file and keeps it
// as it was.
class CollationUpgradeHold {
public:
    explicit CollationUpgradeHold(const QString& path);
    ~CollationUpgradeHold();
    CollationUpgradeHold(const CollationUpgradeHold&) = delete;
    CollationUpgradeHold& operator=(const CollationUpgradeHold&) = delete;

private:
    QString mFile;
};
