#pragma once

// What the data file remembers about itself, for starts whose settings cannot be saved: a
// setting that is never stored would otherwise repeat its work at every start.
enum class DataFileMark : int {
    NamesUpdated = 1,         // the update of stored names has run on this file
    SettingsWarningShown = 2, // the user has been told that the settings cannot be saved
    // 4 is the engine's: kCollationUpgradeFailedMark (collation_upgrade.h).
};

// False also when the data file cannot be read.
bool HasDataFileMark(DataFileMark mark);
// Sets or clears a mark; a file that cannot be written keeps its marks as they were.
void SetDataFileMark(DataFileMark mark, bool on);
