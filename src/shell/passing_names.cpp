/*
 * Builds the names and patterns of the passing files beside the data files: a "~" prefix with a
 * ".new" or ".tmp" ending. Each pattern escapes the same pieces that the matching name function
 * joins, so the start's clean-up matches exactly the names the jobs write.
 */
#include "shell/passing_names.h"

#include "platform/app/data_file_names.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace PassingNames {

namespace {

const QString kCompactionEnd = QStringLiteral(".new");
const QString kCopyEnd = QStringLiteral(".tmp");

} // namespace

QString CompactionCopyOf(const QString& data, const QString& base) {
    // For example, data "/d/files/store.mdb" with base "store" gives "/d/files/~store.new".
    return QFileInfo(data).absolutePath() + QStringLiteral("/~") + base + kCompactionEnd;
}

QString CompactionCopyPattern(const QString& base) {
    return QRegularExpression::escape(QLatin1Char('~') + base + kCompactionEnd);
}

QString CopyOf(const QString& destination) {
    const QFileInfo target(destination);
    // For example, "/d/x/a.bak" gives "/d/x/~a.bak.tmp": the full file name is kept, extension
    // included.
    return target.absolutePath() + QStringLiteral("/~") + target.fileName() + kCopyEnd;
}

QString CopyPattern(const QString& base, const QString& extension) {
    return QLatin1Char('~') + BackupNamePattern(base, extension) +
           QRegularExpression::escape(kCopyEnd);
}

} // namespace PassingNames
