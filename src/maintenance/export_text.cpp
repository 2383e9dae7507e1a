#include "maintenance/export_text.h"

#include "platform/app/app.h"
#include "platform/app/runtime_error.h"
#include "platform/desktop/whole_file.h"
#include "platform/engine/dbengine.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/pointer.h"
#include "record_store/database_access.h"
#include "record_store/document_dates.h"
#include "record_store/encoding.h"
#include "shell/cdialog.h"
#include "shell/file_helpers.h"
#include "shell/window_helpers.h"

#include <QFileInfo>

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

void showCanceled(QWidget* owner, int number, const QString& why) {
    SetMousePointer(owner, vbDefault);
    MsgBox(kCanceled + QLatin1Char(' ') + QString::number(number) + QStringLiteral(": ") + why,
           vbOKOnly + vbCritical, App::Title());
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
    try {
        // Every byte is on the disk before the file takes the chosen name, so a failure leaves
        // an earlier file as it was.
        WholeFile file(path);
        const std::unique_ptr<Database> db = OpenDataFile();
        const std::unique_ptr<Recordset> rows = db->OpenRecordset(kQuery, dbOpenForwardOnly);
        rows->MoveFirst();
        QString text;
        while (!rows->Eof()) {
            appendLine(*rows, text);
            if (text.size() >= kPieceSize) {
                file.write(text.toUtf8());
                text.clear();
            }
            rows->MoveNext();
        }
        file.write(text.toUtf8());
        file.commit();
    } catch (const WholeFile::Failure& failure) {
        showCanceled(owner,
                     failure.stage == WholeFile::Failure::Opening ? kFileAccessError : kDeviceError,
                     failure.reason);
        return;
    } catch (const RuntimeError& error) {
        showCanceled(owner, error.number, error.description);
        return;
    }
    SetMousePointer(owner, vbDefault);
    MsgBox(QStringLiteral("The following export file is created: ") + QStringLiteral("\r\n\r\n") +
               QStringLiteral("File name: ") + path,
           vbOKOnly + vbInformation, App::Title());
}
