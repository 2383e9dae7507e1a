#pragma once

class Connection;

// The catalogue's case-folding collation as the schema names it. Files written by earlier
// builds name it NOCASE, SQLite's own ASCII collation, which other SQLite programs then apply
// to the same index.
inline constexpr char kCatalogueCollation[] = "UNICODE_NOCASE";

// Rewrites every table of a writable file that still names the collation NOCASE to name it
// kCatalogueCollation, with its rows, indexes and triggers, in one transaction. A file that
// cannot be converted now (locked, full disk) stays as it was and is converted on a later open.
void UpgradeCollation(Connection& db);
