#include "platform/desktop/passing_files.h"

#include "platform/app/held_files.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>

namespace PassingFiles {

namespace {

constexpr int kRandomLetters = 6;

QString randomLetters() {
    static const QString letters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString text;
    for (int i = 0; i < kRandomLetters; ++i)
        text += letters.at(QRandomGenerator::global()->bounded(letters.size()));
    return text;
}

} // namespace

const QString kRandomPart = QStringLiteral("[A-Za-z0-9]{%1}").arg(kRandomLetters);

int CreateHeld(const QString& folder, const QString& prefix, const QString& suffix, unsigned mode,
               QByteArray& path) {
    const QDir dir(folder);
    for (;;) {
        const QString name = dir.filePath(prefix + randomLetters() + suffix);
        path = QFile::encodeName(name);
        const int fd = HeldFiles::CreateHeld(name, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
}

void RemoveStale(const QString& folder, const QRegularExpression& ours) {
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (ours.match(name).hasMatch())
            HeldFiles::RemoveUnlessHeld(dir.filePath(name));
    }
}

} // namespace PassingFiles
