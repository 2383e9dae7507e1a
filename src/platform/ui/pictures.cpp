#include "platform/ui/pictures.h"

#include <QHash>
#include <QStandardPaths>
#include <QStringList>

namespace {

// Installed with the program (scripts/deps.sh); used when the desktop names no theme, as on a
// bare X server or the offscreen platform.
const QString kFallbackTheme = QStringLiteral("Adwaita");

void useFallbackThemeWhereNoneIsSet() {
    static const bool done = [] {
        // Not every platform looks for themes in the system's data folders (offscreen does not).
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString& folder : QStandardPaths::locateAll(
                 QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                 QStandardPaths::LocateDirectory)) {
            if (!paths.contains(folder))
                paths.append(folder);
        }
        QIcon::setThemeSearchPaths(paths);
        QIcon::setFallbackThemeName(kFallbackTheme);
        const QString desktop = QIcon::themeName();
        if (desktop.isEmpty() || desktop == QLatin1String("hicolor"))
            QIcon::setThemeName(kFallbackTheme);
        return true;
    }();
    Q_UNUSED(done);
}

QIcon drawing(const char* name) {
    return QIcon(QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(name)));
}

} // namespace

namespace Pictures {

QIcon themed(const QString& name) {
    useFallbackThemeWhereNoneIsSet();
    return QIcon::fromTheme(name);
}

QIcon level(const QString& imageKey) {
    useFallbackThemeWhereNoneIsSet();
    // No theme has pictures of an owner, a cabinet or a hanging folder that tell them apart
    // from each other and from a plain folder: those are the program's own.
    static const QHash<QString, const char*> drawings{
        {QStringLiteral("Database"), "catalogue"},
        {QStringLiteral("FolderOwner"), "folder-owner"},
        {QStringLiteral("FileCabinet"), "file-cabinet"},
        {QStringLiteral("HangingFolder"), "hanging-folder"},
        {QStringLiteral("FileFolder"), "file-folder"},
    };
    if (imageKey == QLatin1String("Document"))
        return QIcon::fromTheme(QStringLiteral("x-office-document"), drawing("document"));
    const char* own = drawings.value(imageKey);
    return own ? drawing(own) : QIcon();
}

} // namespace Pictures
