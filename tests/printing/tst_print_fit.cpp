#include "platform/label_sheets.h"
#include "platform/reports/print_dialogs.h"
#include "platform/reports/report.h"
#include "platform/reports/report_layout.h"
#include "platform/reports/report_painter.h"
#include "platform/reports/report_template.h"
#include "platform/reports/report_window.h"
#include "printing/print_fixture.h"
#include "support/pdf_output.h"

#include <QImage>
#include <QMap>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace PrintTesting;

namespace {

// The text of a PDF in the order it was printed, without blanks and line ends.
QString pdfLetters(const QString& pdf) {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return pdftotext({QStringLiteral("-raw"), pdf, QStringLiteral("-")}).remove(space);
}

QString where(const PdfWord& word) {
    return QStringLiteral("\"%1\" on page %2 at %3,%4 to %5,%6")
        .arg(word.text)
        .arg(word.page)
        .arg(word.box.left())
        .arg(word.box.top())
        .arg(word.box.right())
        .arg(word.box.bottom());
}

QRectF inPoints(const QRectF& twips) {
    return QRectF(twips.topLeft() / 20, twips.size() / 20);
}

// Names of a kind of entry: the hard names first, then plain ones up to the count.
QStringList names(const QString& plain, int count) {
    QStringList result = kHardNames;
    for (int i = result.size() + 1; i <= count; ++i)
        result << QStringLiteral("%1%2").arg(plain).arg(i, 2, 10, QLatin1Char('0'));
    return result;
}

const QString kOwnerName = QStringLiteral("Fit");
// Enough entries of each level to fill a sheet of its labels, the last row and column too.
const QStringList kCabinets = names(QStringLiteral("C"), 10);
const QStringList kHangingFolders = names(QStringLiteral("H"), 20);
const QStringList kFileFolders = names(QStringLiteral("F"), 30);
const QStringList kDocuments = names(QStringLiteral("D"), 30);
// The owner, its cabinet that holds the hanging folders, the hanging folder that holds the
// file folders and the file folder, with blanks in its name, that holds the documents.
const QStringList kFullPath{kOwnerName, kCabinets.at(0), kHangingFolders.at(0), kFileFolders.at(3)};
// A comment of 200 letters without a blank.
const QString kLongComment = QStringLiteral("Kontoauszug").repeated(18) + QStringLiteral("Ende_");

QString nodeKey(const QString& level, const QStringList& path) {
    return level + QStringLiteral(": ") + path.join(QLatin1Char('|'));
}

// The owner Fit and its entries along kFullPath; the third document has a long comment.
void addFitRows(PrintFixture& fixture) {
    QStringList paths;
    for (const QString& cabinet : kCabinets)
        paths << QStringList{kOwnerName, cabinet}.join(QLatin1Char('/'));
    for (const QString& hanging : kHangingFolders)
        paths << (kFullPath.mid(0, 2) << hanging).join(QLatin1Char('/'));
    for (const QString& folder : kFileFolders)
        paths << (kFullPath.mid(0, 3) << folder).join(QLatin1Char('/'));
    for (const QString& document : kDocuments)
        paths << (kFullPath.mid(0, 4) << document).join(QLatin1Char('/'));
    fixture.folder.addTree(paths);
    fixture.folder.sql(QStringLiteral("UPDATE records SET Comments = ? WHERE Document = ?"),
                       {kLongComment, kDocuments.at(2)});
    fixture.window->PopulateTree();
}

// Prints what the print window shows for a node, on the tab given, to a PDF through the
// preview's Print button; check looks at the report while its preview is open.
void printToPdf(PrintFixture& fixture, const QString& key, int tab, const QString& pdf,
                const std::function<void(Report&)>& check) {
    ScriptedMessages boxes;
    PdfPrintDialogs printer(pdf);
    printer.paper = QPageSize(QPageSize::Letter);
    fixture.print(key, [&](frmPrint& window) {
        clickTab(window, tab);
        window.cmdPrint->click();
        QVERIFY(window.repWindow);
        QTest::mouseClick(window.repWindow->cmdPrint, Qt::LeftButton);
        check(*window.crystalReport);
        window.cmdCancel->click();
    });
    QVERIFY(QFile::exists(pdf));
}

} // namespace

