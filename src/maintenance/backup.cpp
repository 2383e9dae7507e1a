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
#include <filesystem>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

bool CopyDatabaseFile(const QString& source, const QString& destination) {
    const QFileInfo target(destination);
    const QString partial =
        target.absolutePath() + QStringLiteral("/~") + target.fileName() + QStringLiteral(".tmp");
    QFile::remove(partial);
    try {
        DBEngine().CopyDatabase(source, partial);
    } catch (const RuntimeError&) {
        return false;
    }
    std::error_code error;
    std::filesystem::rename(partial.toStdString(), destination.toStdString(), error);
    if (error) {
        QFile::remove(partial);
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

    const bool copied = CopyDatabaseFile(dataFile, QDir(target).filePath(dataBackup)) &&
                        CopyDatabaseFile(workgroupFile, QDir(target).filePath(workgroupBackup));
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
