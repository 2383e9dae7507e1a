/*
 * End-to-end tests of a print run started from the explorer: each builds a PrintFixture, picks a
 * tree node, drives the modal print window through print()'s script, opens the report preview and
 * checks its pages, margins, formulas and message boxes, or exports it through the preview's
 * Export button and reads the file written. FakeDesktop's file dialog hook answers the Save
 * dialog, ScriptedMessages collects the message boxes the tests read, and small helpers fill a
 * disk, limit file size or lock a file to make exports fail. Rows added after the fixture is built
 * reach the tree only through PopulateTree, so tests that add rows call it before print().
 */
#include "platform/reports/report.h"
#include "platform/reports/report_layout.h"
#include "platform/reports/report_window.h"
#include "printing/print_fixture.h"
#include "support/file_contents.h"
#include "support/file_size_limit.h"
#include "support/pdf_output.h"
#include "support/small_disk.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

using namespace PrintTesting;

namespace {

// Title of the program's message boxes and the start of the preview's window title.
const QString kTitle = QStringLiteral("Tessaleaf 3 - QZ");
const QString kCanceled = QStringLiteral("The Export operation is canceled.");
// The information box a run shows before its preview opens.
const QString kHint =
    QStringLiteral("- To Print the records, from the Print Preview Window click the Printer "
                   "Icon.\r\n\r\n- For Printer Setup, from the Print Preview Window click the "
                   "Printer Setup Icon.\r\n\r\n- To Export your data, from the Print Preview by "
                   "click the Envelop Icon.\r\n\r\nWhen you are ready to print, make sure the "
                   "printer is ready and loaded with the proper labels or paper.");

// Texts of one page in the order the layout stores them; allTexts joins these page after page.
QStringList pageTexts(Report& report, int page) {
    QStringList texts;
    for (const ReportText& text : report.Pages().pages.at(page).texts)
        texts.append(text.text);
    return texts;
}

QStringList allTexts(Report& report) {
    QStringList texts;
    for (int page = 0; page < report.Pages().pages.size(); ++page)
        texts += pageTexts(report, page);
    return texts;
}

// Each click is a real mouse press and release on the button, so the up-down control steps once
// per click.
void clickTimes(QToolButton* button, int times) {
    for (int i = 0; i < times; ++i)
        QTest::mouseClick(button, Qt::LeftButton);
}

// Answers the Save dialog with a file and a filter, or cancels it when the file is empty.
void answerSaveDialog(FakeDesktop& desktop, const QString& file, int filter) {
    // The callback copies file and filter, so it outlives this call. An empty file returns false,
    // which the export handles as a cancelled dialog; otherwise the name ends with a NUL as a
    // dialog's buffer would, and the filter index is the one the user picked.
    desktop.fileDialog = [file, filter](OpenFileName& ofn, bool) {
        if (file.isEmpty())
            return false;
        ofn.lpstrFile = file + QChar(0);
        ofn.nFilterIndex = filter;
        return true;
    };
}

// Hidden and system entries are listed too, so the dot-prefixed temporaries of an export are
// counted.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// Writes a file until the file system has no room left.
void fillUp(const QString& folder) {
    // Unbuffered, so each write reaches the file system and a short write shows that room ran out.
    // Whole 4096-byte blocks go first, then single bytes, so the last part of a block is used up
    // too.
    QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    while (filler.write("x", 1) == 1) {
    }
}

// Prints the node's kind of the tab (0 labels, all items; 1 the report) and exports the preview
// through its Export button to the file with the Save dialog's filter. A file-size limit, when
// given, holds only while the export runs.
void printAndExport(PrintFixture& fixture, const QString& node, int tab, const QString& file,
                    int filter, std::optional<rlim_t> sizeLimit = std::nullopt) {
    fixture.print(node, [&](frmPrint& window) {
        if (tab != window.TabStrip1->currentIndex())
            clickTab(window, tab);
        window.cmdPrint->click();
        QVERIFY(window.repWindow);
        answerSaveDialog(fixture.desktop, file, filter);
        {
            // The braces end the limit right after the Export click, so the cancel and the test's
            // later checks run without it.
            std::optional<FileSizeLimit> limit;
            if (sizeLimit)
                limit.emplace(*sizeLimit);
            QTest::mouseClick(window.repWindow->cmdExport, Qt::LeftButton);
        }
        window.cmdCancel->click();
    });
}

// The fields of a row of an export in comma-separated values, texts between apostrophes.
QStringList csvFields(const QString& line) {
    // Starts with one empty field, so a line without commas gives one field. Apostrophes open and
    // close a quoted text, inside which commas are kept and two apostrophes stand for one:
    // 'Bank''s',x gives Bank's and x.
    QStringList fields{QString()};
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == u'\'' && quoted && i + 1 < line.size() && line.at(i + 1) == u'\'') {
            fields.last() += c;
            ++i;
        } else if (c == u'\'') {
            quoted = !quoted;
        } else if (c == u',' && !quoted) {
            fields.append(QString());
        } else {
            fields.last() += c;
        }
    }
    return fields;
}

} // namespace

