// Times a Document Index Report of the 5,000-document folder of the large catalogue: the
// hand-over of its rows, the layout of all its pages and its PDF, and prints the peak resident
// size of the process.
#include "bench/catalogue.h"
#include "bench/process_memory.h"
#include "platform/engine/dbengine.h"
#include "platform/reports/report.h"
#include "platform/reports/report_layout.h"
#include "platform/reports/report_painter.h"
#include "record_store/database_access.h"
#include "record_store/encoding.h"
#include "support/program_folder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

namespace {

// Each timed step runs this many times and only the smallest time is kept, so one slow run does
// not set the figure.
constexpr int kRuns = 3;

// The print run's statement for a Document Index Report of a file folder.
const QString kDocumentIndex = QStringLiteral(
    " Select [Folder_Owner], File_Cabinet, Hanging_Folder, File_Folder, Document, [Comments]  "
    "from records where [Folder_Owner] = ? and [File_Cabinet] = ? and [Hanging_Folder] = ? and "
    "[File_Folder] = ? and [File_Cabinet] IS NOT NULL and [Hanging_Folder] IS NOT NULL and "
    "[File_Folder] IS NOT NULL and [Document] IS NOT NULL Order by Document");

// nsecsElapsed is in nanoseconds, so dividing by 1e6 gives milliseconds with a fraction: 1,234,567
// ns becomes 1.234567 ms, which is printed to one decimal.
double milliseconds(const QElapsedTimer& timer) {
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char* argv[]) {
    // The offscreen platform is set only when the caller has not chosen a platform, so the
    // benchmark needs no display but a chosen platform still applies.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTextStream out(stdout);

    ProgramFolder folder;
    // The count covers every row written, folder rows included, and is only printed.
    const int rows = WriteLargeCatalogue(folder.dataFile());
    QTemporaryDir output;

    std::unique_ptr<Database> database =
        DBEngine().OpenDatabase(folder.dataFile(), false, false, ConnectText());
    // The four names of kLargeFolder fill the statement's four placeholders in order. Each is
    // encoded the way the catalogue writer stored it, so that it can match the stored value.
    QVariantList location;
    for (const QString& name : kLargeFolder)
        location << EncodeSpecialChars(name);
    std::unique_ptr<Recordset> recordset =
        database->OpenRecordset(kDocumentIndex, dbOpenSnapshot, location);

    std::unique_ptr<Report> report = ReportApplication().OpenReport(
        QStringLiteral(TESSALEAF_REPORT_SOURCE "/DocumentIdxRpt.rpt"));
    // The record set yields the stored, encoded values, and this formatter decodes each one before
    // the report shows it.
    const auto decoded = [](const QString&, const QVariant& value) {
        return DecodeSpecialChars(value);
    };
    report->SetValueFormatter(decoded);
    QElapsedTimer timer;
    timer.start();
    // The timer covers only this call, which hands the record set to the report; opening the
    // record set above is outside the measure.
    report->Database().Tables().Item(1).SetPrivateData(3, *recordset);
    const double handOver = milliseconds(timer);

    // A value of -1 means no run has finished yet, so the first run's time is taken as it is and
    // later runs keep the minimum.
    double layout = -1;
    double pdf = -1;
    int pages = 0;
    const QString pdfFile = output.filePath(QStringLiteral("index.pdf"));
    for (int run = 0; run < kRuns; ++run) {
        // The report keeps its pages until something they depend on changes: setting the
        // formatter again makes each run lay them out anew.
        report->SetValueFormatter(decoded);
        timer.restart();
        // The layout happens in this call, so the time taken here is the layout time. The returned
        // pages are then counted and printed within the same run.
        const ReportPages& laidOut = report->Pages();
        const double layoutTime = milliseconds(timer);
        pages = static_cast<int>(laidOut.pages.size());

        timer.restart();
        // The printer is built inside the timed span, so its setup counts toward the PDF time;
        // every run writes to the same path.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFile);
        // A failed print ends the benchmark with status 1 before any figure is printed.
        if (!PrintReport(laidOut, printer)) {
            out << "bench_report: the PDF could not be written\n";
            return 1;
        }
        const double pdfTime = milliseconds(timer);
        // With layout times of 420, 380 and 395 ms across the runs, layout ends as 380.
        layout = layout < 0 ? layoutTime : std::min(layout, layoutTime);
        pdf = pdf < 0 ? pdfTime : std::min(pdf, pdfTime);
    }

    out << "bench_report: " << rows << " rows in the catalogue; Document Index Report of "
        << recordset->RecordCount() << " documents, " << pages << " pages; best of " << kRuns
        << " runs\n";
    out << "  hand-over of the record set: " << QString::number(handOver, 'f', 1) << " ms\n";
    out << "  layout of all pages:         " << QString::number(layout, 'f', 1)
        << " ms (target: under 500 ms)\n";
    out << "  PDF of all pages:            " << QString::number(pdf, 'f', 1)
        << " ms (target: under 3000 ms), " << QFileInfo(pdfFile).size() / 1024 << " KiB\n";
    // VmHWM is in kB, so dividing by 1024 gives whole MiB: 153,600 kB prints 150. An unreadable
    // status gives -1, which prints 0 after the division.
    out << "  peak resident size:          " << ProcessStatusKb("VmHWM") / 1024 << " MiB\n";
    return 0;
}
