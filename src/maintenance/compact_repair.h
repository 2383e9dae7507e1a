#pragma once

#include <QString>

// Compacts <program folder>/<base>.mdb through a temporary copy that replaces it. Returns
// whether it succeeded and the text to show; the data file is intact on failure.
bool CompactDatabaseFile(const QString& base, QString& message);

// Repairs <program folder>/<base>.mdb and, when that succeeded, compacts it the same way.
// Returns whether both succeeded and the text to show.
bool RepairAndCompactDatabase(const QString& base, QString& message);
