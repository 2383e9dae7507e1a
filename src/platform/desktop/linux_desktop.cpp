// The real desktop services on Linux.
#include "platform/desktop/desktop.h"
#include "platform/desktop/desktop_entries.h"
#include "platform/desktop/open_with_dialog.h"
#include "platform/desktop/wave_player.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Ticks between 1 January 1601 and 1 January 1970.
constexpr quint64 kEpochTicks = 116444736000000000ULL;

// An invalid time gives the zero stamp. Each millisecond is 10000 ticks. Example: ms 0, midnight 1
// January 1970 UTC, gives ticks 116444736000000000, that is high 0x019DB1DE and low 0xD53E8000.
FILETIME toFileTime(const QDateTime& time) {
    FILETIME stamp;
    if (!time.isValid())
        return stamp;
    const qint64 ms = time.toMSecsSinceEpoch();
    const quint64 ticks = kEpochTicks + static_cast<quint64>(ms) * 10000ULL;
    stamp.dwLowDateTime = static_cast<std::uint32_t>(ticks & 0xFFFFFFFFULL);
    stamp.dwHighDateTime = static_cast<std::uint32_t>(ticks >> 32);
    return stamp;
}

struct Filter {
    QString description;
    QString patterns;
};

// Splits at NUL and takes the parts in pairs. It stops at the first pair of two empty parts, the
// closing double NUL, or when only one part is left. Example: "Text NUL *.txt NUL NUL" gives the
// parts Text, *.txt, "", "" and so one filter.
QList<Filter> parseFilterList(const QString& list) {
    QList<Filter> filters;
    const QStringList parts = list.split(QChar(0));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts.at(i).isEmpty() && parts.at(i + 1).isEmpty())
            break;
        filters.append(Filter{parts.at(i), parts.at(i + 1)});
    }
    return filters;
}

