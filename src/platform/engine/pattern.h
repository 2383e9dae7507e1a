#pragma once

#include <QString>

// The engine's Like patterns: * any run, ? one character, # one digit, [abc], [a-c] and
// [!abc] one character of (or not of) a set; everything else, % and _ included, stands for
// itself. Letter case is ignored. A pattern with an unclosed [ raises error 93.
bool LikeMatch(const QString& text, const QString& pattern);

// Compares two texts as the catalogue does: Unicode-aware, ignoring letter case.
int CompareNoCase(const QString& a, const QString& b);
