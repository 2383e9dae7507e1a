/*
 * Stages the program folder's exit sound, help files and report templates, creating the folder
 * first. Sources are read whole with contentsOf and written through writeFile, which throws
 * RuntimeError 75 when a write fails. Help files and templates are copied only when the target is
 * missing or its bytes differ, so a rerun over an unchanged folder writes nothing. Each staging
 * function returns just the paths it wrote.
 */
#include "tools/make_program_files/program_files.h"

#include "platform/app/runtime_error.h"
#include "platform/desktop/wave_file.h"
#include "platform/reports/report_template.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

// A missing or unreadable file yields an empty array, exactly like a zero-byte file, so callers
// cannot tell these apart.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
// short write leaves an existing target untouched.
void writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw RuntimeError(75, QStringLiteral("Could not write '%1'.").arg(path));
}

} // namespace

namespace ProgramFiles {

QStringList HelpFileNames() {
    return {QStringLiteral("quirewell.hlp"), QStringLiteral("Migrateqwl.hlp"),
            QStringLiteral("hlpOrderingLicensingqwl3.hlp")};
}

QStringList StageProgramFiles(const QString& folder, const QString& helpSource) {
    QDir().mkpath(folder);
    QStringList written;
    const QString sound = folder + QStringLiteral("/kavro.wav");
    // Existence alone decides here: a kavro.wav with any other contents is kept.
    if (!QFile::exists(sound)) {
        writeFile(sound, WaveFile::kavroChime());
        written << sound;
    }
    for (const QString& name : HelpFileNames()) {
        const QString source = helpSource + QLatin1Char('/') + name;
        const QByteArray ours = contentsOf(source);
        // A zero-byte help source is rejected with error 53, just as a missing one is.
        if (ours.isEmpty())
            throw RuntimeError(53, QStringLiteral("Could not find file '%1'.").arg(source));
        const QString target = folder + QLatin1Char('/') + name;
        // Equal bytes skip the write, so an unchanged file is not listed in the returned paths.
        if (QFile::exists(target) && contentsOf(target) == ours)
            continue;
        writeFile(target, ours);
        written << target;
    }
    return written;
}

QStringList ReportTemplateNames() {
    return {QStringLiteral("lbl5160.rpt"),           QStringLiteral("lbl5266.rpt"),
            QStringLiteral("lbl11137.rpt"),          QStringLiteral("lbl5371.rpt"),
            QStringLiteral("FileCabinetIdxRpt.rpt"), QStringLiteral("HangingFolderIdxRpt.rpt"),
            QStringLiteral("FileFolderIdxRpt.rpt"),  QStringLiteral("DocumentIdxRpt.rpt")};
}

QStringList StageReportTemplates(const QString& folder, const QString& reportSource) {
    QDir().mkpath(folder);
    QStringList written;
    for (const QString& name : ReportTemplateNames()) {
        const QString source = reportSource + QLatin1Char('/') + name;
        // Called only for its checks before copying; its return value is discarded.
        ReadReportTemplate(source);
        const QByteArray ours = contentsOf(source);
        const QString target = folder + QLatin1Char('/') + name;
        if (QFile::exists(target) && contentsOf(target) == ours)
            continue;
        writeFile(target, ours);
        written << target;
    }
    return written;
}

} // namespace ProgramFiles
