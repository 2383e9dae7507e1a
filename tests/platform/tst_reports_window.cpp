#include "platform/reports/print_dialogs.h"
#include "platform/reports/report_layout.h"
#include "platform/reports/report_window.h"
#include "platform/ui/pointer.h"
#include "support/pdf_output.h"
#include "support/scripted_messages.h"
#include "support/scripted_modal.h"
#include "tst_reports_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPrintDialog>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// A label's rectangle in twips, as points.
QRectF points(double left, double top) {
    // Twips are divided by 20 to give points. Each label is 3787.2 by 1440 twips, about 189.36 by
    // 72 points, so points(274, 720) is the box (13.7, 36, 189.36, 72).
    return QRectF(left / 20.0, top / 20.0, 3787.2 / 20.0, 1440 / 20.0);
}

QString labelName(int i) {
    // Pads to two digits, so 1 gives "Label01" and 20 gives "Label20".
    return QStringLiteral("Label%1").arg(i, 2, 10, QLatin1Char('0'));
}

// Twenty document labels on a 5160 sheet whose first free label is row 3, column 2.
std::unique_ptr<Report> documentLabels(std::unique_ptr<Recordset>& data) {
    // The label template is loaded, and its first table gets twenty rows that differ only in the
    // document's name.
    auto report = openTemplate(QStringLiteral("lbl5160.rpt"));
    QList<QVariantList> rows;
    for (int i = 1; i <= 20; ++i)
        rows << QVariantList{labelName(i), QStringLiteral("Insurance"), QStringLiteral("Home"),
                             QStringLiteral("Office")};
    data = snapshot(kDocumentLabelColumns, rows);
    report->Database().Tables().Item(1).SetPrivateData(3, *data);
    // Labels sit at 274 + column × 3960 and 720 + row × 1440 twips. A top margin of 5040 is row 3
    // (720 + 3 × 1440), and a left margin of 8194 is column 2 (274 + 2 × 3960), so the first label
    // prints in cell 3 × 3 + 2 = 11 of the sheet.
    report->SetMargin(QStringLiteral("TopMargin"), 5040.0);
    report->SetMargin(QStringLiteral("LeftMargin"), 8194);
    return report;
}

// The template of that name with three rows of the index reports' columns, the documents
// Label01 to Label03.
std::unique_ptr<Report> threeRows(const QString& name, std::unique_ptr<Recordset>& data) {
    // All three rows share the owner, cabinet and folder values, so only the Document column tells
    // them apart.
    auto report = openTemplate(name);
    QList<QVariantList> rows;
    for (int i = 1; i <= 3; ++i)
        rows << QVariantList{QStringLiteral("Smith"),
                             QStringLiteral("Taxes"),
                             QStringLiteral("2024"),
                             QStringLiteral("Receipts"),
                             labelName(i),
                             QStringLiteral("Paid")};
    data = snapshot(kReportColumns, rows);
    report->Database().Tables().Item(1).SetPrivateData(3, *data);
    return report;
}

// Document labels enough for a dozen sheets, so that the page numbers reach two digits.
std::unique_ptr<Report> manyDocumentLabels(std::unique_ptr<Recordset>& data) {
    auto report = openTemplate(QStringLiteral("lbl5160.rpt"));
    QList<QVariantList> rows;
    // The tests expect 30 labels a sheet, so 360 rows make 12 sheets. The names here are unpadded,
    // from "Label1" to "Label360".
    for (int i = 1; i <= 12 * 30; ++i)
        rows << QVariantList{QStringLiteral("Label%1").arg(i), QStringLiteral("Insurance"),
                             QStringLiteral("Home"), QStringLiteral("Office")};
    data = snapshot(kDocumentLabelColumns, rows);
    report->Database().Tables().Item(1).SetPrivateData(3, *data);
    return report;
}

