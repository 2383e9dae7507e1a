#pragma once

#include <QString>

// Rebuilds a damaged database file: a new file with the same tables receives every row that
// can still be read, is checked, and takes the damaged file's name in one rename. The damaged
// file stays beside it as <name>--damaged--<yyyyMMdd-hhmmss><extension>. Raises 3049 when not
// even the tables can be read; the damaged file is then left as it was.
void SalvageDatabase(const QString& path);
