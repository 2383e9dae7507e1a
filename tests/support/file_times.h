#pragma once

#include "platform/desktop/desktop.h"

#include <QDateTime>

// The file time (100-nanosecond ticks since 1601, universal time) of a moment, as the desktop
// reports a file's times.
inline FILETIME FileTimeOf(const QDateTime& utc) {
    const quint64 ticks =
        static_cast<quint64>(utc.toMSecsSinceEpoch()) * 10000ULL + 116444736000000000ULL;
    FILETIME stamp;
    stamp.dwLowDateTime = static_cast<std::uint32_t>(ticks & 0xFFFFFFFFULL);
    stamp.dwHighDateTime = static_cast<std::uint32_t>(ticks >> 32);
    return stamp;
}
