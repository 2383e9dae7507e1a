#include "maintenance/backup.h"

#include "maintenance/file_lookup.h"
#include "platform/app/app.h"
#include "platform/app/data_file_names.h"
#include "platform/app/durable_files.h"
#include "platform/app/file_access.h"
#include "platform/app/passing_file.h"
#include "platform/app/runtime_error.h"
#include "platform/app/writable_by_owner.h"
#include "platform/desktop/desktop.h"
#include "platform/engine/dbengine.h"
#include "platform/engine/errors.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/pointer.h"
#include "shell/file_helpers.h"
#include "shell/passing_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Copies source to the passing copy of destination, made anew with the source's access and held
// until it takes its place; one that holds nothing when the copy failed, which then leaves
// nothing behind. failure, when given, takes the reason of a copy that failed.
PassingFile copyToPartial(const QString& source, const QString& destination,
                          RuntimeError* failure = nullptr) {
    const QString partial = PassingNames::CopyOf(destination);
    // It carries the source's access: only a user who may read the source can tell whether a
    // backup running now holds what has its name.
    if (FileAccess::MayRead(source))
        PassingFile::RemoveLeftover(partial);
    PassingFile held = PassingFile::createCopy(partial, source);
    try {
        if (!held.held())
            EngineErrors::raiseNotMade(held);
        // The copy of a read-only file is read-only from birth, and the engine writes it by its
        // name.
        const WritableByOwner writing(held.fd());
        DBEngine().CopyDatabase(source, partial);
    } catch (const RuntimeError& error) {
        if (failure)
            *failure = error;
        return PassingFile();
    }
    return held;
}

// An earlier backup of the same name waits under this name until the new pair is complete.
QString asideOf(const QString& destination) {
    const QFileInfo target(destination);
    return target.absolutePath() + QStringLiteral("/~") + target.fileName() +
           QStringLiteral(".old");
}

// Moves a file to its new name once its bytes are on the disk, and the new name with it.
DurableFiles::Placement place(const QString& from, const QString& to) {
    return DurableFiles::PlaceFile(from, to);
}

// Sets an earlier backup of the target's name aside; moves nothing when there is none.
DurableFiles::Placement setAside(const QString& target) {
    return QFileInfo::exists(target) ? place(target, asideOf(target)) : DurableFiles::Placement();
}

// Puts an earlier backup set aside back over whatever took its name, or removes what took
// its name when there was none.
void putBack(const QString& target) {
    if (QFileInfo::exists(asideOf(target)))
        place(asideOf(target), target);
    else
        QFile::remove(target);
}

// Both copies are complete under passing names before an earlier pair of the same names is
// touched. The earlier pair is then set aside, the data backup first, and the new copies take
// their names, the workgroup file first, so that a data backup never stands without its
// workgroup file, even when the program is killed between two renames. A failure puts the
// earlier pair back as it was; only a complete new pair lets it go. A rename whose folder could
// not be flushed after it is a failure too, and is undone as the others are.
bool copyPair(const QString& dataSource, const QString& dataTarget, const QString& workgroupSource,
              const QString& workgroupTarget) {
    PassingFile dataCopy = copyToPartial(dataSource, dataTarget);
    PassingFile workgroupCopy =
        dataCopy.held() ? copyToPartial(workgroupSource, workgroupTarget) : PassingFile();
    // Whether a step changed what the target's name stands for, whatever else it did.
    bool dataTouched = false;
    bool workgroupTouched = false;
    const auto step = [](const DurableFiles::Placement& placement, bool& touched) {
        touched = touched || placement.moved;
        return placement.error == 0;
    };
    const bool done = dataCopy.held() && workgroupCopy.held() &&
                      step(setAside(dataTarget), dataTouched) &&
                      step(setAside(workgroupTarget), workgroupTouched) &&
                      step(workgroupCopy.placeOver(workgroupTarget), workgroupTouched) &&
                      step(dataCopy.placeOver(dataTarget), dataTouched);
    if (done) {
        QFile::remove(asideOf(dataTarget));
        QFile::remove(asideOf(workgroupTarget));
    } else {
        if (workgroupTouched)
            putBack(workgroupTarget);
        if (dataTouched)
            putBack(dataTarget);
    }
    return done;
}

// A backup of base and extension set aside while the new one takes its name.
QRegularExpression asideName(const QString& base, const QString& extension) {
    return QRegularExpression(QStringLiteral("^~") + BackupNamePattern(base, extension) +
                              QStringLiteral("\\.old$"));
}

