// The print run: the rows of the chosen kind, marked where the user chose entries, handed to
// the report engine with the first label's place, and the engine's preview; and the closing
// of the window, which lets go of all of it and clears the marks the runs set.
#include "printing/frmPrint.h"

#include "platform/app/app.h"
#include "platform/app/runtime_error.h"
#include "platform/engine/dbengine.h"
#include "platform/reports/report.h"
#include "platform/reports/report_window.h"
#include "platform/ui/events.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/pointer.h"
#include "printing/label_margins.h"
#include "printing/print_kinds.h"
#include "printing/print_statements.h"
#include "printing/printed_values.h"
#include "printing/record_list.h"
#include "record_store/database_access.h"

#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

const QString kUserError = QStringLiteral("User Error.");
const QString kPrintingError = QStringLiteral("Printing Error!");

// Runs work and discards any exception of any type. It is used where a close or release failure
// must not stop the steps that follow.
template <typename Step> void quietly(const Step& work) {
    try {
        work();
    } catch (...) {
    }
}

// A failing step shows its error and the run goes on with the next one.
template <typename Step> void reported(const Step& work) {
    try {
        work();
    } catch (const RuntimeError& error) {
        MsgBox(QString::number(error.number) + QStringLiteral(": ") + error.description,
               vbOKOnly + vbCritical, App::Title());
    }
}

// Joins the kind's template file name to the application folder. An unknown kind yields just the
// folder path with an empty name.
QString templatePath(int kind) {
    return QDir(App::Path()).filePath(PrintTemplateName(kind));
}

} // namespace

// Clears the record marks held in mMarkedRows. The ok flag is filled in by the call but not read
// here.
void frmPrint::clearMarks() {
    bool ok = false;
    ClearRecordMarks(mMarkedRows, ok);
}

// Undoes everything a run left open. The recordset is closed before the database it came from, and
// each close is swallowed so the later steps still run.
void frmPrint::releaseRun() {
    quietly([&] {
        if (mRecordset)
            mRecordset->Close();
    });
    mRecordset.reset();
    quietly([&] {
        if (mDatabase)
            mDatabase->Close();
    });
    mDatabase.reset();
    // The preview window goes before the report it shows.
    mPreviewView.reset();
    // These raw pointers were taken from crystalReport's own objects, so they are nulled before
    // the report is reset. The engine that opened the report is released last.
    repWindow = nullptr;
    mFormulaField = nullptr;
    mFormulaFields = nullptr;
    mReportTable = nullptr;
    mReportTables = nullptr;
    mReportDatabase = nullptr;
    crystalReport.reset();
    mReportEngine.reset();
    mReportPath.clear();
}

