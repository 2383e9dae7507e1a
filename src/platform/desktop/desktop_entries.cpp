#include "platform/desktop/desktop_entries.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

namespace {

// Reads one group of an INI-like desktop file: key=value lines, untranslated keys only.
QHash<QString, QString> readGroup(const QString& path, const QString& group) {
    QHash<QString, QString> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return values;
    QTextStream in(&file);
    bool inGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QLatin1Char('[') + group + QLatin1Char(']');
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        if (!values.contains(key))
            values.insert(key, line.mid(equals + 1).trimmed());
    }
    return values;
}

QStringList listValue(const QString& text) {
    return text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

QStringList applicationFolders() {
    return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

// Every usable application of the desktop, by id; the first folder that holds an id wins.
QList<DesktopApplication> allApplications() {
    QList<DesktopApplication> applications;
    QSet<QString> seen;
    for (const QString& folder : applicationFolders()) {
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QString id = QDir(folder).relativeFilePath(path);
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            if (seen.contains(id))
                continue;
            seen.insert(id);
            const QHash<QString, QString> entry = readGroup(path, QStringLiteral("Desktop Entry"));
            if (entry.value(QStringLiteral("Type")) != QLatin1String("Application") ||
                entry.value(QStringLiteral("Hidden")) == QLatin1String("true") ||
                entry.value(QStringLiteral("Terminal")) == QLatin1String("true") ||
                entry.value(QStringLiteral("Exec")).isEmpty())
                continue;
            const QString tryExec = entry.value(QStringLiteral("TryExec"));
            if (!tryExec.isEmpty() && QStandardPaths::findExecutable(tryExec).isEmpty() &&
                !QFileInfo(tryExec).isExecutable())
                continue;
            applications.append(DesktopApplication{
                id, entry.value(QStringLiteral("Name"), id), entry.value(QStringLiteral("Icon")),
                entry.value(QStringLiteral("Exec")), path,
                listValue(entry.value(QStringLiteral("MimeType")))});
        }
    }
    return applications;
}

struct Associations {
    QStringList defaults;
    QStringList added;
    QStringList removed;
};

// What the mimeapps.list files say about a type, the user's own first.
Associations associationsFor(const QString& mimeType) {
    QStringList files;
    for (const QString& folder :
         QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        files << folder + QStringLiteral("/mimeapps.list");
    for (const QString& folder : applicationFolders())
        files << folder + QStringLiteral("/mimeapps.list");
    Associations result;
    for (const QString& file : files) {
        if (!QFile::exists(file))
            continue;
        result.defaults +=
            listValue(readGroup(file, QStringLiteral("Default Applications")).value(mimeType));
        result.added +=
            listValue(readGroup(file, QStringLiteral("Added Associations")).value(mimeType));
        result.removed +=
            listValue(readGroup(file, QStringLiteral("Removed Associations")).value(mimeType));
    }
    return result;
}

// Splits an Exec line into arguments: blanks separate, double quotes group, and inside
// quotes a backslash escapes ", `, $ and \.
QStringList splitExec(const QString& exec, bool& ok) {
    QStringList arguments;
    QString current;
    bool quoted = false;
    bool started = false;
    ok = true;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
                current += exec.at(++i);
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            started = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (started || !current.isEmpty())
                arguments << current;
            current.clear();
            started = false;
        } else {
            current += c;
        }
    }
    if (quoted)
        ok = false;
    if (started || !current.isEmpty())
        arguments << current;
    return arguments;
}

} // namespace

namespace DesktopEntries {

QString mimeTypeOf(const QString& path) {
    return QMimeDatabase().mimeTypeForFile(path).name();
}

QList<DesktopApplication> applicationsFor(const QString& mimeType) {
    const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForName(mimeType);
    QStringList types{type.isValid() ? type.name() : mimeType};
    if (type.isValid())
        types += type.allAncestors();

    const QList<DesktopApplication> all = allApplications();
    QList<DesktopApplication> result;
    QSet<QString> taken;
    auto take = [&](const DesktopApplication& application) {
        if (!taken.contains(application.id)) {
            taken.insert(application.id);
            result.append(application);
        }
    };
    auto byId = [&](const QString& id) -> const DesktopApplication* {
        for (const DesktopApplication& application : all) {
            if (application.id == id)
                return &application;
        }
        return nullptr;
    };
    for (const QString& name : types) {
        const Associations associations = associationsFor(name);
        for (const QString& id : associations.defaults + associations.added) {
            if (associations.removed.contains(id))
                continue;
            if (const DesktopApplication* application = byId(id))
                take(*application);
        }
        for (const DesktopApplication& application : all) {
            if (associations.removed.contains(application.id))
                continue;
            for (const QString& declared : application.mimeTypes) {
                const QMimeType declaredType = database.mimeTypeForName(declared);
                const QString canonical = declaredType.isValid() ? declaredType.name() : declared;
                if (canonical == name) {
                    take(application);
                    break;
                }
            }
        }
    }
    return result;
}

QStringList commandLine(const DesktopApplication& application, const QString& path) {
    bool ok = false;
    const QStringList parts = splitExec(application.exec, ok);
    if (!ok || parts.isEmpty())
        return {};
    QStringList command;
    bool placed = false;
    const QString url = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    for (const QString& part : parts) {
        if (part == QLatin1String("%f") || part == QLatin1String("%F")) {
            command << path;
            placed = true;
        } else if (part == QLatin1String("%u") || part == QLatin1String("%U")) {
            command << url;
            placed = true;
        } else if (part == QLatin1String("%i")) {
            if (!application.icon.isEmpty())
                command << QStringLiteral("--icon") << application.icon;
        } else {
            QString argument;
            for (qsizetype i = 0; i < part.size(); ++i) {
                if (part.at(i) != QLatin1Char('%') || i + 1 >= part.size()) {
                    argument += part.at(i);
                    continue;
                }
                const QChar code = part.at(++i);
                if (code == QLatin1Char('%'))
                    argument += QLatin1Char('%');
                else if (code == QLatin1Char('c'))
                    argument += application.name;
                else if (code == QLatin1Char('k'))
                    argument += application.file;
                else if (code == QLatin1Char('f') || code == QLatin1Char('F')) {
                    argument += path;
                    placed = true;
                } else if (code == QLatin1Char('u') || code == QLatin1Char('U')) {
                    argument += url;
                    placed = true;
                }
                // Deprecated and unknown field codes are dropped.
            }
            if (!argument.isEmpty() || !part.contains(QLatin1Char('%')))
                command << argument;
        }
    }
    if (!placed)
        command << path;
    return command;
}

bool launch(const DesktopApplication& application, const QString& path) {
    QStringList command = commandLine(application, path);
    if (command.isEmpty())
        return false;
    const QString program = command.takeFirst();
    return QProcess::startDetached(program, command, QFileInfo(path).absolutePath());
}

} // namespace DesktopEntries