// The template of that name with rows Row001 onwards in the columns of its SELECT: the
// document's name in each row, the same names of its folders.
std::unique_ptr<Report> numberedRows(const QString& name, int count,
                                     std::unique_ptr<Recordset>& data) {
    auto report = openTemplate(name);
    // The template's kind decides which column layout the rows take: the four label columns or the
    // six index-report columns.
    const bool labels = report->Template().kind == ReportTemplate::Kind::Labels;
    QList<QVariantList> rows;
    for (int i = 1; i <= count; ++i) {
        // Pads to three digits, so 7 gives "Row007". Every row is distinct, which lets a test tell
        // from the first name on a page where that page starts.
        const QString document = QStringLiteral("Row%1").arg(i, 3, 10, QLatin1Char('0'));
        rows << (labels ? QVariantList{document, QStringLiteral("Insurance"),
                                       QStringLiteral("Home"), QStringLiteral("Office")}
                        : QVariantList{QStringLiteral("Smith"), QStringLiteral("Taxes"),
                                       QStringLiteral("2024"), QStringLiteral("Receipts"), document,
                                       QStringLiteral("Paid")});
    }
    data = snapshot(labels ? kDocumentLabelColumns : kReportColumns, rows);
    report->Database().Tables().Item(1).SetPrivateData(3, *data);
    return report;
}

// Every text of every page, joined.
QString pageText(const ReportPages& pages) {
    // The texts are joined with '|' so that containment checks look across all pages in one
    // string.
    QStringList texts;
    for (const ReportPage& page : pages.pages)
        for (const ReportText& text : page.texts)
            texts << text.text;
    return texts.join(QLatin1Char('|'));
}

} // namespace

// Each private slot is one test case. A slot whose name ends in _data supplies the rows for the
// slot of the same name without the suffix, which then runs once per row.
class TestReportsWindow : public QObject {
    Q_OBJECT

private slots:
    // The preview's Print button prints on the chosen printer; each label's text lands in
    // its own label of the sheet, and page 2 starts at the sheet's first label.
    void printsALabelSheetToPdf() {
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("labels.pdf"));
        // The scripted dialogs send the printout to the given PDF path and count how often they
        // were shown.
        PdfPrintDialogs dialogs(pdf);
        std::unique_ptr<Recordset> data;
        const auto report = documentLabels(data);
        const auto view = report->Preview(QStringLiteral("Tessaleaf 3 - QZ - Print Preview"));
        QVERIFY(view);
        QTest::mouseClick(view->Window()->cmdPrint, Qt::LeftButton);
        // Exactly one Print dialog has to appear for one click.
        QCOMPARE(dialogs.prints, 1);

