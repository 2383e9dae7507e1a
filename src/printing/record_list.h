#pragma once

#include <Qt>

// The data role under which a row of the print window's record list keeps the values it was
// read with, by column name (Null kept as Null).
inline constexpr int kRecordListRowRole = Qt::UserRole;
