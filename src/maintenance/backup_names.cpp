/*
 * Builds the names of backup copies. BackupFileName joins the base, the running program's version
 * text and the last-access stamp with double dashes, then appends the extension.
 */
#include "maintenance/backup_names.h"

#include "platform/app/app.h"

QString BackupVersionText(int major, int minor, int revision) {
    QString text = QStringLiteral("Ver %1.%2").arg(major).arg(minor);
    // Version 3.1.0 gives "Ver 3.1", and 3.1.2 gives "Ver 3.1.2".
    if (revision != 0)
        text += QStringLiteral(".%1").arg(revision);
    return text;
}

QString BackupFileName(const QString& base, const QString& extension, const QDateTime& lastAccess) {
    return base + QStringLiteral("--") +
           BackupVersionText(App::Major(), App::Minor(), App::Revision()) + QStringLiteral("--") +
           lastAccess.toString(QStringLiteral("MM-dd-yyyy--HH-mm-ss")) + extension;
}
