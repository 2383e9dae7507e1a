/*
 * Small file helpers: an upper-cased file extension, a special folder's path asked of the desktop
 * layer, and file time stamps turned into date-times. GetFileTimes reads a file's three raw stamps
 * through the desktop layer, moves each to local time with toLocal when asked, and then converts
 * each with FileTimeToDate, which falls back to the zero date when a stamp is too large to show.
 */
#include "shell/file_helpers.h"

#include "platform/app/app.h"
#include "platform/ui/msgbox.h"

#include <QTimeZone>
#include <cmath>

QString GetFileExtension(const QString& fileName) {
    // The last "." of the whole string is used, so "a.b/c" gives ".B/C"; "report.txt" finds the
    // dot at 6, takes "txt" from 7 and returns ".TXT".
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QString();
    const QString extension = fileName.mid(dot + 1).toUpper();
    // A name ending in "." leaves nothing after the dot, so it counts as having no extension.
    if (extension.isEmpty())
        return QString();
    return QLatin1Char('.') + extension;
}

void GetSpecialFolderPath(int folderId, QString& path, int& result) {
    QString found;
    result = Desktop().specialFolderPath(folderId | CSIDL_FLAG_CREATE, found);
    if (result == S_OK) {
        // The path is cut at the first NUL character, so padding after the path is dropped.
        const qsizetype nul = found.indexOf(QChar(0));
        path = nul < 0 ? found : found.left(nul);
    } else {
        path.clear();
    }
}

QDateTime ZeroDate() {
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
}

QDateTime FileTimeToDate(const FILETIME& stamp) {
    // Each half read as unsigned.
    const double ticks = static_cast<double>(stamp.dwHighDateTime) * 4294967296.0 +
                         static_cast<double>(stamp.dwLowDateTime);
    const double seconds = ticks / 10000000.0;
    // Whole hours are rounded first and the rest is rounded apart, so the remainder can be
    // negative: 5400.4 s gives 2 hours and -1799.6 s, rounded to -1800, which adds up to 5400 s.
    const double hours = std::nearbyint(seconds / 3600.0);
    const double remaining = seconds - hours * 3600.0;
    const QDateTime start(QDate(1601, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime result = start.addSecs(static_cast<qint64>(hours) * 3600)
                                 .addSecs(static_cast<qint64>(std::nearbyint(remaining)));
    // An invalid result or a year past 9999 is shown in a message box, and the zero date is
    // returned.
    if (!result.isValid() || result.date().year() > 9999) {
        MsgBox(QStringLiteral("Invalid procedure call or argument"), vbOKOnly, App::Title());
        return ZeroDate();
    }
    return result;
}

namespace {

// The stamp moved to local time, by the offset in force at that moment.
FILETIME toLocal(const FILETIME& stamp) {
    const quint64 ticks = (static_cast<quint64>(stamp.dwHighDateTime) << 32) | stamp.dwLowDateTime;
    // The number of ticks from 1601 to 1970, so subtracting it and dividing by 10000 gives
    // milliseconds since the Unix epoch, which Qt needs to find the offset in force at that
    // moment.
    constexpr quint64 kEpochTicks = 116444736000000000ULL;
    const qint64 msSinceEpoch =
        (static_cast<qint64>(ticks) - static_cast<qint64>(kEpochTicks)) / 10000;
    const int offset =
        QDateTime::fromMSecsSinceEpoch(msSinceEpoch, Qt::UTC).toLocalTime().offsetFromUtc();
    // The offset in seconds is scaled to ticks: an offset of 3600 adds 36,000,000,000 ticks.
    const quint64 shifted = ticks + static_cast<quint64>(static_cast<qint64>(offset) * 10000000LL);
    FILETIME local;
    local.dwLowDateTime = static_cast<std::uint32_t>(shifted & 0xFFFFFFFFULL);
    local.dwHighDateTime = static_cast<std::uint32_t>(shifted >> 32);
    return local;
}

} // namespace

bool GetFileTimes(const QString& path, QDateTime& creation, QDateTime& lastAccess,
                  QDateTime& lastWrite, bool toLocalTime) {
    FILETIME created;
    FILETIME accessed;
    FILETIME written;
    // On failure the three output dates are not touched.
    if (!Desktop().fileTimes(path, created, accessed, written))
        return false;
    if (toLocalTime) {
        created = toLocal(created);
        accessed = toLocal(accessed);
        written = toLocal(written);
    }
    creation = FileTimeToDate(created);
    lastAccess = FileTimeToDate(accessed);
    lastWrite = FileTimeToDate(written);
    return true;
}