// A filter as the Qt dialog shows it: "Text File (*.txt)". "*.*" means every file.
QString nameFilter(const Filter& filter) {
    QStringList patterns;
    // Patterns are separated by semicolons. Example: {"Text Files (*.txt)", "*.txt;*.*"} gives the
    // patterns *.txt and *, the description loses "(*.txt)", and the result is "Text Files (*.txt
    // *)".
    for (QString pattern : filter.patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        pattern = pattern.trimmed();
        patterns << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
    }
    QString description = filter.description.trimmed();
    // A description that already shows its patterns keeps them in view once.
    static const QRegularExpression shown(QStringLiteral("\\s*\\([^()]*\\)$"));
    description.remove(shown);
    return description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

// The initial file name ends at the first NUL, before the buffer's padding; a text without NUL is
// kept whole.
QString beforeNul(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

class Linux : public DesktopServices {
public:
    // The checks run in a set order, so each failure maps to a shell code: a foreign path or a
    // missing folder gives 3, a missing file 2, an unreadable file 5, no default application 31, a
    // failed launch 27, and success 42.
    int openDocument(const QString& path) override {
        // A link stored on another system (a drive letter "C:" or a server "\\server") names a
        // place that does not exist here.
        static const QRegularExpression foreign(QStringLiteral("^([A-Za-z]:|\\\\\\\\)"));
        if (foreign.match(path).hasMatch())
            return SE_ERR_PNF;
        const QFileInfo info(path);
        // The folder is tested before the file, so a path under a missing folder reports 3 rather
        // than 2.
        if (!QFileInfo(info.absolutePath()).isDir())
            return SE_ERR_PNF;
        if (!info.exists())
            return SE_ERR_FNF;
        if (!info.isReadable())
            return SE_ERR_ACCESSDENIED;
        DesktopApplication application;
        if (!DesktopEntries::defaultApplicationFor(
                DesktopEntries::mimeTypeOf(info.absoluteFilePath()), application))
            return SE_ERR_NOASSOC;
        // launch also refuses an entry that isUsable rejects; that case reports 27 like a failed
        // start.
        return DesktopEntries::launch(application, info.absoluteFilePath())
                   ? kShellOpenSucceeded
                   : SE_ERR_ASSOCINCOMPLETE;
    }

    void openWith(QWidget* owner, const QString& path) override {
        // Owned by the modal window in front, so that the chooser is not blocked by it.
        if (!owner)
            owner = QApplication::activeModalWidget();
        // The dialog is opened without blocking, and WA_DeleteOnClose deletes it when it closes.
        // That is how openWith returns at once.
        auto* dialog = new OpenWithDialog(path, owner);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    }

    bool openWebPage(const QString& address) override {
        if (!IsWebAddress(address))
            return false;
        // The same trimmed, strictly parsed address that IsWebAddress accepted is what gets
        // opened.
        return QDesktopServices::openUrl(QUrl(address.trimmed(), QUrl::StrictMode));
    }

    bool openMail(const QString& address, const QString& subject) override {
        // The address is not checked here; MailUrl keeps it in the path, so it cannot add query
        // fields.
        return QDesktopServices::openUrl(QUrl(MailUrl(address, subject), QUrl::StrictMode));
    }

    // An empty argument list runs path itself as the program, without a shell. The child outlives
    // this process.
    bool startProgram(const QString& path) override { return QProcess::startDetached(path, {}); }

    // Starts in the home folder; cancelling gives an empty text.
    QString browseForFolder(QWidget* owner, const QString& title) override {
        return QFileDialog::getExistingDirectory(owner, title, QDir::homePath(),
                                                 QFileDialog::ShowDirsOnly);
    }

    bool getOpenFileName(OpenFileName& ofn) override { return run(ofn, false); }
    bool getSaveFileName(OpenFileName& ofn) override { return run(ofn, true); }

    // Not Windows NT 3.x, whose old-style dialog the file dialog class still allows for.
    std::uint32_t getVersion() override { return 10; }

    // The create flag is masked off before the folder is compared. Example: 0x802E gives 0x2E.
    // Both accepted folders map to the user's Documents; any other value gives E_INVALIDARG with
    // an empty path.
    std::int32_t specialFolderPath(int csidl, QString& path) override {
        path.clear();
        const int folder = csidl & ~CSIDL_FLAG_CREATE;
        if (folder != CSIDL_COMMON_DOCUMENTS && folder != CSIDL_PERSONAL)
            return E_INVALIDARG;
        // Linux keeps no Documents folder shared by all users: the user's own stands for it.
        QString found = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (found.isEmpty())
            return E_FAIL;
        if (!QFileInfo(found).isDir()) {
            // The folder is created only when the caller asks; a path that exists but is not a
            // folder also fails, through mkpath.
            if (!(csidl & CSIDL_FLAG_CREATE) || !QDir().mkpath(found))
                return E_FAIL;
        }
        path = QDir::toNativeSeparators(found);
        return S_OK;
    }

    bool fileTimes(const QString& path, FILETIME& creation, FILETIME& lastAccess,
                   FILETIME& lastWrite) override {
        QFile file(path);
        // The file is opened only to meet the rule that an unreadable file fails. A birth time the
        // file system does not record is invalid and comes out as the zero stamp.
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QFileInfo info(file);
        creation = toFileTime(info.birthTime().toUTC());
        lastAccess = toFileTime(info.lastRead().toUTC());
        lastWrite = toFileTime(info.lastModified().toUTC());
        file.close();
        return true;
    }

    bool playWave(const QString& path) override { return WavePlayer::play(path); }

private:
    // Builds a modal Qt dialog from the record and writes the result back into the same record. On
    // cancel or an empty selection the record is left as it was.
    static bool run(OpenFileName& ofn, bool save) {
        QFileDialog dialog(ofn.hwndOwner);
        if (!ofn.lpstrTitle.isEmpty())
            dialog.setWindowTitle(ofn.lpstrTitle);
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Multiple selection applies to the Open dialog only; a Save dialog always takes any name.
        const bool multiple = !save && (ofn.Flags & OFN_ALLOWMULTISELECT);
        if (multiple)
            dialog.setFileMode(QFileDialog::ExistingFiles);
        else if (!save && (ofn.Flags & OFN_FILEMUSTEXIST))
            dialog.setFileMode(QFileDialog::ExistingFile);
        else
            dialog.setFileMode(QFileDialog::AnyFile);
        // The Qt dialog confirms an overwrite by default, so it is turned off unless the caller
        // asked for the prompt.
        if (save && !(ofn.Flags & OFN_OVERWRITEPROMPT))
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (!ofn.lpstrDefExt.isEmpty())
            dialog.setDefaultSuffix(ofn.lpstrDefExt);

        // Filters: the custom one (index 0) first when there is one, then 1, 2, ...
        const QList<Filter> custom = parseFilterList(ofn.lpstrCustomFilter + QChar(0));
        const QList<Filter> filters = parseFilterList(ofn.lpstrFilter);
        QStringList names;
        const bool hasCustom = !custom.isEmpty();
        if (hasCustom)
            names << nameFilter(
                Filter{custom.first().description, custom.first().patterns.trimmed()});
        for (const Filter& filter : filters)
            names << nameFilter(filter);
        if (!names.isEmpty()) {
            dialog.setNameFilters(names);
            // With a custom filter, names matches nFilterIndex directly (0 is the custom filter);
            // without one, nFilterIndex 1 is names[0]. Any index out of range falls back to the
            // first. Example: no custom filter and index 0 gives -1, then 0.
            int index = hasCustom ? ofn.nFilterIndex : ofn.nFilterIndex - 1;
            if (index < 0 || index >= names.size())
                index = 0;
            dialog.selectNameFilter(names.at(index));
        }
        const QString initialDir = ofn.lpstrInitialDir;
        if (!initialDir.isEmpty())
            dialog.setDirectory(initialDir);
        const QString initialName = beforeNul(ofn.lpstrFile).trimmed();
        if (!initialName.isEmpty())
            dialog.selectFile(initialName);

        if (dialog.exec() != QDialog::Accepted)
            return false;
        const QStringList files = dialog.selectedFiles();
        if (files.isEmpty())
            return false;

        // Reverses the mapping above. A filter not found (-1) counts as the first.
        const int chosen = static_cast<int>(names.indexOf(dialog.selectedNameFilter()));
        ofn.nFilterIndex = hasCustom ? std::max(chosen, 0) : std::max(chosen, 0) + 1;
        // The dialog offers no read-only box, so the flag always comes back cleared.
        ofn.Flags &= ~OFN_READONLY;
        // One file is its full path followed by NUL. Several files are the folder, then each name,
        // separated by NUL with OFN_EXPLORER or by a space without it, ending in two NULs.
        // Example: /d/a and /d/b with OFN_EXPLORER give "/d NUL a NUL b NUL NUL".
        if (files.size() == 1) {
            ofn.lpstrFile = QDir::toNativeSeparators(files.first()) + QChar(0);
        } else {
            const QString folder =
                QDir::toNativeSeparators(QFileInfo(files.first()).absolutePath());
            const QChar separator = (ofn.Flags & OFN_EXPLORER) ? QChar(0) : QLatin1Char(' ');
            QString buffer = folder;
            for (const QString& file : files)
                buffer += separator + QFileInfo(file).fileName();
            ofn.lpstrFile = buffer + QChar(0) + QChar(0);
        }
        // The current folder is the folder of the first chosen file.
        ofn.lpstrCurrentDir = QDir::toNativeSeparators(QFileInfo(files.first()).absolutePath());
        return true;
    }
};

} // namespace

// One instance for the whole process, built on the first call.
DesktopServices& LinuxDesktop() {
    static Linux desktop;
    return desktop;
}