class TestPrintFit : public QObject {
    Q_OBJECT

private slots:
    // A full sheet of every kind of label, with names as hard as they come: every printed
    // word lies on a real label of the sheet, kLabelMargin inside its edges, and every name is
    // printed whole, the one of wide letters too.
    void labelsStayOnTheRealSheet_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("sheet");
        QTest::addColumn<int>("labels");
        QTest::newRow("documents on 5160") << "File Folder" << 4 << 0 << 30;
        QTest::newRow("file folders on 5266") << "Hanging Folder" << 3 << 1 << 30;
        QTest::newRow("hanging folders on 11137") << "File Cabinet" << 2 << 2 << 20;
        QTest::newRow("file cabinets on 5371") << "Folder Owner" << 1 << 3 << 10;
    }

    void labelsStayOnTheRealSheet() {
        QFETCH(QString, level);
        QFETCH(int, depth);
        QFETCH(int, sheet);
        QFETCH(int, labels);
        const RealSheet real = std::array{kAvery5160, kAvery5266, kAvery11137, kAvery5371}[sheet];
        PrintFixture fixture;
        addFitRows(fixture);
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("labels.pdf"));
        const QStringList path = kFullPath.mid(0, depth);
        printToPdf(fixture, nodeKey(level, path), 0, pdf, [&](Report& report) {
            QCOMPARE(report.Pages().pages.size(), 1);
            QCOMPARE(report.Pages().pages.at(0).labels.size(), labels);
        });
        QList<QRectF> paper;
        for (int i = 0; i < real.columns * real.rows; ++i)
            paper << inPoints(
                real.cell(i).adjusted(kLabelMargin, kLabelMargin, -kLabelMargin, -kLabelMargin));
        const QList<PdfWord> words = pdfWords(pdf);
        QVERIFY(!words.isEmpty());
        for (const PdfWord& word : words) {
            QCOMPARE(word.page, 1);
            QVERIFY2(std::any_of(paper.cbegin(), paper.cend(),
                                 [&](const QRectF& label) { return label.contains(word.box); }),
                     qPrintable(where(word)));
        }
        const QString letters = pdfLetters(pdf);
        for (const QString& name : kHardNames)
            QVERIFY2(letters.contains(withoutBlanks(name)), qPrintable(name));
    }

    // A document's name as long as a name can be, too wide for one line of its label, goes on
    // on a second line in its own letter size, and the label prints it whole on the real label:
    // cut short, "…HOMES" and "…HOUSE" would print the same label.
    void documentLabelPrintsALongNameWhole() {
        const QString name = QStringLiteral("MORTGAGE DOCUMENTS WOODWARD AVENUE HOMES");
        QCOMPARE(name.size(), 40);
        const QStringList path{QStringLiteral("Ann"), QStringLiteral("House"),
                               QStringLiteral("Mortgage"), QStringLiteral("Closing")};
        PrintFixture fixture;
        fixture.folder.addTree({(path + QStringList{name}).join(u'/')});
        fixture.window->PopulateTree();
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("documents.pdf"));
        QStringList lines;
        printToPdf(fixture, nodeKey(QStringLiteral("File Folder"), path), 0, pdf,
                   [&](Report& report) {
                       const ReportPages& pages = report.Pages();
                       for (const ReportText& text : pages.pages.at(0).texts) {
                           if (!name.contains(text.text))
                               continue;
                           lines << text.text;
                           QCOMPARE(pages.fonts.at(text.font).points, 10.0);
                       }
                   });
        QCOMPARE(lines.size(), 2);
        const QRectF inside = inPoints(
            kAvery5160.cell(0).adjusted(kLabelMargin, kLabelMargin, -kLabelMargin, -kLabelMargin));
        QStringList printed;
        for (const PdfWord& word : pdfWords(pdf)) {
            QVERIFY2(inside.contains(word.box), qPrintable(where(word)));
            if (name.split(QLatin1Char(' ')).contains(word.text))
                printed << word.text;
        }
        QCOMPARE(printed.join(QLatin1Char(' ')), name);
    }

    // The longest name a cabinet can have, with blanks, is printed whole on its card.
    void cardShowsTheLongestNameWhole() {
        PrintFixture fixture;
        addFitRows(fixture);
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("cards.pdf"));
        printToPdf(fixture, nodeKey(QStringLiteral("Folder Owner"), {kOwnerName}), 0, pdf,
                   [](Report&) {});
        const QString name = kHardNames.at(3);
        QCOMPARE(name.size(), 40);
        QStringList printed;
        QRectF card;
        for (const PdfWord& word : pdfWords(pdf)) {
            if (!name.contains(word.text))
                continue;
            printed << word.text;
            card = card.isNull() ? word.box : card.united(word.box);
        }
        QCOMPARE(printed.join(QLatin1Char(' ')), name);
        bool onOneCard = false;
        for (int i = 0; i < kAvery5371.columns * kAvery5371.rows; ++i)
            onOneCard = onOneCard || inPoints(kAvery5371.cell(i)).contains(card);
        QVERIFY(onOneCard);
    }

    // Two names as long as names can be, in capitals, on the second line of a file folder
    // label: the line is taken onto a further line, both names are printed whole, and the
    // label's lines stand inside the real label, in the middle of its height.
    void fileFolderLabelPrintsTwoLongNamesWhole() {
        const QString cabinet = QStringLiteral("INSURANCE POLICIES AND CLAIMS, 1998-2006");
        const QString hanging = QStringLiteral("HOMEOWNERS AND AUTOMOBILE POLICIES, 2006");
        QCOMPARE(cabinet.size(), 40);
        QCOMPARE(hanging.size(), 40);
        const QStringList path{QStringLiteral("Long"), cabinet, hanging};
        PrintFixture fixture;
        fixture.folder.addTree({(path + QStringList{QStringLiteral("CLAIMS")}).join(u'/')});
        fixture.window->PopulateTree();
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("folders.pdf"));
        printToPdf(fixture, nodeKey(QStringLiteral("Hanging Folder"), path), 0, pdf,
                   [](Report&) {});
        QVERIFY2(pdfLetters(pdf).contains(withoutBlanks(cabinet + QStringLiteral(" - ") + hanging)),
                 qPrintable(pdfLetters(pdf)));
        const QRectF real = inPoints(kAvery5266.cell(0));
        const QRectF inside = inPoints(
            kAvery5266.cell(0).adjusted(kLabelMargin, kLabelMargin, -kLabelMargin, -kLabelMargin));
        QRectF block;
        const QList<PdfWord> words = pdfWords(pdf);
        QVERIFY(words.size() > 10);
        for (const PdfWord& word : words) {
            QVERIFY2(inside.contains(word.box), qPrintable(where(word)));
            block = block.isNull() ? word.box : block.united(word.box);
        }
        QVERIFY2(qAbs(block.center().y() - real.center().y()) < 2,
                 qPrintable(QStringLiteral("lines from %1 to %2, label from %3 to %4")
                                .arg(block.top())
                                .arg(block.bottom())
                                .arg(real.top())
                                .arg(real.bottom())));
    }

    // Letters that a font joins into one (fi, ffi, fl) are printed one by one, so that the
    // PDF's text holds the words as they were typed: on a report and on a label sheet.
    void pdfTextHoldsTheWordsAsTyped_data() {
        QTest::addColumn<int>("tab");
        QTest::newRow("document labels") << 0;
        QTest::newRow("document index report") << 1;
    }

    void pdfTextHoldsTheWordsAsTyped() {
        QFETCH(int, tab);
        const QString name = QStringLiteral("Office Affidavits Fifty fjords");
        PrintFixture fixture;
        fixture.folder.addRow(QStringLiteral("Ann/Tax/2006/Bank's/") + name);
        fixture.window->PopulateTree();
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("words.pdf"));
        printToPdf(fixture, kFolder, tab, pdf, [](Report&) {});
        QStringList printed;
        for (const PdfWord& word : pdfWords(pdf))
            printed << word.text;
        for (const QString& word : name.split(QLatin1Char(' ')))
            QVERIFY2(printed.contains(word), qPrintable(printed.join(QLatin1Char(' '))));
    }

    // Every index report, with names and a comment too long for their columns: every letter
    // of them is printed, no word leaves its column, and a row is as tall as what it prints.
    void indexReportsPrintEveryLetter_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<int>("depth");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("file cabinets")
            << "Folder Owner" << 1
            << QStringList{kCabinets.at(0), kHangingFolders.at(1), kDocuments.at(2), kLongComment};
        QTest::newRow("hanging folders") << "File Cabinet" << 2
                                         << QStringList{kHangingFolders.at(1), kFileFolders.at(2),
                                                        kDocuments.at(1), kLongComment};
        QTest::newRow("file folders")
            << "Hanging Folder" << 3
            << QStringList{kFileFolders.at(1), kDocuments.at(2), kLongComment};
        QTest::newRow("documents")
            << "File Folder" << 4 << QStringList{kDocuments.at(1), kDocuments.at(2), kLongComment};
    }

    void indexReportsPrintEveryLetter() {
        QFETCH(QString, level);
        QFETCH(int, depth);
        QFETCH(QStringList, values);
        PrintFixture fixture;
        addFitRows(fixture);
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("report.pdf"));
        const QStringList path = kFullPath.mid(0, depth);
        QList<QPair<double, double>> columns; // left and right edges, in points
        printToPdf(fixture, nodeKey(level, path), 1, pdf, [&](Report& report) {
            double left = report.Margin(QStringLiteral("LeftMargin"));
            const QList<ReportColumn>& list = report.Template().table.columns;
            for (int c = 0; c < list.size(); ++c) {
                const double right = c + 1 < list.size()
                                         ? left + list.at(c).width
                                         : report.Template().pageWidth -
                                               report.Margin(QStringLiteral("RightMargin"));
                columns.append({left / 20, right / 20});
                left = right;
            }
        });
        const QString letters = pdfLetters(pdf);
        for (const QString& value : values)
            QVERIFY2(letters.contains(withoutBlanks(value)), qPrintable(value));

        // The rows lie between the column headings and the page's foot.
        const QList<PdfWord> words = pdfWords(pdf);
        QVERIFY(!words.isEmpty());
        const auto heading = std::find_if(words.cbegin(), words.cend(), [](const PdfWord& w) {
            return w.text == QLatin1String("Comments");
        });
        QVERIFY(heading != words.cend());
        // The foot: a line of nine-point letters above the quarter-inch margin of Letter paper.
        const double footTop = 792 - 18 - 12;
        for (const PdfWord& word : words) {
            if (word.box.top() <= heading->box.bottom() || word.box.top() >= footTop)
                continue;
            QVERIFY2(std::any_of(columns.cbegin(), columns.cend(),
                                 [&](const QPair<double, double>& column) {
                                     return word.box.left() >= column.first &&
                                            word.box.right() <= column.second;
                                 }),
                     qPrintable(where(word)));
        }
    }

    // The name of the file folder takes two lines beside its first document; the rows below,
    // where it is left out, are one line tall.
    void rowsUnderALeftOutGroupAreOneLineTall() {
        PrintFixture fixture;
        addFitRows(fixture);
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("folders.pdf"));
        printToPdf(fixture, nodeKey(QStringLiteral("Hanging Folder"), kFullPath.mid(0, 3)), 1, pdf,
                   [](Report&) {});
        static const QRegularExpression plainDocument(QStringLiteral("^D\\d\\d$"));
        QMap<int, QList<double>> tops; // by page
        for (const PdfWord& word : pdfWords(pdf))
            if (plainDocument.match(word.text).hasMatch())
                tops[word.page] << word.box.top();
        int rows = 0;
        for (auto page = tops.begin(); page != tops.end(); ++page) {
            std::sort(page->begin(), page->end());
            rows += page->size();
            // Nine-point letters: one line and the gap below it take under 15 points, two over
            // 20. A later page begins with the file folder's name again, beside its top row.
            for (int i = page.key() == 1 ? 1 : 2; i < page->size(); ++i)
                QVERIFY2(page->at(i) - page->at(i - 1) < 15,
                         qPrintable(QStringLiteral("page %1: %2 points")
                                        .arg(page.key())
                                        .arg(page->at(i) - page->at(i - 1))));
        }
        QCOMPARE(rows, kDocuments.size() - kHardNames.size());
    }

    // The preview outlines the real labels of the sheet, not the boxes the margins point at:
    // on 5266 a line is drawn along the first real label's top edge (half an inch down) and
    // none along the top of the box 0.71 inch down.
    void previewOutlinesTheRealLabels() {
        PrintFixture fixture;
        addFitRows(fixture);
        QTemporaryDir out;
        QImage drawn(1224, 1584, QImage::Format_RGB32); // a pixel for every ten twips
        drawn.fill(Qt::white);
        printToPdf(fixture, nodeKey(QStringLiteral("Hanging Folder"), kFullPath.mid(0, 3)), 0,
                   out.filePath(QStringLiteral("labels.pdf")), [&](Report& report) {
                       // The outlines alone: the labels' texts stand across the place's top.
                       ReportPages outlines = report.Pages();
                       outlines.pages[0].texts.clear();
                       QPainter painter(&drawn);
                       PaintReportPage(painter, outlines, 0, QRectF(drawn.rect()), true);
                   });
        // Marked pixels in the rows of the image around a height, between the first label's
        // rounded corners.
        const auto marked = [&](double twips) {
            int count = 0;
            const int y = qRound(twips / 10);
            for (int row = y - 1; row <= y + 1; ++row)
                for (int x = 100; x < 550; ++x)
                    count += drawn.pixel(x, row) != qRgb(255, 255, 255);
            return count;
        };
        QVERIFY(marked(kAvery5266.cell(0).top()) > 0);
        QCOMPARE(marked(1022.4), 0);
        QVERIFY(marked(kAvery5266.cell(kAvery5266.columns * (kAvery5266.rows - 1)).bottom()) > 0);
    }

    // A comment of more lines than a page holds (85 lines of one letter, as long as a comment
    // can be) begins below the rows before it and goes on at the top of the next page: every
    // line is printed, in its order, above the page's foot.
    void aRowTallerThanAPageGoesOnOverTheNextPage() {
        PrintFixture fixture;
        addFitRows(fixture);
        QStringList lines;
        for (int i = 0; i < 85; ++i)
            lines << QString(QChar(u'a' + i % 26));
        const QString comment = lines.join(QStringLiteral("\r\n"));
        QVERIFY(comment.size() <= 255);
        fixture.folder.sql(QStringLiteral("UPDATE records SET Comments = ? WHERE Document = ?"),
                           {comment, kDocuments.at(kHardNames.size())});
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("tall.pdf"));
        printToPdf(fixture, nodeKey(QStringLiteral("File Folder"), kFullPath), 1, pdf,
                   [](Report&) {});
        static const QRegularExpression oneLetter(QStringLiteral("^[a-z]$"));
        QList<PdfWord> printed;
        for (const PdfWord& word : pdfWords(pdf))
            if (oneLetter.match(word.text).hasMatch())
                printed << word;
        std::stable_sort(printed.begin(), printed.end(), [](const PdfWord& a, const PdfWord& b) {
            return a.page != b.page ? a.page < b.page : a.box.top() < b.box.top();
        });
        QStringList texts;
        for (const PdfWord& word : printed) {
            texts << word.text;
            QVERIFY2(word.box.bottom() < 792 - 18 - 12, qPrintable(where(word)));
        }
        QCOMPARE(texts, lines);
        QCOMPARE(printed.first().page, 1);
    }
};

QTEST_MAIN(TestPrintFit)
#include "tst_print_fit.moc"
