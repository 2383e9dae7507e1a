#include "maintenance/export_text.h"

#include "platform/app/app.h"
#include "platform/app/runtime_error.h"
#include "platform/engine/dbengine.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/pointer.h"
#include "record_store/database_access.h"
#include "record_store/document_dates.h"
#include "record_store/encoding.h"
#include "shell/cdialog.h"
#include "shell/file_helpers.h"
#include "shell/window_helpers.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

const QString kCanceled = QStringLiteral("The Export operation is canceled.");

// Error numbers of a file that cannot be created or written.
constexpr int kFileAccessError = 75;
constexpr int kDeviceError = 57;

bool isSameFile(const QString& a, const QString& b) {
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

// The files the program keeps in its folder: data, workgroup, configuration, sound, help and
// report files. Writing over one of them would break the catalogue or the program.
bool isProgramFile(const QString& path) {
    const QFileInfo target(path);
    const QString folder = QFileInfo(App::Path()).canonicalFilePath();
    if (folder.isEmpty() || QFileInfo(target.absolutePath()).canonicalFilePath() != folder)
        return false;
    static const QStringList kKinds{QStringLiteral("mdb"),  QStringLiteral("mdw"),
                                    QStringLiteral("conf"), QStringLiteral("wav"),
                                    QStringLiteral("hlp"),  QStringLiteral("rpt")};
    return kKinds.contains(target.suffix(), Qt::CaseInsensitive);
}

// The columns of the export's query, in its order.
enum Column : int { Owner, Cabinet, Hanging, Folder, DocumentName, Active, Date, Comments };

const QString kQuery = QStringLiteral("Select [Folder_Owner], [File_Cabinet], [Hanging_Folder], "
                                      "[File_Folder], [Document], [Active_Document], "
                                      "[Document_Date], [Comments] from records ") +
                       QStringLiteral(" Order by [Folder_Owner], [File_Cabinet], [Hanging_Folder], "
                                      "[File_Folder], [Document]");

// Lines are handed to the file in pieces of about this many characters.
constexpr qsizetype kPieceSize = 1 << 16;

// Appends the line of the current row with its CR LF; a row without a folder owner has none.
void appendLine(const Recordset& row, QString& text) {
    const QVariant owner = row.Fields(Owner);
    if (owner.isNull())
        return;
    const QChar separator(QLatin1Char('^'));
    text += DecodeSpecialChars(owner);
    text += separator;
    for (const int column : {Cabinet, Hanging, Folder}) {
        const QVariant name = row.Fields(column);
        if (!name.isNull()) {
            text += DecodeSpecialChars(name);
            text += separator;
        }
    }
    const QVariant document = row.Fields(DocumentName);
    if (!document.isNull()) {
        text += DecodeSpecialChars(document);
        text += separator;
        text += row.Fields(Active).toString();
        text += separator;
        text += FormatDocumentDate(row.Fields(Date));
        text += separator;
    }
    const QVariant comments = row.Fields(Comments);
    if (!comments.isNull())
        text += FlattenLineBreaks(DecodeSpecialChars(comments));
    text += QStringLiteral("\r\n");
}

void write(QFile& file, const QString& text) {
    if (file.write(text.toUtf8()) < 0)
        throw RuntimeError(kDeviceError, file.errorString());
}

// The export is written under a passing name beside its file and takes the file's name only
// once every byte is on disk, so that a failure leaves an earlier file as it was. An export that
// was killed leaves its passing file behind; the next export into that folder removes it, and
// no other file: the name is the program's own.
const QString kPartialSuffix = QStringLiteral(".tessaleaf-export");

QString partialOf(const QString& target) {
    const QFileInfo file(target);
    return file.absolutePath() + QStringLiteral("/~") + file.fileName() + kPartialSuffix;
}

void removeStalePartials(const QString& folder) {
    QDir dir(folder);
    for (const QString& name :
         dir.entryList({QStringLiteral("~*") + kPartialSuffix},
                       QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive))
        dir.remove(name);
}

// The file that receives the text: a link's target, as a save through the link would write.
QString targetOf(const QString& path) {
    const QFileInfo file(path);
    return file.isSymLink() ? file.symLinkTarget() : path;
}

void putInPlace(QFile& partial, const QString& target) {
    if (!partial.flush())
        throw RuntimeError(kDeviceError, partial.errorString());
    if (::fsync(partial.handle()) != 0)
        throw RuntimeError(kDeviceError, QString::fromLocal8Bit(std::strerror(errno)));
    partial.close();
    if (partial.error() != QFileDevice::NoError)
        throw RuntimeError(kDeviceError, partial.errorString());
    const QFileInfo existing(target);
    if (existing.exists())
        partial.setPermissions(existing.permissions());
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(partial.fileName()).toStdString(),
                            QFile::encodeName(target).toStdString(), error);
    if (error)
        throw RuntimeError(kDeviceError, QString::fromLocal8Bit(error.message()));
}

} // namespace

