/*
 * Finds a file in a folder whatever its letter case. It tries the exact name first, then scans the
 * folder's listing, hidden files included.
 */
#include "maintenance/file_lookup.h"

#include <QDir>
#include <QFileInfo>

QString FileInFolder(const QString& folder, const QString& name) {
    const QString exact = folder + QLatin1Char('/') + name;
    if (QFileInfo(exact).isFile())
        return exact;
    // The listing is sorted by name, so when several case variants exist, the first in that order
    // wins.
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& file : files) {
        if (file.compare(name, Qt::CaseInsensitive) == 0)
            return folder + QLatin1Char('/') + file;
    }
    return exact;
}
