/*
 * Answers the application's identity, its program folder, a single-instance check and
 * configuration lookups. Path and Config share the folder override that setPath stores, so a
 * setPath made before a Config call changes where tessaleaf.conf is read.
 */
#include "platform/app/app.h"

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

namespace {

QString& pathOverride() {
    static QString path;
    return path;
}

} // namespace

namespace App {

QString Title() {
    return QStringLiteral("Tessaleaf 3 - QZ");
}
QString CompanyName() {
    return QStringLiteral("KAVRO Revu");
}
QString LegalCopyright() {
    return QStringLiteral("Copyright \u00A9 KAVRO Revu. All rights reserved.");
}
int Major() {
    return 3;
}
int Minor() {
    return 1;
}
int Revision() {
    return 3;
}

QString Path() {
    if (!pathOverride().isEmpty())
        return pathOverride();
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

void setPath(const QString& folder) {
    QString cleaned = QDir::cleanPath(folder);
    // A lone "/" is kept: chopping it would leave an empty override, which Path treats as no
    // override at all.
    while (cleaned.size() > 1 && cleaned.endsWith(QLatin1Char('/')))
        cleaned.chop(1);
    pathOverride() = cleaned;
}

bool PrevInstance() {
    static std::unique_ptr<QLockFile> lock;
    static bool answered = false;
    static bool another = false;
    if (answered)
        return another;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    lock = std::make_unique<QLockFile>(folder + QStringLiteral("/tessaleaf.lock"));
    // A lock left by a crashed instance is stale and taken over.
    lock->setStaleLockTime(0);
    // tryLock(0) does not wait at all; the static pointer keeps the lock held for the rest of the
    // process, so later instances find it taken.
    another = !lock->tryLock(0);
    answered = true;
    return another;
}

QString Config(const QString& key) {
    QSettings config(Path() + QStringLiteral("/tessaleaf.conf"), QSettings::IniFormat);
    return config.value(key).toString();
}

} // namespace App
