/*
 * Builds the data file and workgroup file names from one base and extension each, and backup names
 * from a base, the running version and a time stamp. BackupNamePattern derives its regular
 * expression from the same separator, version word and stamp format constants, so changing any of
 * them changes the names and the pattern together.
 */
#include "platform/app/data_file_names.h"

#include "platform/app/app.h"

#include <QRegularExpression>

const QString kDataFilesBase = QStringLiteral("Zivazuzazo");
const QString kBackupsBase = QStringLiteral("zivazuzazo");
const QString kDataFileExtension = QStringLiteral(".mdb");
const QString kWorkgroupFileExtension = QStringLiteral(".mdw");

namespace {

const QString kSeparator = QStringLiteral("--");
const QString kVersionWord = QStringLiteral("Ver ");
const QString kStampFormat = QStringLiteral("MM-dd-yyyy--HH-mm-ss");

} // namespace

QString DataFileName() {
    return kDataFilesBase + kDataFileExtension;
}

QString WorkgroupFileName() {
    return kDataFilesBase + kWorkgroupFileExtension;
}

QString DataFileIn(const QString& folder) {
    return folder + QLatin1Char('/') + DataFileName();
}

QString WorkgroupFileIn(const QString& folder) {
    return folder + QLatin1Char('/') + WorkgroupFileName();
}

QString BackupVersionText(int major, int minor, int revision) {
    QString text = kVersionWord + QStringLiteral("%1.%2").arg(major).arg(minor);
    // For example, 3, 1, 0 gives "Ver 3.1" and 3, 1, 3 gives "Ver 3.1.3"; the pattern's optional
    // third group matches both.
    if (revision != 0)
        text += QStringLiteral(".%1").arg(revision);
    return text;
}

QString BackupFileName(const QString& base, const QString& extension, const QDateTime& lastAccess) {
    return base + kSeparator + BackupVersionText(App::Major(), App::Minor(), App::Revision()) +
           kSeparator + lastAccess.toString(kStampFormat) + extension;
}

QString BackupNamePattern(const QString& base, const QString& extension) {
    // The time stamp's format, each of its letters a digit.
    static const QRegularExpression kFormatLetter(QStringLiteral("[A-Za-z]"));
    const QString stamp =
        QRegularExpression::escape(kStampFormat).replace(kFormatLetter, QStringLiteral("\\d"));
    const QString version =
        QRegularExpression::escape(kVersionWord) + QStringLiteral("\\d+\\.\\d+(?:\\.\\d+)?");
    const QString separator = QRegularExpression::escape(kSeparator);
    return QRegularExpression::escape(base) + QLatin1Char('(') + separator + version + separator +
           stamp + QLatin1Char(')') + QRegularExpression::escape(extension);
}
