/*
 * Finds the kept damaged file by the device and inode pair recorded in outcome.keptAs, so it is
 * found again after a rename within its folder.
 */
#include "platform/engine/salvage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

bool isKeptOriginal(const QString& path, const SalvageOutcome& outcome) {
    // lstat compares a link's own identity, so a link to the kept file never matches.
    struct stat file {};
    return ::lstat(QFile::encodeName(path).constData(), &file) == 0 &&
           QPair<quint64, quint64>(quint64(file.st_dev), quint64(file.st_ino)) == outcome.keptAs;
}

} // namespace

QString KeptOriginalNow(const SalvageOutcome& outcome) {
    if (isKeptOriginal(outcome.keptFile, outcome))
        return outcome.keptFile;
    const QDir folder = QFileInfo(outcome.keptFile).absoluteDir();
    // Hidden and system entries are searched too.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (isKeptOriginal(folder.filePath(name), outcome))
            return folder.filePath(name);
    }
    // When no entry matches, the recorded name is returned anyway.
    return outcome.keptFile;
}
