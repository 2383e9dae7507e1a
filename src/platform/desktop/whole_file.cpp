#include "platform/desktop/whole_file.h"

#include "platform/app/durable_files.h"
#include "platform/app/file_access.h"
#include "platform/desktop/passing_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kMarker = QStringLiteral(".tessaleaf-export-");

QString reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void failed(WholeFile::Failure::Stage stage, const QString& why) {
    throw WholeFile::Failure{stage, why};
}

// The file that path names once its symbolic links are followed, whether or not it exists.
QString followLinks(const QString& path) {
    QString target = QFileInfo(path).absoluteFilePath();
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            return target;
        target = info.symLinkTarget();
    }
    failed(WholeFile::Failure::Opening, reason(ELOOP));
}

// The start of a temporary's name: the target's name, shortened so that the whole name stays
// within the file system's limit of 255 bytes.
QString temporaryStem(const QString& fileName) {
    QString stem = QLatin1Char('.') + fileName;
    while (QFile::encodeName(stem).size() > 200)
        stem.chop(stem.back().isLowSurrogate() ? 2 : 1);
    return stem + kMarker;
}

// A temporary of any target: a dot, the target's name, our marker and the random letters.
const QRegularExpression& temporaryPattern() {
    static const QRegularExpression ours(
        QStringLiteral("^\\..+") + QRegularExpression::escape(kMarker) + PassingFiles::kRandomPart +
            PassingFile::kCompanions + QLatin1Char('$'),
        QRegularExpression::DotMatchesEverythingOption);
    return ours;
}

} // namespace

WholeFile::WholeFile(const QString& path) {
    mTarget = followLinks(path);
    const QByteArray target = QFile::encodeName(mTarget);
    struct stat existing {};
    mExists = ::stat(target.constData(), &existing) == 0;
    if (mExists) {
        if (S_ISDIR(existing.st_mode))
            failed(Failure::Opening, reason(EISDIR));
        if (!S_ISREG(existing.st_mode))
            failed(Failure::Opening, QStringLiteral("it is not a regular file"));
        // The administrator could write it anyway; a file its owner made read-only stays so.
        if ((existing.st_mode & 0222) == 0)
            failed(Failure::Opening, reason(EACCES));
        if (::access(target.constData(), W_OK) != 0)
            failed(Failure::Opening, reason(errno));
        mMode = existing.st_mode & 07777;
    }

    const QFileInfo info(mTarget);
    const QString folder = info.absolutePath();
    RemoveStaleTemporaries(folder);

    // Created with the access of any new file; one that replaces a file gets its access.
    mTemporary = PassingFiles::CreateHeld(folder, temporaryStem(info.fileName()), QString(), 0666);
    if (!mTemporary.held())
        failed(Failure::Opening, reason(mTemporary.error()));
}

void WholeFile::RemoveStaleTemporaries(const QString& folder) {
    PassingFiles::RemoveStale(folder, temporaryPattern());
}

WholeFile::~WholeFile() = default;

void WholeFile::abandon(int error) {
    mTemporary = PassingFile();
    failed(Failure::Writing, reason(error));
}

void WholeFile::write(const QByteArray& bytes) {
    if (!mTemporary.write(bytes))
        abandon(errno);
}

void WholeFile::commit() {
    if (mExists && ::fchmod(mTemporary.fd(), mMode) != 0 && !FileAccess::KeepsItsOwnModes(errno))
        abandon(errno);
    const DurableFiles::Placement placed = mTemporary.placeOver(mTarget);
    if (!placed.moved)
        abandon(placed.error);
    mTemporary = PassingFile();
    if (placed.error != 0)
        failed(Failure::Writing, reason(placed.error));
}
