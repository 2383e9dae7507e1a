#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The desktop's applications as its desktop entries (*.desktop files of the XDG
// applications folders) and mimeapps.list files describe them: which programs open a type
// of file, which one is the default, and the command that opens a file with one of them.
struct DesktopApplication {
    QString id;   // the desktop file id, e.g. "org.example.Viewer.desktop"
    QString name; // the name to show
    QString icon;
    QString exec; // the Exec line, field codes included
    QString file; // the desktop entry's path
    QStringList mimeTypes;
};

namespace DesktopEntries {

// The MIME type of a file, by its name and content.
QString mimeTypeOf(const QString& path);

// The applications that open files of a type (its parent types included), the default
// first. Empty when the desktop has none: the type has no association.
QList<DesktopApplication> applicationsFor(const QString& mimeType);

// The program and arguments that open `path` with the application: the Exec line split as
// the desktop entry rules say, its file or URL field codes replaced by the path as one
// argument (appended when the line has none). Empty when the line cannot be used.
QStringList commandLine(const DesktopApplication& application, const QString& path);

// Starts the application on the file, detached. False when it cannot be started.
bool launch(const DesktopApplication& application, const QString& path);

} // namespace DesktopEntries
