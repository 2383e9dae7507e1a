// The preview's Export button: a file and a format chosen in the Save dialog, and the
// previewed report exported to it by the engine.
#include "printing/frmPrint.h"

#include "platform/app/app.h"
#include "platform/app/runtime_error.h"
#include "platform/reports/report.h"
#include "platform/reports/report_window.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/pointer.h"
#include "printing/export_target.h"
#include "shell/cdialog.h"

#include <QPointer>
#include <QScopeGuard>

namespace {

const QString kCanceled = QStringLiteral("The Export operation is canceled.");

} // namespace

void frmPrint::repWindow_ExportButtonClicked(bool& useDefault) {
    // The dialog and the boxes belong to the preview, which stays in front when they close: owned
    // by this window, they would leave the preview behind it, out of the user's sight.
    const QPointer<QWidget> preview = repWindow ? static_cast<QWidget*>(repWindow) : this;
    const auto keepInFront = qScopeGuard([preview] {
        if (!preview)
            return;
        preview->raise();
        preview->activateWindow();
    });
    try {
        useDefault = false;
        SetMousePointer(this, vbDefault);
        const auto dialog = std::make_unique<CDialog>();
        dialog->setlHwnd(preview);
        dialog->DialogTitle = QStringLiteral("Save Exported File As");
        dialog->setFilter(ExportFilter());
        dialog->FilterIndex = 1;
        dialog->InitDir = App::Path();
        dialog->setFileMustExist(0);
        dialog->Cancelled = true;
        dialog->ShowSave();
        if (dialog->Cancelled) {
            SetMousePointer(this, vbDefault);
            MsgBox(kCanceled, vbOKOnly + vbCritical, App::Title(), preview);
            return;
        }
        if (!crystalReport)
            throw RuntimeError(reportErrorCancelled, kCanceled);
        ReportExportOptions& options = crystalReport->ExportOptions();
        const ExportTarget target = ExportTargetFor(dialog->Filename, dialog->FilterIndex);
        if (target.format != 0)
            options.SetFormatType(target.format);
        dialog->Filename = target.fileName;
        // Writing over the program's own files would destroy them.
        if (IsProgramFile(dialog->Filename))
            throw RuntimeError(reportErrorCancelled, kCanceled);
        options.SetFieldSeparator(QStringLiteral(","));
        options.SetTextDelimiter(QStringLiteral("'"));
        options.SetDiskFileName(dialog->Filename);
        options.SetKeepDateFormat(true);
        options.SetKeepNumberFormat(true);
        options.SetDestinationType(reportDestinationDisk);
        crystalReport->Export(false);
        mMessage = QStringLiteral("The following export file is created: ") +
                   QStringLiteral("\r\n\r\n") + QStringLiteral("File name: ") + dialog->Filename +
                   QStringLiteral("\r\n\r\n") + QStringLiteral("File Type: ") + target.typeText;
        MsgBox(mMessage, vbOKOnly + vbInformation, App::Title(), preview);
    } catch (const RuntimeError& error) {
        MsgBox(error.number == reportErrorCancelled
                   ? kCanceled
                   : QString::number(error.number) + QStringLiteral(": ") + error.description,
               vbOKOnly + vbCritical, App::Title(), preview);
    } catch (...) {
    }
}