// Builds and previews one print run in this order: release the previous run and its marks, pick
// margins and a statement by kind, open the template, query the data, give the recordset to the
// report, then open the preview. Each early exit resets the pointer itself. Other errors reach the
// catch at the end: a RuntimeError is shown, anything else is dropped silently.
void frmPrint::cmdPrint_Click() {
    try {
        SetMousePointer(this, vbHourglass);
        releaseRun();
        clearMarks();

        const int kind = printKind();
        SqlPiece statement;
        if (IsReportKind(kind)) {
            mReportPath = templatePath(kind);
            // Report kinds ignore the row and column boxes, and both margin functions give them
            // the default 360 twips.
            mTopMargin = LabelTopMargin(kind, 0);
            mLeftMargin = LabelLeftMargin(kind, 0);
            statement = ReportStatement(kind, gCurrentNode);
        } else if (IsLabelKind(kind)) {
            mReportPath = templatePath(kind);
            // If a box is not a number or overflows, the error is shown and that margin keeps
            // whatever value it held before. The run then continues.
            reported(
                [&] { mTopMargin = LabelTopMargin(kind, LabelPositionValue(txtRow->text())); });
            reported([&] {
                mLeftMargin = LabelLeftMargin(kind, LabelPositionValue(txtColumn->text()));
            });
            if (optAll->isChecked()) {
                statement = LabelStatement(kind, gCurrentNode);
            } else {
                const QList<QTreeWidgetItem*> chosen = ListView1->selectedItems();
                // With nothing selected the run ends before any marks are set, since the marks
                // were already cleared above.
                if (chosen.isEmpty()) {
                    SetMousePointer(this, vbDefault);
                    MsgBox(kind == kHangingFolderLabels
                               ? QStringLiteral("Please select record to print.")
                               : QStringLiteral("Please select at least one record to print."),
                           vbOKOnly + vbCritical, kUserError);
                    return;
                }
                int marked = 0;
                // Walks the top-level rows in list order and marks each selected row's records
                // into mMarkedRows, using the values FillRecordList stored. marked counts selected
                // rows, not records.
                for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
                    const QTreeWidgetItem* row = ListView1->topLevelItem(i);
                    if (!row->isSelected())
                        continue;
                    bool ok = false;
                    MarkRows(RecordListEntryRows(row->data(0, kRecordListRowRole).toMap(), kind),
                             mMarkedRows, ok);
                    ++marked;
                }
                // The statement is built from the marked set before the single-label check. If
                // that check rejects the run, the marks are cleared again.
                statement = MarkedLabelStatement(kind, mMarkedRows.taken);
                if (optSingleLabel->isChecked() && marked > 1) {
                    SetMousePointer(this, vbDefault);
                    MsgBox(QStringLiteral("Please select a single record to print."),
                           vbOKOnly + vbCritical, kUserError);
                    clearMarks();
                    return;
                }
            }
        }
        mSQL = statement.text;

        // A template that cannot be opened or read ends the run with one message naming it.
        try {
            // The table is reached through the report's database and its tables collection, which
            // counts from 1. Table 1 is the one that later receives the recordset.
            mReportEngine = std::make_unique<ReportApplication>();
            crystalReport = mReportEngine->OpenReport(mReportPath);
            mReportDatabase = &crystalReport->Database();
            mReportTables = &mReportDatabase->Tables();
            mReportTable = &mReportTables->Item(1);
        } catch (const RuntimeError& error) {
            SetMousePointer(this, vbDefault);
            MsgBox(QString::number(error.number) + QStringLiteral(": ") + error.description,
                   vbOKOnly + vbCritical, App::Title());
            return;
        }
        crystalReport->SetValueFormatter(&PrintedValue);

        // Only these two report kinds set formula fields, numbered 1 to Count. ReportOwner gets an
        // empty quoted string, and SelectedRecords gets gSelectedRecordsText in single quotes, so
        // ABC becomes 'ABC'.
        if (kind == kFileCabinetReport || kind == kDocumentReport) {
            reported([&] {
                mFormulaFields = &crystalReport->FormulaFields();
                for (int i = 1; i <= mFormulaFields->Count(); ++i) {
                    mFormulaField = &mFormulaFields->Item(i);
                    if (mFormulaField->Name() == QLatin1String("ReportOwner"))
                        mFormulaField->SetText(QStringLiteral("''"));
                    else if (mFormulaField->Name() == QLatin1String("SelectedRecords"))
                        mFormulaField->SetText(QLatin1Char('\'') + gSelectedRecordsText +
                                               QLatin1Char('\''));
                }
            });
        }

        // The database and snapshot stay open after this method returns because the report table
        // is given the recordset. releaseRun closes them at the next run or on cancel.
        try {
            mDatabase =
                DBEngine().Workspaces(0).OpenDatabase(DataFilePath(), false, false, mConnect);
            mRecordset = mDatabase->OpenRecordset(mSQL, dbOpenSnapshot, statement.params);
        } catch (const RuntimeError& error) {
            SetMousePointer(this, vbDefault);
            MsgBox(ReaderFailureLines(error.description), vbOKOnly + vbCritical, kPrintingError);
            // Only what was actually opened is closed. The pointers are then reset so releaseRun
            // finds nothing left over.
            mRecordset.reset();
            quietly([&] {
                if (mDatabase)
                    mDatabase->Close();
            });
            mDatabase.reset();
            return;
        }
        // An empty result ends the run with a notice. The recordset and database stay open until
        // the next release.
        if (mRecordset->RecordCount() == 0) {
            MsgBox(QStringLiteral("No records found to print."), vbOKOnly + vbInformation,
                   QStringLiteral("Printing..."));
            SetMousePointer(this, vbDefault);
            return;
        }

        // Each setting is applied on its own, so if one fails it is reported and the rest still go
        // through.
        reported([&] { mReportTable->SetPrivateData(reportDataRecordset, *mRecordset); });
        reported([&] {
            mReportTable->SetLogOnInfo(QString(), DataFilePath(), WorkgroupUserName(),
                                       WorkgroupPassword());
        });
        reported([&] { crystalReport->SetMargin(QStringLiteral("TopMargin"), mTopMargin); });
        reported([&] { crystalReport->SetMargin(QStringLiteral("LeftMargin"), mLeftMargin); });
        reported([&] {
            for (const auto& [name, on] : {std::pair{"HasSearchButton", false},
                                           {"HasRefreshButton", false},
                                           {"HasCancelButton", true},
                                           {"HasCloseButton", true},
                                           {"HasNavigationControls", true},
                                           {"HasProgressControls", true},
                                           {"HasExportButton", true}})
                crystalReport->SetPrintWindowOption(QLatin1String(name), on);
            crystalReport->SetEventOption(QStringLiteral("PrintWindowButtonEventEnabled"), true);
            crystalReport->SetPrintWindowOption(QStringLiteral("HasPrintSetupButton"), true);
            crystalReport->SetPrintWindowOption(QStringLiteral("HasPrintButton"), true);
        });

        mMessage = QStringLiteral("- To Print the records, from the Print Preview Window click "
                                  "the Printer Icon.") +
                   QStringLiteral("\r\n\r\n") +
                   QStringLiteral("- For Printer Setup, from the Print Preview Window click the "
                                  "Printer Setup Icon.") +
                   QStringLiteral("\r\n\r\n") +
                   QStringLiteral("- To Export your data, from the Print Preview by click the "
                                  "Envelop Icon.") +
                   QStringLiteral("\r\n\r\n") +
                   QStringLiteral("When you are ready to print, make sure the printer is ready "
                                  "and loaded with the proper labels or paper.");
        SetMousePointer(this, vbDefault);
        // The instructions are shown with the normal pointer while the message waits, and the
        // hourglass comes back for the preview.
        MsgBox(mMessage, vbOKOnly + vbInformation, App::Title());
        SetMousePointer(this, vbHourglass);

        mPreviewView = crystalReport->Preview(App::Title() + QStringLiteral(" - Print Preview"));
        // Either a nonzero error code or a missing view counts as failure. A non-negative code
        // gets an extra space, so 5 reads "error:  5" and -1 reads "error: -1", followed by the
        // report's error text.
        if (crystalReport->LastErrorCode() != 0 || !mPreviewView) {
            SetMousePointer(this, vbDefault);
            const int code = crystalReport->LastErrorCode();
            mMessage = QStringLiteral("Unexpected report error: ") +
                       (code >= 0 ? QStringLiteral(" ") : QString()) + QString::number(code) +
                       QLatin1Char(' ') + crystalReport->LastErrorString();
            MsgBox(mMessage, vbOKOnly + vbCritical, kPrintingError);
            crystalReport->Cancel();
            return;
        }
        // The window comes from mPreviewView, which releaseRun drops before the report. Its events
        // are enabled so the export button can reach repWindow_ExportButtonClicked.
        repWindow = mPreviewView->Window();
        repWindow->SetEventsEnabled(true);
        connect(repWindow, &ReportWindow::ExportButtonClicked, this,
                &frmPrint::repWindow_ExportButtonClicked);
        DoEvents();
    } catch (const RuntimeError& error) {
        MsgBox(QString::number(error.number) + QStringLiteral(": ") + error.description,
               vbOKOnly + vbCritical, App::Title());
    } catch (...) {
    }
    SetMousePointer(this, vbDefault);
}

void frmPrint::cmdCancel_Click() {
    SetMousePointer(this, vbHourglass);
    // Errors from releasing the run and clearing marks are ignored, so cancelling always gets as
    // far as closing the dialog.
    quietly([&] { releaseRun(); });
    quietly([&] { clearMarks(); });
    mUnloading = true;
    done(QDialog::Rejected);
    SetMousePointer(this, vbDefault);
}
