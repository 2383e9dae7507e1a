#pragma once

#include <QList>
#include <QString>

// The desktop's applications as GIO sees them (desktop entries and mimeapps.list): which
// programs open a type of file, which one is the default, and starting one on a file. GIO
// builds the command line from the entry with the path quoted for it; nothing goes through
// a command shell of ours.
struct DesktopApplication {
    QString id;   // the desktop file id, e.g. "org.example.Viewer.desktop"
    QString name; // the name to show
    QString icon; // a theme icon name, or empty
    QString exec; // the Exec line, field codes included
    QString file; // the desktop entry's path
};

namespace DesktopEntries {

// The MIME type of a file, by its name and content.
QString mimeTypeOf(const QString& path);

// The application the desktop opens files of a type with; false when it has none.
bool defaultApplicationFor(const QString& mimeType, DesktopApplication& application);

// The applications that open files of a type (its parent types included), the default
// first. Empty when the desktop has none: the type has no association.
QList<DesktopApplication> applicationsFor(const QString& mimeType);

// False for an entry whose Exec line puts a file or URL field code in an argument that is
// quoted or escaped (double or single quotes, a backslash): the desktop entry rules leave
// that expansion undefined, and it can hand the path to a shell. Such an entry is never
// started.
bool isUsable(const DesktopApplication& application);

// Starts the application on the file, detached. False when it is not usable or cannot be
// started.
bool launch(const DesktopApplication& application, const QString& path);

} // namespace DesktopEntries