class TestPrintRun : public QObject {
    Q_OBJECT

private slots:
    void documentIndexReportPreviewAndExport() {
        PrintFixture fixture;
        ScriptedMessages boxes;
        QTemporaryDir out;
        // A leftover search text; the report's SelectedRecords formula must not show it.
        gSelectedRecordsText = QStringLiteral("an earlier search");
        fixture.print(kFolder, [&](frmPrint& window) {
            clickTab(window, 1);
            QVERIFY(window.optDocumentIndexReport->isChecked());
            window.cmdPrint->click();
            // Exactly one box so far: the hint, shown before the preview opens.
            QCOMPARE(boxes.count(), 1);
            QCOMPARE(boxes.at(0).prompt, kHint);
            QCOMPARE(boxes.at(0).title, kTitle);
            QCOMPARE(boxes.at(0).icon(), int(vbInformation));
            QVERIFY(window.repWindow && window.repWindow->isVisible());
            QCOMPARE(window.repWindow->windowTitle(), kTitle + QStringLiteral(" - Print Preview"));
            Report& report = *window.crystalReport;
            // 360 twips is a quarter inch, for the top and the left margin alike.
            QCOMPARE(report.Margin(QStringLiteral("TopMargin")), 360.0);
            QCOMPARE(report.Margin(QStringLiteral("LeftMargin")), 360.0);
            // The explorer emptied the search description; the owner formula is empty too.
            const QHash<QString, QString> formulas = report.FormulaFields().Values();
            QCOMPARE(formulas.value(QStringLiteral("SelectedRecords")), QString());
            QCOMPARE(formulas.value(QStringLiteral("ReportOwner")), QString());
            // Names and comments as the user typed them; the document without a date too.
            const QStringList texts = allTexts(report);
            for (const QString& shown :
                 {QStringLiteral("Receipt #1"), QStringLiteral("'Kept'"), QStringLiteral("Loose")})
                QVERIFY2(texts.contains(shown), qPrintable(texts.join(QLatin1Char('|'))));
            QVERIFY(!texts.join(QLatin1Char('|')).contains(QStringLiteral("ch3")));
            // A report of all items marks no record.
            QCOMPARE(fixture.marked(), 0);

            // Export: the Save dialog in the program folder with the text filter; the chosen
            // spreadsheet filter appends its extension.
            answerSaveDialog(fixture.desktop, out.filePath(QStringLiteral("index")), 2);
            window.repWindow->cmdExport->click();
            QCOMPARE(fixture.desktop.fileDialogRequests.size(), 1);
            const OpenFileName& request = fixture.desktop.fileDialogRequests.first();
            QCOMPARE(request.lpstrTitle, QStringLiteral("Save Exported File As"));
            // The dialog opens on filter 1, the text filter, though the scripted answer picks 2.
            QCOMPARE(request.nFilterIndex, 1);
            QCOMPARE(request.lpstrInitialDir, fixture.folder.path());
            QVERIFY(request.lpstrFilter.startsWith(QStringLiteral("Text File (*.txt)")));
            QVERIFY(request.lpstrFilter.contains(QStringLiteral("Excel File (*.xlsx)")));
            // "index" had no extension, so filter 2 gives it .xlsx.
            const QString written = out.filePath(QStringLiteral("index.xlsx"));
            QCOMPARE(boxes.count(), 2);
            QCOMPARE(boxes.at(1).prompt,
                     QStringLiteral("The following export file is created: \r\n\r\nFile name: ") +
                         written + QStringLiteral("\r\n\r\nFile Type: Excel File"));
            QCOMPARE(boxes.at(1).icon(), int(vbInformation));
            QVERIFY(QFileInfo(written).size() > 0);

            // index.txt under the CSV filter keeps .txt and gets .csv appended.
            answerSaveDialog(fixture.desktop, out.filePath(QStringLiteral("index.txt")), 3);
            window.repWindow->cmdExport->click();
            QVERIFY(boxes.last().prompt.endsWith(QStringLiteral("index.txt.csv\r\n\r\nFile "
                                                                "Type: Comma Separated Values")));
            QVERIFY(QFileInfo::exists(out.filePath(QStringLiteral("index.txt.csv"))));

            // A cancelled dialog exports nothing.
            answerSaveDialog(fixture.desktop, QString(), 1);
            // The empty answer counts as a cancel: a critical box under the program title.
            window.repWindow->cmdExport->click();
            QCOMPARE(boxes.last().prompt, kCanceled);
            QCOMPARE(boxes.last().icon(), int(vbCritical));
            QCOMPARE(boxes.last().title, kTitle);

            // The custom filter keeps the name as chosen: the data file is refused.
            const QByteArray data = [&] {
                QFile file(fixture.folder.dataFile());
                return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            }();
            // Filter 0 keeps the chosen name as it is, so the target here is the data file itself;
            // its bytes, read before, must be the same after the refused export.
            answerSaveDialog(fixture.desktop, fixture.folder.dataFile(), 0);
            window.repWindow->cmdExport->click();
            QCOMPARE(boxes.last().prompt, kCanceled);
            QFile file(fixture.folder.dataFile());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), data);
            file.close();

            // QPointer turns null when the preview is deleted, so closing the print window must
            // delete its preview.
            QPointer<ReportWindow> preview = window.repWindow;
            window.cmdCancel->click();
            QVERIFY(!preview);
        });
    }

    // The Save dialog and the boxes of an export belong to the preview, and the preview is the
    // active window afterwards, whichever way the export ends.
    void exportKeepsThePreviewInFront_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("icon");
        QTest::newRow("exported") << QStringLiteral("index.txt") << int(vbInformation);
        QTest::newRow("cancelled") << QString() << int(vbCritical);
    }

    void exportKeepsThePreviewInFront() {
        QFETCH(QString, file);
        QFETCH(int, icon);
        PrintFixture fixture;
        ScriptedMessages boxes;
        QTemporaryDir out;
        fixture.print(kFolder, [&](frmPrint& window) {
            clickTab(window, 1);
            window.cmdPrint->click();
            QPointer<ReportWindow> preview = window.repWindow;
            QVERIFY(preview && preview->isVisible());
            // Activation is asynchronous, so QTRY_COMPARE waits until the preview is the active
            // window before the export starts.
            preview->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), preview.data());
            // Only the export's own box is counted from here on.
            boxes.clear();
            const QString chosen = file.isEmpty() ? QString() : out.filePath(file);
            // A dialog that closes hands the activation back to its owner, as the desktop does.
            fixture.desktop.fileDialog = [chosen](OpenFileName& ofn, bool) {
                if (ofn.hwndOwner)
                    ofn.hwndOwner->activateWindow();
                if (chosen.isEmpty())
                    return false;
                ofn.lpstrFile = chosen + QChar(0);
                ofn.nFilterIndex = 1;
                return true;
            };
            QTest::mouseClick(preview->cmdExport, Qt::LeftButton);
            // The activations asked for are carried out.
            QCoreApplication::processEvents();
            QCOMPARE(QApplication::activeWindow(), preview.data());
            QCOMPARE(fixture.desktop.fileDialogRequests.size(), 1);
            // The Save dialog's owner and the box's owner are the preview, not the print window.
            QCOMPARE(fixture.desktop.fileDialogRequests.first().hwndOwner, preview.data());
            QCOMPARE(boxes.count(), 1);
            QCOMPARE(boxes.at(0).icon(), icon);
            QCOMPARE(boxes.at(0).owner, preview.data());
            window.cmdCancel->click();
        });
    }

    // Each kind prints the rows of its node alone, though another owner, another cabinet and
    // another hanging folder hold entries of the same names (and the other owner some of its
    // own). Rows as exported, the names joined by "|" (reports without their comments).
    void printedRowsOfEachKind_data() {
        // Label rows give the node's entry and then its folders upward, as "2006|Tax"; report rows
        // give owner, cabinet, hanging folder, file folder and document, with empty trailing
        // fields for a row of a folder itself.
        QTest::addColumn<QString>("node");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("file cabinet labels")
            << QStringLiteral("Folder Owner: Bob") << 0 << QStringList{"Tax"};
        QTest::newRow("hanging folder labels")
            << kCabinet << 0 << QStringList{"2006|Tax", "2007|Tax"};
        QTest::newRow("file folder labels")
            << kHanging << 0 << QStringList{"Bank's|2006|Tax", "Cards|2006|Tax"};
        QTest::newRow("document labels")
            << kFolder << 0
            << QStringList{"Statement|Bank's|2006|Tax", "Receipt #1|Bank's|2006|Tax",
                           "Loose|Bank's|2006|Tax"};
        QTest::newRow("file cabinet report") << QStringLiteral("Folder Owner: Bob") << 1
                                             << QStringList{"Bob|Tax|||",
                                                            "Bob|Tax|2005||",
                                                            "Bob|Tax|2006||",
                                                            "Bob|Tax|2006|Bank's|",
                                                            "Bob|Tax|2006|Bank's|Other",
                                                            "Bob|Tax|2006|Loans|"};
        QTest::newRow("hanging folder report") << kCabinet << 1
                                               << QStringList{"Ann|Tax|2006||",
                                                              "Ann|Tax|2006|Bank's|",
                                                              "Ann|Tax|2006|Bank's|Statement",
                                                              "Ann|Tax|2006|Bank's|Receipt #1",
                                                              "Ann|Tax|2006|Bank's|Loose",
                                                              "Ann|Tax|2006|Cards|",
                                                              "Ann|Tax|2006|Cards|Visa",
                                                              "Ann|Tax|2007||",
                                                              "Ann|Tax|2007|Car|",
                                                              "Ann|Tax|2007|Car|Insurance",
                                                              "Ann|Tax|2007|Bank's|",
                                                              "Ann|Tax|2007|Bank's|Premium"};
        QTest::newRow("file folder report")
            << kHanging << 1 << QStringList{"Ann|Tax|2006|Bank's|",
                                            "Ann|Tax|2006|Bank's|Statement",
                                            "Ann|Tax|2006|Bank's|Receipt #1",
                                            "Ann|Tax|2006|Bank's|Loose",
                                            "Ann|Tax|2006|Cards|",
                                            "Ann|Tax|2006|Cards|Visa"};
        QTest::newRow("document index report")
            << kFolder << 1
            << QStringList{"Ann|Tax|2006|Bank's|Statement", "Ann|Tax|2006|Bank's|Receipt #1",
                           "Ann|Tax|2006|Bank's|Loose"};
    }

    void printedRowsOfEachKind() {
        QFETCH(QString, node);
        QFETCH(int, tab);
        QFETCH(QStringList, rows);
        PrintFixture fixture;
        // Same names under another cabinet (Home), another hanging folder (2007) and another owner
        // (Bob), so rows of equal names outside the printed node must be left out.
        for (const char* path :
             {"Ann/Home/2006", "Ann/Home/2006/Bank's", "Ann/Home/2006/Bank's/Mortgage",
              "Ann/Tax/2007/Bank's", "Ann/Tax/2007/Bank's/Premium", "Bob", "Bob/Tax",
              "Bob/Tax/2005", "Bob/Tax/2006", "Bob/Tax/2006/Bank's", "Bob/Tax/2006/Bank's/Other",
              "Bob/Tax/2006/Loans"})
            fixture.folder.addRow(QString::fromUtf8(path));
        // Rows added after the fixture is built reach the tree only through PopulateTree.
        fixture.window->PopulateTree();
        ScriptedMessages boxes;
        QTemporaryDir out;
        const QString file = out.filePath(QStringLiteral("rows.csv"));
        // Filter 3 writes CSV, which csvFields splits into names.
        printAndExport(fixture, node, tab, file, 3);
        QVERIFY2(boxes.last().prompt.startsWith(QStringLiteral("The following export file")),
                 qPrintable(boxes.last().prompt));
        // The file ends with CRLF, so the split leaves one empty last item, taken off and checked
        // here.
        QStringList lines = QString::fromUtf8(fileContents(file)).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.takeLast(), QString());
        lines.removeFirst(); // the headings
        QStringList printed;
        for (const QString& line : std::as_const(lines)) {
            const QStringList fields = csvFields(line);
            // Report rows keep their first five fields and drop the comment; label rows keep every
            // field.
            printed << (tab == 1 ? fields.mid(0, 5) : fields).join(QLatin1Char('|'));
        }
        // Both lists are sorted, so the order of printing does not count.
        printed.sort();
        rows.sort();
        QCOMPARE(printed, rows);
    }

    // Three documents of one file folder whose comments run over a page (85 lines of one
    // letter): the first row that starts on a page shows its folders as the top row of any page
    // does, so every document printed has each of its folders printed on its page, at or above
    // its own row.
    void rowsAfterARowThatRanOverAPageShowTheirFolders_data() {
        QTest::addColumn<QString>("node");
        QTest::addColumn<int>("groups"); // how many folders the report's columns show
        QTest::newRow("file cabinet report") << kOwner << 3;
        QTest::newRow("hanging folder report") << kCabinet << 2;
        QTest::newRow("file folder report") << kHanging << 1;
    }

    void rowsAfterARowThatRanOverAPageShowTheirFolders() {
        QFETCH(QString, node);
        QFETCH(int, groups);
        PrintFixture fixture;
        QStringList lines;
        // 85 one-letter lines cycling a to z; joined by CRLF they make a comment taller than a
        // page.
        for (int i = 0; i < 85; ++i)
            lines << QString(QChar(u'a' + i % 26));
        // Each of Bank's three documents gets that comment, so each of them runs over a page.
        for (const QString& document : QStringList{"Statement", "Receipt #1", "Loose"})
            fixture.folder.sql(QStringLiteral("UPDATE records SET Comments = ? WHERE Document = ?"),
                               {lines.join(QStringLiteral("\r\n")), document});
        // The cabinet, hanging folder and file folder of each document, by its first word.
        const QHash<QString, QStringList> folders{
            {QStringLiteral("Statement"), {"Tax", "2006", "Bank's"}},
            {QStringLiteral("Receipt"), {"Tax", "2006", "Bank's"}},
            {QStringLiteral("Loose"), {"Tax", "2006", "Bank's"}},
            {QStringLiteral("Visa"), {"Tax", "2006", "Cards"}},
            {QStringLiteral("Insurance"), {"Tax", "2007", "Car"}},
            {QStringLiteral("Title"), {"Home", "Deeds", "House"}}};
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("tall.pdf"));
        ScriptedMessages boxes;
        PdfPrintDialogs printer(pdf);
        fixture.print(node, [&](frmPrint& window) {
            clickTab(window, 1);
            window.cmdPrint->click();
            QVERIFY(window.repWindow);
            // The preview's Print button writes the report through PdfPrintDialogs into the PDF
            // read below.
            QTest::mouseClick(window.repWindow->cmdPrint, Qt::LeftButton);
            window.cmdCancel->click();
        });
        const QList<PdfWord> words = pdfWords(pdf);
        // The last "Comments" word seen on a page gives the bottom of its headings; folders must
        // lie below it.
        QHash<int, double> headings; // the bottom of the column headings, by page
        for (const PdfWord& word : words)
            if (word.text == QLatin1String("Comments"))
                headings[word.page] = word.box.bottom();
        QSet<int> pages;
        for (const PdfWord& document : words) {
            // Documents are recognised by their first word, so "Receipt #1" is found as Receipt.
            if (!folders.contains(document.text))
                continue;
            pages << document.page;
            // mid(3 - groups) keeps the folders the report shows: for the hanging folder report, 2
            // leaves 2006 and Bank's; the file cabinet report checks all three.
            for (const QString& folder : folders.value(document.text).mid(3 - groups)) {
                // A folder counts when it is printed on the document's page, below the headings,
                // with its top no more than one point below the document's top, that is in its row
                // or above.
                const bool shown =
                    std::any_of(words.cbegin(), words.cend(), [&](const PdfWord& word) {
                        return word.page == document.page && word.text == folder &&
                               word.box.top() > headings.value(document.page) &&
                               word.box.top() < document.box.top() + 1;
                    });
                QVERIFY2(shown, qPrintable(QStringLiteral("%1 on page %2 without %3")
                                               .arg(document.text)
                                               .arg(document.page)
                                               .arg(folder)));
            }
        }
        QVERIFY(pages.size() >= 3); // documents start on pages after a row ran over
    }

    // An export puts the whole report in place of the user's file or leaves the file as it
    // was and says why: the same for every format, on a full disk, onto a read-only file, and
    // through a link to the file.
    void exportReplacesTheFileWholeOrNotAtAll_data() {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("target");
        // Each of the three formats against each of the three targets: nine rows.
        const std::pair<const char*, int> formats[] = {{"text", 1}, {"spreadsheet", 2}, {"csv", 3}};
        for (const auto& [format, filter] : formats)
            for (const char* target : {"full disk", "read-only file", "link"})
                QTest::addRow("%s, %s", format, target) << filter << QString::fromLatin1(target);
    }

    void exportReplacesTheFileWholeOrNotAtAll() {
        QFETCH(int, filter);
        QFETCH(QString, target);
        // Filter 1 to 3 picks .txt, .xlsx or .csv.
        const QString extension =
            QStringList{QStringLiteral(".txt"), QStringLiteral(".xlsx"), QStringLiteral(".csv")}.at(
                filter - 1);
        PrintFixture fixture;
        ScriptedMessages boxes;
        // SmallDisk tries a 64k file system; where it cannot be mounted, a plain folder and a
        // 64-byte file size limit are used instead, and the limit's reason is expected rather than
        // the full disk's.
        SmallDisk disk("64k");
        QTemporaryDir plain;
        const QString folder = disk.mounted() ? disk.path() : plain.path();
        const QString file = folder + QStringLiteral("/index") + extension;
        // The earlier contents let the test see that a failed export leaves the file as it was.
        const QByteArray earlier("an earlier export\r\n");
        writeFile(file, earlier);
        QString chosen = file;
        QString reason;
        std::optional<rlim_t> sizeLimit;
        if (target == QLatin1String("full disk")) {
            if (disk.mounted()) {
                fillUp(folder);
                reason = QStringLiteral("No space left on device");
            } else {
                sizeLimit = 64;
                reason = QStringLiteral("File too large");
            }
        } else if (target == QLatin1String("read-only file")) {
            // Only read bits are set, and the export is expected to fail with Permission denied.
            QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadUser |
                                                    QFileDevice::ReadGroup));
            reason = QStringLiteral("Permission denied");
        } else {
            // The link case chooses a symbolic link to the file; success then means the file
            // behind the link holds the export and the link is still a link.
            chosen = folder + QStringLiteral("/link") + extension;
            QVERIFY(QFile::link(file, chosen));
        }
        // Taken after the setup, so a leftover temporary or any new file from the export shows up
        // as a difference.
        const QStringList before = entries(folder);

        printAndExport(fixture, kFolder, 1, chosen, filter, sizeLimit);
        const QString prompt = boxes.last().prompt;
        if (reason.isEmpty()) {
            // The success prompt splits at CRLF into "The following export file is created: ", an
            // empty item, and "File name: ..." at index 2.
            QCOMPARE(prompt.section(QStringLiteral("\r\n"), 2, 2),
                     QStringLiteral("File name: ") + chosen);
            QCOMPARE(boxes.last().icon(), int(vbInformation));
            QVERIFY(QFileInfo(chosen).isSymLink());
            const QByteArray written = fileContents(file);
            // The first bytes name the format: the text report's title, "PK" that opens a zip
            // archive such as an .xlsx file, or the CSV's quoted first heading.
            QVERIFY2(written.startsWith(filter == 1   ? "Document Index Report"
                                        : filter == 2 ? "PK"
                                                      : "'Folder Owner'"),
                     written.left(40).constData());
        } else {
            // Failures give code 20545 with the chosen name and the system's reason, ending in a
            // full stop.
            const QString start = QStringLiteral("20545: The export file '") + chosen +
                                  QStringLiteral("' could not be written: ");
            QVERIFY2(prompt.startsWith(start) && prompt.endsWith(reason + QLatin1Char('.')),
                     qPrintable(prompt));
            QCOMPARE(boxes.last().icon(), int(vbCritical));
            QCOMPARE(fileContents(file), earlier);
        }
        QCOMPARE(entries(folder), before);
    }

    // Exports killed half-way left their temporaries in the folder: the next export into it
    // removes them, whatever file each was written for, and nothing else, not the one of an
    // export still running.
    void aKilledExportsTemporaryGoesAtTheNextExport() {
        PrintFixture fixture;
        ScriptedMessages boxes;
        QTemporaryDir out;
        // Kept are names that differ from the temporaries this export clears, with a suffix of
        // five or seven characters or no leading dot, and one held under a lock; the two removed
        // have a dot, a file name, the marker and a six-character suffix, one for index.csv and
        // one for another file.
        const QStringList kept{
            QStringLiteral(".index.csv.tessaleaf-export-Ab12C"),
            QStringLiteral(".index.csv.tessaleaf-export-Ab12Cd7"),
            QStringLiteral(".index.csv.tessaleaf-export-Held01"),
            QStringLiteral("index.csv.tessaleaf-export-Ab12Cd"),
        };
        for (const QString& name :
             kept + QStringList{QStringLiteral(".index.csv.tessaleaf-export-Ab12Cd"),
                                QStringLiteral(".other.csv.tessaleaf-export-Ab12Cd")})
            writeFile(out.filePath(name), "part of an export");
        // An exclusive flock marks that temporary as one of an export still running; it is held
        // across the export and released after.
        const int running =
            ::open(QFile::encodeName(out.filePath(kept.at(2))).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(running >= 0);
        QCOMPARE(::flock(running, LOCK_EX), 0);
        printAndExport(fixture, kFolder, 1, out.filePath(QStringLiteral("index.csv")), 3);
        ::close(running);
        // What stays: the kept names and the new export, nothing else.
        QStringList expected = kept + QStringList{QStringLiteral("index.csv")};
        expected.sort();
        QStringList found = entries(out.path());
        found.sort();
        QCOMPARE(found, expected);
    }

    // Selected documents from the last row, column 2 of a used 5160 sheet: every selected
    // document is marked and printed, the one without a date and comments included; the second
    // label starts page 2 at the sheet's first label.
    void selectedLabelsFromRowAndColumn() {
        PrintFixture fixture;
        ScriptedMessages boxes;
        fixture.print(kFolder, [&](frmPrint& window) {
            // Selection mode; the two rows are chosen with a plain click and a Ctrl-click.
            window.optSelection->click();
            clickRow(window, QStringLiteral("Ann|Tax|2006|Bank's|Loose"));
            clickRow(window, QStringLiteral("Ann|Tax|2006|Bank's|Statement"), true);
            clickTimes(window.UpDnRow->upButton(), 9);
            clickTimes(window.UpDnColumn->upButton(), 5);
            QCOMPARE(window.txtColumn->text(), QStringLiteral("2"));
            window.cmdPrint->click();
            QCOMPARE(boxes.count(), 1);
            // Both selected documents are marked while the preview is open; the marks are cleared
            // once the window closes.
            QCOMPARE(fixture.marked(), 2);
            Report& report = *window.crystalReport;
            // These match the helper tables' 5160 row 9 and column 2: 13680 and 8194 twips.
            QCOMPARE(report.Margin(QStringLiteral("TopMargin")), 13680.0);
            QCOMPARE(report.Margin(QStringLiteral("LeftMargin")), 8194.0);
            const ReportPages& pages = report.Pages();
            // One label position is left on the used sheet, so the first document fills it and the
            // second starts page 2 at the template's first label, within half a twip.
            QCOMPARE(pages.pages.size(), 2);
            QCOMPARE(pages.pages.at(0).labels.size(), 1);
            QCOMPARE(pages.pages.at(0).labels.at(0).topLeft(), QPointF(8194, 13680));
            const ReportLabelSheet& sheet = report.Template().labels;
            const QPointF second = pages.pages.at(1).labels.at(0).topLeft();
            QVERIFY(qAbs(second.x() - sheet.left) < 0.5 && qAbs(second.y() - sheet.top) < 0.5);
            const QStringList texts = allTexts(report);
            QVERIFY2(texts.join(QLatin1Char('|')).contains(QStringLiteral("Loose")),
                     qPrintable(texts.join(QLatin1Char('|'))));
            QVERIFY(texts.join(QLatin1Char('|')).contains(QStringLiteral("Bank's")));
            window.cmdCancel->click();
        });
        QCOMPARE(fixture.marked(), 0);
    }

    // A document whose stored date holds a time of day (older and foreign files) is marked and
    // printed as one selected in the list.
    void selectedDocumentDatedWithATimeOfDay() {
        PrintFixture fixture;
        // A stored date with a time of day; selecting that row must still find its record to mark.
        fixture.folder.sql(
            QStringLiteral("UPDATE records SET Document_Date = ? WHERE Document = ?"),
            {QStringLiteral("2006-05-06 09:15:00"), QStringLiteral("Statement")});
        ScriptedMessages boxes;
        fixture.print(kFolder, [&](frmPrint& window) {
            window.optSelection->click();
            clickRow(window, QStringLiteral("Ann|Tax|2006|Bank's|Statement"));
            window.cmdPrint->click();
            QCOMPARE(fixture.marked(), 1);
            QVERIFY(allTexts(*window.crystalReport)
                        .join(QLatin1Char('|'))
                        .contains(QStringLiteral("Statement")));
            window.cmdCancel->click();
        });
    }

    // All file folders of a hanging folder: nothing is marked; a second run replaces the first.
    void allItemsAndASecondRun() {
        PrintFixture fixture;
        ScriptedMessages boxes;
        fixture.print(kHanging, [&](frmPrint& window) {
            window.cmdPrint->click();
            QPointer<ReportWindow> first = window.repWindow;
            QVERIFY(first);
            QCOMPARE(fixture.marked(), 0);
            // Bank's and Cards are the two file folders of 2006; 1022.4 twips is the top of 5266's
            // first row.
            QCOMPARE(window.crystalReport->Pages().pages.at(0).labels.size(), 2);
            QCOMPARE(window.crystalReport->Margin(QStringLiteral("TopMargin")), 1022.4);
            // A second run deletes the first preview, which nulls the QPointer, and opens a new
            // one.
            window.cmdPrint->click();
            QVERIFY(!first);
            QVERIFY(window.repWindow);
            window.cmdCancel->click();
        });
        // One hint box for each of the two runs.
        QCOMPARE(boxes.count(), 2);
    }

    void ownerWithoutCabinets() {
        PrintFixture fixture;
        ScriptedMessages boxes;
        // An owner row alone, with no cabinets under it.
        fixture.folder.addRow(QStringLiteral("Zed"));
        fixture.window->PopulateTree();
        fixture.print(QStringLiteral("Folder Owner: Zed"), [&](frmPrint& window) {
            clickTab(window, 1);
            window.cmdPrint->click();
            // No records: no preview, only the information box titled "Printing...".
            QVERIFY(!window.repWindow);
            window.cmdCancel->click();
        });
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt, QStringLiteral("No records found to print."));
        QCOMPARE(boxes.at(0).title, QStringLiteral("Printing..."));
        QCOMPARE(boxes.at(0).icon(), int(vbInformation));
    }

    // The data file gone after the window opened: the run says so and opens no preview.
    void dataFileGoneBeforeTheRun() {
        PrintFixture fixture;
        ScriptedMessages boxes;
        fixture.print(kFolder, [&](frmPrint& window) {
            clickTab(window, 1);
            // The data file is removed after the window opened, so only the run itself finds it
            // gone.
            QVERIFY(QFile::remove(fixture.folder.dataFile()));
            window.cmdPrint->click();
            QVERIFY(!window.repWindow);
            // The cursor is back to the arrow after the failed run.
            QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
            window.cmdCancel->click();
        });
        // The mark clearing reports its own failure, before and after the run.
        QCOMPARE(boxes.count(), 3);
        // The run's own box is the second of three: the database error names the missing file and
        // the program folder twice.
        QCOMPARE(boxes.at(1).prompt,
                 QStringLiteral("The Program encountered an error while accessing the "
                                "database.\r\nCould not find file '") +
                     fixture.folder.dataFile() +
                     QStringLiteral("'.\r\nMake sure that the database files exist in ") +
                     fixture.folder.path() +
                     QStringLiteral(".\r\nAlso make sure that you have permissions to read, "
                                    "write, and modify the directory ") +
                     fixture.folder.path() + QLatin1Char('.'));
        QCOMPARE(boxes.at(1).title, QStringLiteral("Printing Error!"));
        QCOMPARE(boxes.at(1).icon(), int(vbCritical));
    }

    // A template that shows a field its kind's rows do not have: the preview fails and says so.
    void reportErrorAfterThePreview() {
        PrintFixture fixture;
        ScriptedMessages boxes;
        const QString path =
            QDir(fixture.folder.path()).filePath(QStringLiteral("DocumentIdxRpt.rpt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray content = file.readAll();
        file.close();
        // Both the column's name and its field are renamed, so the template asks for a field the
        // rows lack.
        content.replace("\"name\": \"Comments\"", "\"name\": \"Remarks\"");
        content.replace("\"field\": \"Comments\"", "\"field\": \"Remarks\"");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        fixture.print(kFolder, [&](frmPrint& window) {
            clickTab(window, 1);
            window.cmdPrint->click();
            QVERIFY(!window.repWindow);
            QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
            window.cmdCancel->click();
        });
        // Two boxes: the hint, then the report error 20515 naming the field.
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(boxes.at(1).prompt,
                 QStringLiteral("Unexpected report error:  20515 The report's data have no field "
                                "'Remarks'."));
        QCOMPARE(boxes.at(1).title, QStringLiteral("Printing Error!"));
        QCOMPARE(boxes.at(1).icon(), int(vbCritical));
    }

    void missingTemplate() {
        PrintFixture fixture;
        ScriptedMessages boxes;
        const QString path = QDir(fixture.folder.path()).filePath(QStringLiteral("lbl5371.rpt"));
        // The lbl5371 template, used by the owner's labels tab, is removed.
        QVERIFY(QFile::remove(path));
        fixture.print(kOwner, [&](frmPrint& window) {
            window.cmdPrint->click();
            QVERIFY(!window.repWindow);
            window.cmdCancel->click();
        });
        // Only the error box: code 20525 naming the template, with no hint before it.
        QCOMPARE(boxes.count(), 1);
        QVERIFY2(boxes.at(0).prompt.startsWith(QStringLiteral("20525: ")),
                 qPrintable(boxes.at(0).prompt));
        QVERIFY(boxes.at(0).prompt.contains(QStringLiteral("lbl5371.rpt")));
        QCOMPARE(boxes.at(0).title, kTitle);
        QCOMPARE(boxes.at(0).icon(), int(vbCritical));
    }
};

QTEST_MAIN(TestPrintRun)
#include "tst_print_run.moc"
