#pragma once

#include <QString>

// Rewrites every stored name and comment into the current special-character encoding, in
// one transaction. True when every row was rewritten and committed; on failure it has shown
// the reason, nothing has changed, and status is "No Data" when the table was empty.
bool UpdateDatabaseNames(QString& status);
