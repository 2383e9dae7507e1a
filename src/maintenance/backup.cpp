#include "maintenance/backup.h"

#include "maintenance/backup_names.h"
#include "maintenance/file_lookup.h"
#include "platform/app/app.h"
#include "platform/app/runtime_error.h"
#include "platform/desktop/desktop.h"
#include "platform/engine/dbengine.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/pointer.h"
#include "shell/file_helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <filesystem>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString partialOf(const QString& destination) {
    const QFileInfo target(destination);
    return target.absolutePath() + QStringLiteral("/~") + target.fileName() +
           QStringLiteral(".tmp");
}

// A copy that failed leaves nothing behind: neither the copy nor its rollback journal.
void removeCopy(const QString& file) {
    QFile::remove(file);
    QFile::remove(file + QStringLiteral("-journal"));
}

bool copyToPartial(const QString& source, const QString& destination) {
    const QString partial = partialOf(destination);
    removeCopy(partial);
    try {
        DBEngine().CopyDatabase(source, partial);
    } catch (const RuntimeError&) {
        removeCopy(partial);
        return false;
    }
    return true;
}

bool renameIntoPlace(const QString& destination) {
    std::error_code error;
    std::filesystem::rename(partialOf(destination).toStdString(), destination.toStdString(), error);
    return !error;
}

// Both copies are written under passing names and take their final names only when both are
// complete, the workgroup file first, so that a data backup never stands without its workgroup
// file, even when the program is killed between the two renames.
bool copyPair(const QString& dataSource, const QString& dataTarget, const QString& workgroupSource,
              const QString& workgroupTarget) {
    const bool written =
        copyToPartial(dataSource, dataTarget) && copyToPartial(workgroupSource, workgroupTarget);
    const bool placed = written && renameIntoPlace(workgroupTarget);
    if (placed && renameIntoPlace(dataTarget))
        return true;
    if (placed)
        QFile::remove(workgroupTarget);
    removeCopy(partialOf(dataTarget));
    removeCopy(partialOf(workgroupTarget));
    return false;
}

// Removes the passing copies that a backup of base's files, killed before it could rename
// them, left in folder: only names that such a copy is given.
void removeStalePartials(const QString& folder, const QString& base, const QString& extension) {
    const QRegularExpression partial(
        QStringLiteral("^~") + QRegularExpression::escape(base) +
        QStringLiteral("--Ver \\d+\\.\\d+(\\.\\d+)?--\\d\\d-\\d\\d-\\d{4}--\\d\\d-\\d\\d-\\d\\d") +
        QRegularExpression::escape(extension) + QStringLiteral("\\.tmp(-journal)?$"));
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (partial.match(name).hasMatch())
            dir.remove(name);
    }
}

} // namespace

bool CopyDatabaseFile(const QString& source, const QString& destination) {
    if (!copyToPartial(source, destination))
        return false;
    if (!renameIntoPlace(destination)) {
        removeCopy(partialOf(destination));
        return false;
    }
    return true;
}

void BackupDatabaseFiles(const QString& dbBase, const QString& sysBase, QWidget* owner) {
    const QString title = App::Title() + QStringLiteral(" -Database Backup");
    PointerScope pointer(owner, vbHourglass);
    const QString target = Desktop().browseForFolder(
        owner, QStringLiteral("Please select a directory where you want to save your database "
                              "backups."));
    if (target.isEmpty())
        return;

    const QString dataFile = FileInFolder(App::Path(), dbBase + QStringLiteral(".mdb"));
    const QString workgroupFile = FileInFolder(App::Path(), sysBase + QStringLiteral(".mdw"));
    QDateTime creation;
    QDateTime lastAccess = ZeroDate();
    QDateTime lastWrite;
    GetFileTimes(dataFile, creation, lastAccess, lastWrite, false);
    const QString dataBackup = BackupFileName(dbBase, QStringLiteral(".mdb"), lastAccess);
    const QString workgroupBackup = BackupFileName(sysBase, QStringLiteral(".mdw"), lastAccess);

    removeStalePartials(target, dbBase, QStringLiteral(".mdb"));
    removeStalePartials(target, sysBase, QStringLiteral(".mdw"));
    const bool copied = copyPair(dataFile, QDir(target).filePath(dataBackup), workgroupFile,
                                 QDir(target).filePath(workgroupBackup));
    SetMousePointer(owner, vbDefault);
    if (copied) {
        MsgBox(QStringLiteral("The backup database filenames are: ") + kCrLf + kCrLf +
                   QStringLiteral("Db Name: ") + dataBackup + kCrLf + QStringLiteral("Sys Name: ") +
                   workgroupBackup + kCrLf + kCrLf +
                   QStringLiteral("These files are located in: ") + target,
               vbOKOnly + vbInformation, title);
    } else {
        MsgBox(QStringLiteral("The program was not able to backup the database files."),
               vbOKOnly + vbInformation, title);
    }
}
