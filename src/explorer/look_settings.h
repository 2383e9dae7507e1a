#pragma once

#include <QString>
#include <optional>

// The settings that keep the main window's look from one run to the next.

// True when PreserveLookAndFeel holds "True" in any case.
bool PreservesLookAndFeel();

// A saved width or position in twips: the setting's text with surrounding blanks allowed and
// a fraction rounded; nothing when it is empty, no number or no 16-bit integer.
std::optional<int> SavedTwips(const QString& name);
