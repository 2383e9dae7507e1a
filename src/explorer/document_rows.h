#pragma once

#include <Qt>

// The data role under which a document row of the list keeps the values it was read with
// (stored document name, active flag, date and comments; Null kept as Null).
inline constexpr int kDocumentRowRole = Qt::UserRole;