// The passing copy of a backup of base and extension, or a file that goes with it.
QRegularExpression partialName(const QString& base, const QString& extension) {
    return QRegularExpression(QLatin1Char('^') + PassingNames::CopyPattern(base, extension) +
                              PassingFile::kCompanions + QLatin1Char('$'));
}

// A backup of these files that was killed part way left its passing copies in folder, and
// perhaps an earlier pair set aside. The passing copies go; the earlier pair goes only when
// the new data backup, placed last, is complete, and otherwise takes its names again. Only
// names that a backup gives are touched, and passing copies only by a user who may read the
// file they copy (dataFile, workgroupFile), as they carry its access.
void settleInterruptedBackups(const QString& folder, const QString& dbBase, const QString& sysBase,
                              const QString& dataFile, const QString& workgroupFile) {
    const QRegularExpression dataPartial = partialName(dbBase, kDataFileExtension);
    const QRegularExpression workgroupPartial = partialName(sysBase, kWorkgroupFileExtension);
    const QRegularExpression dataAside = asideName(dbBase, kDataFileExtension);
    const QRegularExpression workgroupAside = asideName(sysBase, kWorkgroupFileExtension);
    QDir dir(folder);
    // Decided for every earlier file before any of them moves: a data backup put back is no
    // new one.
    QStringList done;
    QStringList undone;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const bool ofData = dataPartial.match(name).hasMatch();
        if (ofData || workgroupPartial.match(name).hasMatch()) {
            if (FileAccess::MayRead(ofData ? dataFile : workgroupFile))
                PassingFile::RemoveLeftover(dir.filePath(PassingFile::OwnerOf(name)));
            continue;
        }
        QRegularExpressionMatch earlier = dataAside.match(name);
        if (!earlier.hasMatch())
            earlier = workgroupAside.match(name);
        if (!earlier.hasMatch())
            continue;
        if (QFileInfo::exists(dir.filePath(dbBase + earlier.captured(1) + kDataFileExtension)))
            done.append(name);
        else
            undone.append(name);
    }
    for (const QString& name : std::as_const(done))
        dir.remove(name);
    // Its own name is the name without the leading "~" and the trailing ".old".
    for (const QString& name : std::as_const(undone))
        place(dir.filePath(name), dir.filePath(name.mid(1, name.size() - 5)));
}

} // namespace

bool CopyDatabaseFile(const QString& source, const QString& destination, RuntimeError& failure) {
    PassingFile copy = copyToPartial(source, destination, &failure);
    if (!copy.held())
        return false;
    const DurableFiles::Placement placed = copy.placeOver(destination);
    // A copy whose folder could not be flushed stands, but cannot be vouched for.
    if (!placed.done())
        failure = RuntimeError(errGeneric, FileAccess::ReasonOf(placed.error));
    return placed.done();
}

void BackupDatabaseFiles(const QString& dbBase, const QString& sysBase, QWidget* owner) {
    const QString title = App::Title() + QStringLiteral(" -Database Backup");
    PointerScope pointer(owner, vbHourglass);
    const QString target = Desktop().browseForFolder(
        owner, QStringLiteral("Please select a directory where you want to save your database "
                              "backups."));
    if (target.isEmpty())
        return;

    const QString dataFile = FileInFolder(App::Path(), dbBase + kDataFileExtension);
    const QString workgroupFile = FileInFolder(App::Path(), sysBase + kWorkgroupFileExtension);
    QDateTime creation;
    QDateTime lastAccess = ZeroDate();
    QDateTime lastWrite;
    GetFileTimes(dataFile, creation, lastAccess, lastWrite, false);
    const QString dataBackup = BackupFileName(dbBase, kDataFileExtension, lastAccess);
    const QString workgroupBackup = BackupFileName(sysBase, kWorkgroupFileExtension, lastAccess);

    settleInterruptedBackups(target, dbBase, sysBase, dataFile, workgroupFile);
    const bool copied = copyPair(dataFile, QDir(target).filePath(dataBackup), workgroupFile,
                                 QDir(target).filePath(workgroupBackup));
    SetMousePointer(owner, vbDefault);
    if (copied) {
        MsgBoxWithNames(QStringLiteral("The backup database filenames are: ") + kCrLf + kCrLf +
                            QStringLiteral("Db Name: ") + dataBackup + kCrLf +
                            QStringLiteral("Sys Name: ") + workgroupBackup + kCrLf + kCrLf +
                            QStringLiteral("These files are located in: ") + target,
                        {dataBackup, workgroupBackup}, vbOKOnly + vbInformation, title);
    } else {
        MsgBox(QStringLiteral("The program was not able to backup the database files."),
               vbOKOnly + vbInformation, title);
    }
}