QString FlattenLineBreaks(const QString& text) {
    QString flat = text;
    flat.replace(QStringLiteral("\r\n"), QStringLiteral("\t"));
    flat.replace(QLatin1Char('\n'), QLatin1Char('\t'));
    flat.replace(QLatin1Char('\r'), QLatin1Char('\t'));
    return flat;
}

void ExportDatabaseToText(QWidget* owner) {
    SetMousePointer(owner, vbDefault);
    QString documents;
    int found = 0;
    GetSpecialFolderPath(CSIDL_COMMON_DOCUMENTS, documents, found);

    CDialog dialog;
    dialog.setlHwnd(owner);
    dialog.DialogTitle = QStringLiteral("Save Exported File As");
    dialog.setFilter(QStringLiteral("Text File (*.txt)|*.txt"));
    dialog.FilterIndex = 1;
    dialog.InitDir = documents;
    dialog.setFileMustExist(0);
    dialog.Cancelled = true;
    dialog.ShowSave();
    if (dialog.Cancelled) {
        MsgBox(kCanceled, vbOKOnly + vbCritical, App::Title());
        return;
    }
    if (GetFileExtension(TrimText(dialog.Filename)).isEmpty())
        dialog.Filename += QStringLiteral(".txt");
    const QString path = dialog.Filename;
    // Writing over the catalogue's own files would destroy them.
    if (isSameFile(path, DataFilePath()) || isSameFile(path, WorkgroupFilePath()) ||
        isProgramFile(path)) {
        MsgBox(kCanceled, vbOKOnly + vbCritical, App::Title());
        return;
    }

    PointerScope pointer(owner, vbHourglass);
    const QString target = targetOf(path);
    removeStalePartials(QFileInfo(target).absolutePath());
    QFile file(partialOf(target));
    try {
        if (QFileInfo(target).exists() && !QFileInfo(target).isWritable())
            throw RuntimeError(kFileAccessError,
                               QStringLiteral("Existing file %1 is not writable").arg(target));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw RuntimeError(kFileAccessError, file.errorString());
        const std::unique_ptr<Database> db = OpenDataFile();
        const std::unique_ptr<Recordset> rows = db->OpenRecordset(kQuery, dbOpenForwardOnly);
        rows->MoveFirst();
        QString text;
        while (!rows->Eof()) {
            appendLine(*rows, text);
            if (text.size() >= kPieceSize) {
                write(file, text);
                text.clear();
            }
            rows->MoveNext();
        }
        write(file, text);
        // The last piece may still sit in the file's buffer: a full disk shows only when it is
        // written out, and the earlier file must not be replaced then.
        putInPlace(file, target);
    } catch (const RuntimeError& error) {
        file.close();
        QFile::remove(file.fileName());
        SetMousePointer(owner, vbDefault);
        MsgBox(kCanceled + QLatin1Char(' ') + QString::number(error.number) + QStringLiteral(": ") +
                   error.description,
               vbOKOnly + vbCritical, App::Title());
        return;
    }
    SetMousePointer(owner, vbDefault);
    MsgBox(QStringLiteral("The following export file is created: ") + QStringLiteral("\r\n\r\n") +
               QStringLiteral("File name: ") + path,
           vbOKOnly + vbInformation, App::Title());
}
