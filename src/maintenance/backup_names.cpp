#include "maintenance/backup_names.h"

#include "platform/app/app.h"

QString BackupVersionText(int major, int minor, int revision) {
    QString text = QStringLiteral("Ver %1.%2").arg(major).arg(minor);
    if (revision != 0)
        text += QStringLiteral(".%1").arg(revision);
    return text;
}

QString BackupFileName(const QString& base, const QString& extension, const QDateTime& lastAccess) {
    return base + QStringLiteral("--") +
           BackupVersionText(App::Major(), App::Minor(), App::Revision()) + QStringLiteral("--") +
           lastAccess.toString(QStringLiteral("MM-dd-yyyy--HH-mm-ss")) + extension;
}

QString ShownBackupName(const QString& name) {
    // A line may break after a hyphen that a letter or a space follows; an invisible word joiner
    // after each hyphen takes that chance away.
    return QString(name)
        .replace(QLatin1Char(' '), QChar(0x00A0))
        .replace(QLatin1Char('-'), QStringLiteral("-\u2060"));
}