        const QList<PdfWord> words = pdfWords(pdf);
        QVERIFY(!words.isEmpty());
        // Page 1: the labels from row 3, column 2 on, in reading order; page 2: from row 0.
        QList<QPair<int, QRectF>> expected{{1, points(8194, 5040)}};
        for (int cell = 12; cell < 30; ++cell)
            expected.append({1, points(274 + (cell % 3) * 3960, 720 + (cell / 3) * 1440)});
        // Page 1 is full after cell 29, so label 20 starts page 2 at cell 0.
        expected.append({2, points(274, 720)});
        for (int i = 1; i <= 20; ++i) {
            const auto word = std::find_if(words.cbegin(), words.cend(), [i](const PdfWord& w) {
                return w.text == labelName(i);
            });
            QVERIFY2(word != words.cend(), qPrintable(labelName(i)));
            QCOMPARE(word->page, expected.at(i - 1).first);
            // The word's whole box must lie inside its label's rectangle, so text that overflows
            // or shifts into a neighbouring label fails.
            QVERIFY2(expected.at(i - 1).second.contains(word->box),
                     qPrintable(QStringLiteral("%1 at %2,%3")
                                    .arg(word->text)
                                    .arg(word->box.x())
                                    .arg(word->box.y())));
        }
        // The folder name appears once on every label, so 20 labels give exactly 20 matches.
        QCOMPARE(
            std::count_if(words.cbegin(), words.cend(),
                          [](const PdfWord& w) { return w.text == QLatin1String("Insurance"); }),
            20);
    }

    // Labels keep their sheet's size whatever paper the printer had; a report takes the
    // paper chosen and is shrunk to fit it.
    void paperSizes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("paper");
        QTest::addColumn<QSizeF>("pdfSize");
        // Sizes are in points: 612 × 792 is Letter (8.5 × 11 inches at 72 points an inch) and 595
        // × 842 is A4. In these rows a label sheet stays on Letter even when A4 is chosen.
        QTest::newRow("labels on A4") << "lbl5160.rpt" << int(QPageSize::A4) << QSizeF(612, 792);
        QTest::newRow("report on A4")
            << "DocumentIdxRpt.rpt" << int(QPageSize::A4) << QSizeF(595, 842);
        // Without a choice the printer starts on the page the preview shows, whatever paper
        // the system's default printer would take.
        QTest::newRow("report, no paper chosen") << "DocumentIdxRpt.rpt" << -1 << QSizeF(612, 792);
        QTest::newRow("labels, no paper chosen") << "lbl5160.rpt" << -1 << QSizeF(612, 792);
        QTest::newRow("report on Letter")
            << "DocumentIdxRpt.rpt" << int(QPageSize::Letter) << QSizeF(612, 792);
    }

    void paperSizes() {
        QFETCH(QString, name);
        QFETCH(int, paper);
        QFETCH(QSizeF, pdfSize);
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("printed.pdf"));
        PdfPrintDialogs dialogs(pdf);
        if (paper >= 0)
            dialogs.paper = QPageSize(QPageSize::PageSizeId(paper));
        std::unique_ptr<Recordset> data;
        auto report = threeRows(name, data);
        const auto view = report->Preview(QStringLiteral("Preview"));
        QTest::mouseClick(view->Window()->cmdPrint, Qt::LeftButton);
        const QSizeF size = pdfPageSize(pdf);
        // One point of tolerance allows for rounding in the PDF's page box.
        QVERIFY2(std::abs(size.width() - pdfSize.width()) < 1 &&
                     std::abs(size.height() - pdfSize.height()) < 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
        // Every word has to end at least 9 points inside the right and bottom edges, so shrinking
        // the report to fit never cuts text off.
        for (const PdfWord& word : pdfWords(pdf))
            QVERIFY2(word.box.right() <= size.width() - 9 && word.box.bottom() <= size.height() - 9,
                     qPrintable(word.text));
    }

    // A report shrunk to fit a smaller paper lies in the middle of it: on A4 the Letter page
    // fills the width and keeps equal room above and below.
    void reportShrunkToSmallerPaperIsCentred() {
        QTemporaryDir folder;
        // The same report is printed twice, first on Letter and then on A4, and the words of the
        // two printouts are compared one for one.
        QList<PdfWord> printed[2];
        const QPageSize::PageSizeId papers[2] = {QPageSize::Letter, QPageSize::A4};
        for (int i = 0; i < 2; ++i) {
            const QString pdf = folder.filePath(QStringLiteral("printed%1.pdf").arg(i));
            PdfPrintDialogs dialogs(pdf);
            dialogs.paper = QPageSize(papers[i]);
            std::unique_ptr<Recordset> data;
            auto report = threeRows(QStringLiteral("DocumentIdxRpt.rpt"), data);
            const auto view = report->Preview(QStringLiteral("Preview"));
            QTest::mouseClick(view->Window()->cmdPrint, Qt::LeftButton);
            printed[i] = pdfWords(pdf);
        }
        const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
        // The A4 width of about 595.28 divided by Letter's 612 gives a scale of about 0.9727, so
        // the page fills A4's width exactly.
        const double scale = a4.width() / 612.0;
        // The scaled height is 792 × 0.9727 ≈ 770.4. A4's 841.9 leaves about 71.5 spare, so each
        // word should sit about 35.8 points lower than scaling alone would put it. There is no
        // horizontal offset.
        const QPointF offset(0, (a4.height() - 792.0 * scale) / 2);
        QVERIFY(!printed[0].isEmpty());
        // The comparison by index assumes both printouts give their words in the same order.
        QCOMPARE(printed[1].size(), printed[0].size());
        for (int w = 0; w < printed[0].size(); ++w) {
            const QPointF expected = printed[0].at(w).box.topLeft() * scale + offset;
            const QPointF actual = printed[1].at(w).box.topLeft();
            QVERIFY2(std::abs(actual.x() - expected.x()) < 1.5 &&
                         std::abs(actual.y() - expected.y()) < 1.5,
                     qPrintable(QStringLiteral("%1 at %2,%3, expected %4,%5")
                                    .arg(printed[1].at(w).text)
                                    .arg(actual.x())
                                    .arg(actual.y())
                                    .arg(expected.x())
                                    .arg(expected.y())));
        }
    }

    // The pages are laid out once and kept until the report changes: its data, a margin, a
    // formula field or the way values are shown.
    void pagesAreKeptUntilTheReportChanges() {
        std::unique_ptr<Recordset> data;
        auto report = threeRows(QStringLiteral("DocumentIdxRpt.rpt"), data);
        const auto view = report->Preview(QStringLiteral("Preview"));
        const ReportPages& shown = report->Pages();
        // Two further calls return the same object, so the layout is cached and not rebuilt on
        // each call.
        QCOMPARE(&report->Pages(), &shown);
        QCOMPARE(&report->Pages(), &shown);
        QVERIFY(pageText(shown).contains(QStringLiteral("Label01")));

        report->SetMargin(QStringLiteral("TopMargin"), 720.0);
        const ReportPages& moved = report->Pages();
        // Changing the margin has to produce a fresh layout: the first text's top is expected to
        // move down by 360 in the layout's units.
        QCOMPARE(moved.pages.at(0).texts.at(0).rect.top(),
                 shown.pages.at(0).texts.at(0).rect.top() + 360.0);
        // The rebuilt layout is cached in its turn.
        QCOMPARE(&report->Pages(), &moved);

        const auto other =
            snapshot(kReportColumns, {{QStringLiteral("Smith"), QStringLiteral("Taxes"),
                                       QStringLiteral("2024"), QStringLiteral("Receipts"),
                                       QStringLiteral("Refund"), QStringLiteral("Paid")}});
        // The new data is a single row, with Refund as its document, and it replaces the three
        // rows.
        report->Database().Tables().Item(1).SetPrivateData(3, *other);
        QVERIFY(pageText(report->Pages()).contains(QStringLiteral("Refund")));
        // None of the old rows may survive, so the layout must be rebuilt from the new data, not
        // merged with the old.
        QVERIFY(!pageText(report->Pages()).contains(QStringLiteral("Label01")));

        // The formatter ignores its first argument and upper-cases every value. That change alone
        // has to trigger a new layout.
        report->SetValueFormatter(
            [](const QString&, const QVariant& value) { return value.toString().toUpper(); });
        QVERIFY(pageText(report->Pages()).contains(QStringLiteral("REFUND")));

        FormulaField* selection = nullptr;
        // Formula fields are numbered from 1 up to Count. The one named SelectedRecords is looked
        // up by name.
        for (int i = 1; i <= report->FormulaFields().Count(); ++i)
            if (report->FormulaFields().Item(i).Name() == QLatin1String("SelectedRecords"))
                selection = &report->FormulaFields().Item(i);
        QVERIFY(selection);
        // The text is a quoted literal, so its value, Paid in 2024, is expected to appear on the
        // pages.
        selection->SetText(QStringLiteral("'Paid in 2024'"));
        QVERIFY(pageText(report->Pages()).contains(QStringLiteral("Paid in 2024")));

        // The preview keeps showing the pages it opened with.
        QCOMPARE(view->Window()->PageCount(), shown.pages.size());
    }

    void cancelledPrintDialogPrintsNothing() {
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("labels.pdf"));
        PdfPrintDialogs dialogs(pdf);
        // The dialog is set to be cancelled, so it is still shown once but nothing is written.
        dialogs.cancel = true;
        std::unique_ptr<Recordset> data;
        const auto report = documentLabels(data);
        const auto view = report->Preview(QStringLiteral("Preview"));
        QTest::mouseClick(view->Window()->cmdPrint, Qt::LeftButton);
        QCOMPARE(dialogs.prints, 1);
        // A cancelled dialog must not even create the PDF file.
        QVERIFY(!QFile::exists(pdf));
        QTest::mouseClick(view->Window()->cmdPrintSetup, Qt::LeftButton);
        QCOMPARE(dialogs.pageSetups, 1);
        // Print Setup has to work on the window's own printer object, checked by its address, so
        // that the settings chosen there are the ones Print later uses.
        QCOMPARE(dialogs.lastPrinter, &view->Window()->Printer());
    }

    // The Print dialog offers the pages the report has, and no others.
    void thePrintDialogOffersTheReportsPages() {
        std::unique_ptr<Recordset> data;
        // 150 labels at 30 a sheet make 5 pages.
        const auto report = numberedRows(QStringLiteral("lbl5160.rpt"), 150, data);
        const auto view = report->Preview(QStringLiteral("Preview"));
        QCOMPARE(view->Window()->PageCount(), 5);
        ScriptedModal modal;
        QPair<int, int> offered;
        modal.script = [&offered](QDialog& dialog) {
            auto* print = qobject_cast<QPrintDialog*>(&dialog);
            QVERIFY(print);
            offered = {print->minPage(), print->maxPage()};
            // Rejecting the dialog ends the print, so only the offered range is recorded.
            dialog.reject();
        };
        QTest::mouseClick(view->Window()->cmdPrint, Qt::LeftButton);
        // The range offered runs from page 1 to the last page of the report.
        QCOMPARE(offered, qMakePair(1, 5));
    }

    // A page range prints the pages of it that the report has; a range past the last page
    // prints none, not even a blank sheet.
    void aPageRangePrintsOnlyPagesTheReportHas_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("printed"); // the first row printed on each sheet
        // 160 rows lay out 48 to a page, so there are 4 pages. A range of 5 to 9 lies wholly past
        // them and must produce a PDF with no pages.
        QTest::newRow("report pages 5 to 9 of 4")
            << "DocumentIdxRpt.rpt" << 160 << 4 << 5 << 9 << QStringList();
        // Pages 3 and 4 print, and they start at rows 2 × 48 + 1 = 97 and 3 × 48 + 1 = 145.
        QTest::newRow("report pages 3 to 9 of 4")
            << "DocumentIdxRpt.rpt" << 160 << 4 << 3 << 9 << QStringList{"Row097", "Row145"};
        QTest::newRow("label sheets 7 to 9 of 5")
            << "lbl5160.rpt" << 150 << 5 << 7 << 9 << QStringList();
        QTest::newRow("label sheets 4 to 9 of 5")
            << "lbl5160.rpt" << 150 << 5 << 4 << 9 << QStringList{"Row091", "Row121"};
    }

    void aPageRangePrintsOnlyPagesTheReportHas() {
        QFETCH(QString, name);
        QFETCH(int, rows);
        QFETCH(int, pages);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, printed);
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("range.pdf"));
        PdfPrintDialogs dialogs(pdf);
        dialogs.fromPage = from;
        dialogs.toPage = to;
        std::unique_ptr<Recordset> data;
        const auto report = numberedRows(name, rows, data);
        const auto view = report->Preview(QStringLiteral("Preview"));
        QCOMPARE(view->Window()->PageCount(), pages);
        ScriptedMessages boxes;
        QTest::mouseClick(view->Window()->cmdPrint, Qt::LeftButton);
        QCOMPARE(dialogs.prints, 1);
        QCOMPARE(dialogs.offeredPages, pages);
        // A range partly or wholly past the last page gives no message box.
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(pdfPageCount(pdf), printed.size());
        QStringList firsts;
        // The first "Row" word seen on each page is kept. This relies on the words coming page by
        // page, with every printed page holding a row.
        for (const PdfWord& word : pdfWords(pdf))
            if (word.text.startsWith(QLatin1String("Row")) && firsts.size() < word.page)
                firsts << word.text;
        QCOMPARE(firsts, printed);
    }

    void aPrinterThatCannotStartIsReported() {
        QTemporaryDir folder;
        // The folder in this path does not exist, so the printer cannot begin writing the file.
        PdfPrintDialogs dialogs(folder.filePath(QStringLiteral("no such folder/labels.pdf")));
        std::unique_ptr<Recordset> data;
        const auto report = documentLabels(data);
        const auto view = report->Preview(QStringLiteral("Tessaleaf 3 - QZ - Print Preview"));
        ScriptedMessages boxes;
        QTest::mouseClick(view->Window()->cmdPrint, Qt::LeftButton);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(
            boxes.at(0).prompt,
            QStringLiteral("The report could not be printed: the printer could not be started."));
        // The failure is shown as a critical box, titled with the preview's caption.
        QCOMPARE(boxes.at(0).icon(), int(vbCritical));
        QCOMPARE(boxes.at(0).title, QStringLiteral("Tessaleaf 3 - QZ - Print Preview"));
        // After the failure the mouse pointer is back to the default, not left busy.
        QCOMPARE(MousePointerOf(view->Window()), int(vbDefault));
    }

    void navigationAndZoom() {
        std::unique_ptr<Recordset> data;
        const auto report = documentLabels(data);
        const auto view = report->Preview(QStringLiteral("Tessaleaf 3 - QZ - Print Preview"));
        ReportWindow* window = view->Window();
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Tessaleaf 3 - QZ - Print Preview"));
        // The document labels fill page 1 with 19 labels and put the 20th on page 2, so there are
        // two pages.
        QCOMPARE(window->lblPage->text(), QStringLiteral("Page 1 of 2"));
        // Previous Page is disabled on the first page, and Next Page on the last.
        QVERIFY(!window->cmdPreviousPage->isEnabled());
        QTest::mouseClick(window->cmdNextPage, Qt::LeftButton);
        QCOMPARE(window->CurrentPage(), 2);
        QCOMPARE(window->lblPage->text(), QStringLiteral("Page 2 of 2"));
        QVERIFY(!window->cmdNextPage->isEnabled());
        QTest::mouseClick(window->cmdFirstPage, Qt::LeftButton);
        QCOMPARE(window->CurrentPage(), 1);
        QTest::mouseClick(window->cmdLastPage, Qt::LeftButton);
        QCOMPARE(window->CurrentPage(), 2);

        window->activateWindow();
        // Key clicks only reach an active window, so the test waits for activation.
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_PageUp);
        QCOMPARE(window->CurrentPage(), 1);
        QTest::keyClick(window, Qt::Key_PageDown);
        QCOMPARE(window->CurrentPage(), 2);
        // Ctrl+Home jumps to the first page.
        QTest::keyClick(window, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(window->CurrentPage(), 1);

        // The page is drawn in the widget held by the scroll area named scrPage.
        QWidget* page = window->findChild<QScrollArea*>(QStringLiteral("scrPage"))->widget();
        window->cmbZoom->setCurrentText(QStringLiteral("100%"));
        const QSize full = page->size();
        window->cmbZoom->setCurrentText(QStringLiteral("50%"));
        // At 50% the width halves, rounded. For example, 817 becomes qRound(408.5) = 409.
        QCOMPARE(page->width(), qRound(full.width() / 2.0));
        window->cmbZoom->setCurrentText(QStringLiteral("Whole Page"));
        // Whole Page scales the page so that its full height fits in the visible viewport.
        QVERIFY(page->height() <=
                window->findChild<QScrollArea*>(QStringLiteral("scrPage"))->viewport()->height());
    }

    void buttonsFollowTheOptions() {
        std::unique_ptr<Recordset> data;
        const auto report = documentLabels(data);
        // The options are set before Preview builds the window.
        report->SetPrintWindowOption(QStringLiteral("HasPrintSetupButton"), false);
        report->SetPrintWindowOption(QStringLiteral("HasNavigationControls"), false);
        const auto view = report->Preview(QStringLiteral("Preview"));
        ReportWindow* window = view->Window();
        QVERIFY(window->cmdPrintSetup->isHidden());
        QVERIFY(window->cmdNextPage->isHidden());
        // Hiding navigation and Print Setup leaves Print, Export and Close shown.
        QVERIFY(!window->cmdPrint->isHidden());
        QVERIFY(!window->cmdExport->isHidden());
        QVERIFY(!window->cmdClose->isHidden());
    }

    // The Export button reaches the program only with the report's button event and the
    // window's events both on.
    void exportButtonRaisesItsEvent_data() {
        QTest::addColumn<bool>("eventOption");
        QTest::addColumn<bool>("windowEvents");
        QTest::addColumn<int>("raised");
        QTest::newRow("both on") << true << true << 1;
        QTest::newRow("window events off") << true << false << 0;
        QTest::newRow("event option off") << false << true << 0;
    }

    void exportButtonRaisesItsEvent() {
        QFETCH(bool, eventOption);
        QFETCH(bool, windowEvents);
        QFETCH(int, raised);
        std::unique_ptr<Recordset> data;
        const auto report = documentLabels(data);
        // The button-event option is set on the report before the preview opens. The window's own
        // events are switched after it has opened.
        report->SetEventOption(QStringLiteral("PrintWindowButtonEventEnabled"), eventOption);
        const auto view = report->Preview(QStringLiteral("Preview"));
        view->Window()->SetEventsEnabled(windowEvents);
        int count = 0;
        bool defaultOffered = false;
        // The handler gets useDefault by reference. It records the value it was offered and then
        // clears it.
        QObject::connect(view->Window(), &ReportWindow::ExportButtonClicked, view->Window(),
                         [&](bool& useDefault) {
                             ++count;
                             defaultOffered = useDefault;
                             useDefault = false;
                         });
        QTest::mouseClick(view->Window()->cmdExport, Qt::LeftButton);
        QCOMPARE(count, raised);
        // When the event is raised, useDefault arrives true. When it is not raised, the flag stays
        // false.
        QCOMPARE(defaultOffered, raised == 1);
    }

    // A preview opened from a modal window stays usable: it is a window of that one's.
    void previewOpensAboveTheModalWindow() {
        QDialog printWindow;
        printWindow.setWindowModality(Qt::ApplicationModal);
        printWindow.show();
        // The dialog is the active modal widget, which is the window Preview has to attach to.
        QCOMPARE(QApplication::activeModalWidget(), &printWindow);
        std::unique_ptr<Recordset> data;
        const auto report = documentLabels(data);
        auto view = report->Preview(QStringLiteral("Preview"));
        // The preview is a child of the modal dialog and still its own top-level window, so the
        // dialog's modality does not block it.
        QCOMPARE(view->Window()->parentWidget(), &printWindow);
        QVERIFY(view->Window()->isWindow());
        QVERIFY(view->Window()->isVisible());
        // Clicking a button in the preview still works while the dialog is open.
        QTest::mouseClick(view->Window()->cmdNextPage, Qt::LeftButton);
        QCOMPARE(view->Window()->CurrentPage(), 2);
    }

    // Turning the pages keeps every button where it was: the page text keeps its width.
    void theToolbarKeepsItsWidth() {
        std::unique_ptr<Recordset> data;
        // 360 labels give 12 pages, so the label switches between "Page 1 of 12" and "Page 12 of
        // 12".
        const auto report = manyDocumentLabels(data);
        const auto view = report->Preview(QStringLiteral("Preview"));
        ReportWindow* window = view->Window();
        // Widget positions are only meaningful once the window has been exposed.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(window->PageCount() >= 10);
        // Records the left edge of each control in window coordinates, followed by the window's
        // width.
        const auto places = [window] {
            QList<int> lefts;
            for (const QWidget* control : std::initializer_list<const QWidget*>{
                     window->cmdNextPage, window->cmdLastPage, window->cmbZoom, window->cmdPrint,
                     window->cmdClose})
                lefts << control->mapTo(window, QPoint(0, 0)).x();
            return lefts << window->width();
        };
        const QList<int> first = places();
        QTest::mouseClick(window->cmdLastPage, Qt::LeftButton);
        QCOMPARE(window->lblPage->text(), QStringLiteral("Page %1 of %1").arg(window->PageCount()));
        // Pending layout events are processed, so any resize caused by the longer text would
        // already show.
        QCoreApplication::processEvents();
        QCOMPARE(places(), first);
        // The label must be wide enough for its full text, so nothing is elided.
        QVERIFY(window->lblPage->width() >=
                window->lblPage->fontMetrics().horizontalAdvance(window->lblPage->text()));
    }

    // The preview opens centred over the window it was opened from, all of it on the screen.
    void thePreviewOpensOverItsOpener_data() {
        QTest::addColumn<bool>("centred");
        QTest::newRow("opener in the middle of the screen") << true;
        QTest::newRow("opener in a corner") << false;
    }

    void thePreviewOpensOverItsOpener() {
        QFETCH(bool, centred);
        // The available geometry leaves out areas the system reserves, such as taskbars.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QDialog printWindow;
        printWindow.setWindowModality(Qt::ApplicationModal);
        printWindow.resize(300, 200);
        // The 300 × 200 opener is placed with its centre on the screen's centre, or else at the
        // screen's top-left corner.
        printWindow.move(centred ? screen.center() - QPoint(150, 100) : screen.topLeft());
        printWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&printWindow));
        std::unique_ptr<Recordset> data;
        const auto report = documentLabels(data);
        const auto view = report->Preview(QStringLiteral("Preview"));
        ReportWindow* preview = view->Window();
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        const QRect frame = preview->frameGeometry();
        // The preview's whole frame, decorations included, has to lie on the screen.
        QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                        .arg(frame.x())
                                                        .arg(frame.y())
                                                        .arg(frame.width())
                                                        .arg(frame.height())));
        const QPoint centre = printWindow.frameGeometry().center();
        if (centred) {
            // The centres may differ by one pixel, to allow for odd sizes.
            QVERIFY(qAbs(frame.center().x() - centre.x()) <= 1);
            QVERIFY(qAbs(frame.center().y() - centre.y()) <= 1);
        } else {
            // With the opener in the corner, the test expects the preview's frame pinned to the
            // screen's top-left corner.
            QCOMPARE(frame.topLeft(), screen.topLeft());
        }
    }

    void closingAndReleasing() {
        std::unique_ptr<Recordset> data;
        const auto report = documentLabels(data);
        auto view = report->Preview(QStringLiteral("Preview"));
        QPointer<ReportWindow> window = view->Window();
        QTest::mouseClick(window->cmdClose, Qt::LeftButton);
        // Close only hides the window: the same object can be shown again.
        QVERIFY(!window->isVisible());
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Escape hides the window as Close does.
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(!window->isVisible());
        // Releasing the view destroys the window, which the guarded pointer then reports as null.
        view.reset();
        QVERIFY(window.isNull());

        // The same report can open a second preview after the first has been released.
        view = report->Preview(QStringLiteral("Preview"));
        QVERIFY(view->Window()->isVisible());
        // Cancelling the report hides its open preview.
        report->Cancel();
        QVERIFY(!view->Window()->isVisible());
    }
};

// Creates the application and runs every slot. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestReportsWindow)
#include "tst_reports_window.moc"
