#include "shell/start_end.h"

#include "platform/app/app.h"
#include "platform/app/data_file_names.h"
#include "platform/app/durable_files.h"
#include "platform/app/file_access.h"
#include "platform/app/passing_file.h"
#include "platform/desktop/whole_file.h"
#include "platform/engine/salvage.h"
#include "platform/ui/msgbox.h"
#include "shell/frmSplash.h"
#include "shell/passing_names.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

bool gProgramRunning = false;

namespace {

MainWindowOpener& opener() {
    static MainWindowOpener installed;
    return installed;
}

std::function<void()>& programEnd() {
    static std::function<void()> installed;
    return installed;
}

bool& ended() {
    static bool value = false;
    return value;
}

} // namespace

// Also in the folder of the data file where the program folder holds a link to it. Only names
// that those passing files are given: the data file's own journal is never among them.
void RemoveLeftoversOfKilledJobs(const QString& folder) {
    if (folder.isEmpty())
        return;
    const QString dataFile = DurableFiles::LinkedFile(DataFileIn(folder));
    // A job's passing files carry the data file's access: a user who may not use the data file
    // cannot tell whether a job holds them, and leaves them alone.
    if (!FileAccess::MayUse(dataFile))
        return;
    // The repair's own: its new file, and a second name of the data file it had not yet replaced.
    RemoveSalvageLeftovers(dataFile);
    static const QRegularExpression kLeftovers(
        QStringLiteral("^(%1|%2|%3)")
            .arg(PassingNames::CompactionCopyPattern(kDataFilesBase),
                 PassingNames::CopyPattern(kBackupsBase, kDataFileExtension),
                 PassingNames::CopyPattern(kBackupsBase, kWorkgroupFileExtension)) +
        PassingFile::kCompanions + QLatin1Char('$'));
    QStringList places{folder, QFileInfo(dataFile).absolutePath()};
    places.removeDuplicates();
    for (const QString& place : std::as_const(places)) {
        const QDir dir(place);
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            const QRegularExpressionMatch leftover = kLeftovers.match(name);
            if (leftover.hasMatch())
                PassingFile::RemoveLeftover(dir.filePath(leftover.captured(1)));
        }
    }
}

void Main() {
    if (App::PrevInstance()) {
        MsgBox(QStringLiteral(
                   "This is a single user program and only one instance can run at a time."),
               vbOKOnly,
               App::Title() + QStringLiteral(": Attempt to run multiple instance of the program."));
        EndProgram();
        return;
    }
    RemoveLeftoversOfKilledJobs(App::Path());
    // An export killed half-way leaves its temporary too; report exports are saved into the
    // program folder unless the user picks another.
    WholeFile::RemoveStaleTemporaries(App::Path());
    gProgramRunning = true;
    auto* splash = new frmSplash;
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
}

void setMainWindowOpener(MainWindowOpener installed) {
    opener() = std::move(installed);
}

void OpenMainWindow() {
    if (opener())
        opener()();
}

void EndProgram() {
    ended() = true;
    if (programEnd()) {
        programEnd()();
        return;
    }
    // Every running event loop returns, and a loop started afterwards returns at once.
    QCoreApplication::exit(0);
}

bool ProgramHasEnded() {
    return ended();
}

void setProgramEnd(std::function<void()> end) {
    programEnd() = std::move(end);
    ended() = false;
}
