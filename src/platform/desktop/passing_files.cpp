#include "platform/desktop/passing_files.h"

#include "platform/app/file_access.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

PassingFile CreateHeld(const QString& folder, const QString& prefix, const QString& suffix,
                       unsigned mode) {
    const QDir dir(folder);
    for (;;) {
        PassingFile file =
            PassingFile::create(dir.filePath(prefix + randomLetters() + suffix), mode);
        if (file.held() || file.error() != EEXIST)
            return file;
    }
}

void RemoveStale(const QString& folder, const QRegularExpression& ours) {
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!ours.match(name).hasMatch())
            continue;
        // A temporary has the access of any new file of whoever made it, not that of a file this
        // user may use: one this user may not open to see whether it is held may be another
        // user's export running now, and stays.
        const QString owner = dir.filePath(PassingFile::OwnerOf(name));
        if (FileAccess::MayRead(QFileInfo::exists(owner) ? owner : dir.filePath(name)))
            PassingFile::RemoveLeftover(owner);
    }
}

} // namespace PassingFiles
