/*
 * Renders the report and label templates with data built in the test and checks the laid-out
 * pages. It checks where each label rectangle falls on the sheets and that every text stays inside
 * its label or column and fits its font. It also checks how lines shrink, wrap, break inside words
 * or get cut with an ellipsis, and how the index reports title, paginate and group their rows.
 * Each test opens a template, hands a Recordset made by snapshot to the first table with
 * SetPrivateData, sets margins or formulas as needed, and then reads Pages(). Other tests load
 * broken or missing templates or misuse the engine objects, and expect numbered errors.
 */
#include "label_sheets.h"
#include "platform/reports/report_fonts.h"
#include "platform/reports/report_layout.h"
#include "platform/ui/events.h"
#include "tst_reports_fixture.h"

#include <QFile>
#include <QFontMetricsF>
#include <QTemporaryDir>
#include <array>

namespace {

// The rows of a label kind's SELECT: every column filled with a name of its own.
std::unique_ptr<Recordset> labelRows(const QString& templateName, int n) {
    // The template is opened here only to read its field names, in their order.
    const auto report = openTemplate(templateName);
    QStringList columns;
    for (const ReportField& field : report->Template().fields)
        columns << field.name;
    QList<QVariantList> rows;
    // Row i gives each column the text "<column> <i>", so a column named X holds "X 3" in row 3
    // and every printed text traces back to its row and field.
    for (int i = 1; i <= n; ++i) {
        QVariantList row;
        for (const QString& column : columns)
            row << QStringLiteral("%1 %2").arg(column).arg(i);
        rows << row;
    }
    return snapshot(columns, rows);
}

// Rows in the same column order cabinetRows uses, all under one owner, cabinet, hanging folder and
// file folder, so only the document and the comment change.
QList<QVariantList> indexRows(int n) {
    QList<QVariantList> rows;
    // Document names are padded to four digits, so row 7 gives "Receipt 0007" and text order
    // matches row order; every seventh row, such as 7 or 14, has a null comment.
    for (int i = 1; i <= n; ++i)
        rows << QVariantList{QStringLiteral("Smith"),
                             QStringLiteral("Taxes"),
                             QStringLiteral("2024"),
                             QStringLiteral("Receipts"),
                             QStringLiteral("Receipt %1").arg(i, 4, 10, QLatin1Char('0')),
                             i % 7 == 0 ? QVariant()
                                        : QVariant(QStringLiteral("Comment %1").arg(i))};
    return rows;
}

bool near(const QPointF& a, const QPointF& b) {
    // Half a twip on each axis absorbs rounding in computed positions such as 1022.4 + 964.8.
    return std::abs(a.x() - b.x()) < 0.5 && std::abs(a.y() - b.y()) < 0.5;
}

QStringList textsOf(const ReportPage& page) {
    // The page's texts in the order the page holds them.
    QStringList texts;
    for (const ReportText& text : page.texts)
        texts << text.text;
    return texts;
}

// The ellipsis character that ends a line cut short.
const QChar kEllipsis(0x2026);

double advance(const ReportPages& pages, const ReportText& text) {
    // The width the text takes in the font the page assigns it; tests let it pass the text's
    // rectangle width by half a unit for rounding.
    return QFontMetricsF(ReportQFont(pages.fonts.at(text.font))).horizontalAdvance(text.text);
}

// The texts of the label (of those of the page) whose real label holds the text's middle.
QList<QList<ReportText>> textsByLabel(const ReportPage& page) {
    // One list per real label of the sheet, in the order of page.sheetLabels.
    QList<QList<ReportText>> labels(page.sheetLabels.size());
    for (const ReportText& text : page.texts) {
        // A text goes to every label that holds its centre and to none if no label holds it, so a
        // stray text makes no list fail here.
        for (int i = 0; i < page.sheetLabels.size(); ++i)
            if (page.sheetLabels.at(i).contains(text.rect.center()))
                labels[i] << text;
    }
    return labels;
}

// A File Cabinet Index Report of one owner with the given cabinet, hanging folder, file
// folder, documents and comment on every document.
std::unique_ptr<Recordset> cabinetRows(const QString& cabinet, const QString& hanging,
                                       const QString& folder, const QStringList& documents,
                                       const QString& comment) {
    QList<QVariantList> rows;
    for (const QString& document : documents)
        rows << QVariantList{QStringLiteral("Ann"), cabinet, hanging, folder, document, comment};
    return snapshot(kReportColumns, rows);
}

} // namespace

class TestReports : public QObject {
    Q_OBJECT

private:
    // One row for each label template: its file, where its first label starts (twips from the
    // page's top and left) and its real sheet.
    static void addEverySheet() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("left");
        QTest::addColumn<int>("sheet");
        // The sheet column indexes the array of four real sheets that the tests build in this same
        // order, so the rows must keep this order.
        QTest::newRow("5160") << "lbl5160.rpt" << 720.0 << 274.0 << 0;
        QTest::newRow("5266") << "lbl5266.rpt" << 1022.4 << 1080.0 << 1;
        QTest::newRow("11137") << "lbl11137.rpt" << 1800.0 << 1080.0 << 2;
        QTest::newRow("5371") << "lbl5371.rpt" << 720.0 << 1080.0 << 3;
    }

private slots:
    // Fixes today's date so that the index report's date line reads "12/17/2026" on whatever day
    // the tests run.
    void init() { Clock::setToday(QDate(2026, 12, 17)); }
    // Sets the clock back to a null QDate after each test.
    void cleanup() { Clock::setToday(QDate()); }

    // The margins are those the print run computes for the first label's row and column.
    void labelRectangles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("left");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QPointF>("first");
        QTest::addColumn<QPointF>("second");
        QTest::addColumn<int>("onPage1");
        QTest::addColumn<QPointF>("page2First");
        QTest::addColumn<QPointF>("page2Last");
        QTest::addColumn<QSizeF>("size");
        // From row 0, column 0, the 35 labels fill 30 cells on the first page, 3 columns of 10
        // rows, with columns 3960 twips apart (274 to 4234). The 5 left over start again at (274,
        // 720), and the fifth lands in row 1, column 1, at (4234, 2160), one 1440-twip row down.
        QTest::newRow("5160 row 0 column 0")
            << "lbl5160.rpt" << 720.0 << 274.0 << 35 << QPointF(274, 720) << QPointF(4234, 720)
            << 30 << QPointF(274, 720) << QPointF(4234, 2160) << QSizeF(3787.2, 1440);
        // Starting at row 3, column 2, the first page holds that cell plus rows 4 to 9, 1 + 6 × 3
        // = 19 labels. The second label wraps to row 4 at (274, 6480), and the second page starts
        // at its first cell whatever the margins were.
        QTest::newRow("5160 row 3 column 2")
            << "lbl5160.rpt" << 5040.0 << 8194.0 << 25 << QPointF(8194, 5040) << QPointF(274, 6480)
            << 19 << QPointF(274, 720) << QPointF(8194, 2160) << QSizeF(3787.2, 1440);
        QTest::newRow("5266 row 0 column 1")
            << "lbl5266.rpt" << 1022.4 << 6840.0 << 31 << QPointF(6840, 1022.4)
            << QPointF(1080, 1987.2) << 29 << QPointF(1080, 1022.4) << QPointF(6840, 1022.4)
            << QSizeF(4950, 720);
        // These labels are 964.8 twips apart down the page, so row 14 lies at 1022.4 + 14 × 964.8
        // = 14529.6, the last row; only its two columns fit on page 1.
        QTest::newRow("5266 row 14 column 0")
            << "lbl5266.rpt" << 14529.6 << 1080.0 << 3 << QPointF(1080, 14529.6)
            << QPointF(6840, 14529.6) << 2 << QPointF(1080, 1022.4) << QPointF(1080, 1022.4)
            << QSizeF(4950, 720);
        QTest::newRow("11137 row 9 column 1")
            << "lbl11137.rpt" << 8280.0 << 6120.0 << 3 << QPointF(6120, 8280) << QPointF(1080, 1800)
            << 1 << QPointF(1080, 1800) << QPointF(6120, 1800) << QSizeF(5040, 720);
        // Margins past the last column and row start at the last cell, (6840, 14529.6), rather
        // than off the sheet, so one label goes on page 1.
        QTest::newRow("5266 beyond its last column and row")
            << "lbl5266.rpt" << 15494.4 << 12600.0 << 2 << QPointF(6840, 14529.6)
            << QPointF(1080, 1022.4) << 1 << QPointF(1080, 1022.4) << QPointF(1080, 1022.4)
            << QSizeF(4950, 720);
        QTest::newRow("5371 row 4 column 1")
            << "lbl5371.rpt" << 12240.0 << 6120.0 << 2 << QPointF(6120, 12240) << QPointF(1080, 720)
            << 1 << QPointF(1080, 720) << QPointF(1080, 720) << QSizeF(5040, 2880);
    }

    void labelRectangles() {
        QFETCH(QString, name);
        QFETCH(double, top);
        QFETCH(double, left);
        QFETCH(int, rows);
        QFETCH(QPointF, first);
        QFETCH(QPointF, second);
        QFETCH(int, onPage1);
        QFETCH(QPointF, page2First);
        QFETCH(QPointF, page2Last);
        QFETCH(QSizeF, size);
        const auto report = openTemplate(name);
        const auto data = labelRows(name, rows);
        // The data go to the first table, with tables counted from 1, under option 3;
        // engineObjectsRefuseWhatTheyDoNotHave shows that option 2 is refused.
        report->Database().Tables().Item(1).SetPrivateData(3, *data);
        report->SetMargin(QStringLiteral("TopMargin"), top);
        report->SetMargin(QStringLiteral("LeftMargin"), left);
        const ReportPages& pages = report->Pages();
        // Every row of the table is sized to spill over onto exactly a second page.
        QCOMPARE(pages.pages.size(), 2);
        const QList<QRectF>& page1 = pages.pages.at(0).labels;
        QCOMPARE(page1.size(), onPage1);
        QVERIFY2(near(page1.at(0).topLeft(), first),
                 qPrintable(QStringLiteral("%1,%2").arg(page1.at(0).x()).arg(page1.at(0).y())));
        // With only one label on page 1, the expected second position is the first label of page
        // 2.
        if (onPage1 > 1)
            QVERIFY(near(page1.at(1).topLeft(), second));
        else
            QVERIFY(near(pages.pages.at(1).labels.at(0).topLeft(), second));
        QCOMPARE(page1.at(0).size(), size);
        const QList<QRectF>& page2 = pages.pages.at(1).labels;
        // Every row left over after page 1 must be on page 2, with none dropped.
        QCOMPARE(page2.size(), rows - onPage1);
        QVERIFY(near(page2.first().topLeft(), page2First));
        QVERIFY(near(page2.last().topLeft(), page2Last));
        // No label rectangle may reach outside the page, whichever margins started it.
        for (const ReportPage& page : pages.pages)
            for (const QRectF& label : page.labels)
                QVERIFY(QRectF(QPointF(0, 0), pages.pageSize).contains(label));
    }

    // Every label shows its own row's values, inside its own rectangle, as the formatter
    // gives them.
    void labelTextsStayInTheirLabel() {
        const auto report = openTemplate(QStringLiteral("lbl5160.rpt"));
        const auto data =
            snapshot(kDocumentLabelColumns,
                     {{QStringLiteral("Lease ch39Main Stch39"), QStringLiteral("Housing"),
                       QStringLiteral("Home"), QStringLiteral("Cabinet")},
                      {QStringLiteral("A document whose name is far too long for its label"),
                       QStringLiteral("Housing"), QVariant(), QStringLiteral("Cabinet")}});
        report->Database().Tables().Item(1).SetPrivateData(3, *data);
        // The formatter runs on each value before it is printed; here it turns each "ch39" into an
        // apostrophe, and the first label's expected texts show that it ran.
        report->SetValueFormatter([](const QString&, const QVariant& value) {
            return value.toString().replace(QStringLiteral("ch39"), QStringLiteral("'"));
        });
        const ReportPage& page = report->Pages().pages.at(0);
        QCOMPARE(page.labels.size(), 2);
        QStringList first;
        QStringList second;
        for (const ReportText& text : page.texts) {
            // A text belongs to the first label if it lies wholly inside it; otherwise it must lie
            // wholly inside the second.
            const bool inFirst = page.labels.at(0).contains(text.rect);
            QVERIFY(inFirst || page.labels.at(1).contains(text.rect));
            (inFirst ? first : second) << text.text;
        }
        QCOMPARE(first, (QStringList{"Lease 'Main St'", "Housing", "Home", "Cabinet"}));
        // The long name goes on on a second line; the empty hanging folder leaves its line out.
        QCOMPARE(second.size(), 4);
        QCOMPARE(second.mid(0, 2).join(QLatin1Char(' ')),
                 QStringLiteral("A document whose name is far too long for its label"));
        // After the two pieces of the long name come only the two filled values.
        QCOMPARE(second.mid(2), (QStringList{"Housing", "Cabinet"}));
    }

    // A full sheet from its first label, so that its last row and column are used too, with
    // names as hard as they come: every text lies on the real label of its cell, kLabelMargin
    // inside its edges, its letters fit its box, it is set no smaller than kSmallestPoints and
    // shortened only at that size; every name is printed whole everywhere.
    void labelTextsStayOnTheRealLabel_data() { addEverySheet(); }

    void labelTextsStayOnTheRealLabel() {
        QFETCH(QString, name);
        QFETCH(double, top);
        QFETCH(double, left);
        QFETCH(int, sheet);
        // The real sheet under the template, picked by the row's sheet index.
        const RealSheet real = std::array{kAvery5160, kAvery5266, kAvery11137, kAvery5371}[sheet];
        const auto report = openTemplate(name);
        QStringList columns;
        for (const ReportField& field : report->Template().fields)
            columns << field.name;
        // Exactly one row per cell, so the full sheet makes one page and its last row and column
        // are used.
        const int cells = real.columns * real.rows;
        QList<QVariantList> rows;
        for (int i = 0; i < cells; ++i) {
            QVariantList row;
            for (int k = 0; k < columns.size(); ++k)
                row << kHardNames.at((i + k) % kHardNames.size());
            rows << row;
        }
        const auto data = snapshot(columns, rows);
        report->Database().Tables().Item(1).SetPrivateData(3, *data);
        report->SetMargin(QStringLiteral("TopMargin"), top);
        report->SetMargin(QStringLiteral("LeftMargin"), left);
        const ReportPages& pages = report->Pages();
        QCOMPARE(pages.pages.size(), 1);
        const ReportPage& page = pages.pages.at(0);
        QCOMPARE(page.labels.size(), cells);
        const QList<QList<ReportText>> labels = textsByLabel(page);
        for (int i = 0; i < cells; ++i) {
            // The printable part of the real cell, kLabelMargin in from each edge.
            const QRectF paper =
                real.cell(i).adjusted(kLabelMargin, kLabelMargin, -kLabelMargin, -kLabelMargin);
            QVERIFY(!labels.at(i).isEmpty());
            QString printed;
            for (const ReportText& text : labels.at(i)) {
                const double points = pages.fonts.at(text.font).points;
                const QString where = QStringLiteral("label %1: \"%2\" in %3 pt at %4,%5 %6 x %7")
                                          .arg(i)
                                          .arg(text.text)
                                          .arg(points)
                                          .arg(text.rect.x())
                                          .arg(text.rect.y())
                                          .arg(text.rect.width())
                                          .arg(text.rect.height());
                QVERIFY2(paper.contains(text.rect), qPrintable(where));
                QVERIFY2(advance(pages, text) <= text.rect.width() + 0.5, qPrintable(where));
                QVERIFY2(points >= kSmallestPoints, qPrintable(where));
                // A cut line is allowed only once the font is already at its smallest size.
                if (text.text.endsWith(kEllipsis))
                    QVERIFY2(points == kSmallestPoints, qPrintable(where));
                // Texts are joined with nothing between them, so a name broken across lines reads
                // whole again.
                printed += text.text;
            }
            for (int k = 0; k < columns.size(); ++k)
                QVERIFY2(withoutBlanks(printed).contains(
                             withoutBlanks(kHardNames.at((i + k) % kHardNames.size()))),
                         qPrintable(printed));
        }
    }

    // The lines of a label stand in the middle of its real label's width: a line's box, which
    // the longest line fills, leaves the same room on the real label's left and right, in every
    // column of the sheet, and at least kLabelMargin.
    void labelLinesStandInTheMiddleOfTheRealLabel_data() { addEverySheet(); }

    void labelLinesStandInTheMiddleOfTheRealLabel() {
        QFETCH(QString, name);
        QFETCH(double, top);
        QFETCH(double, left);
        QFETCH(int, sheet);
        const RealSheet real = std::array{kAvery5160, kAvery5266, kAvery11137, kAvery5371}[sheet];
        const int cells = real.columns * real.rows;
        const auto report = openTemplate(name);
        const auto data = labelRows(name, cells);
        report->Database().Tables().Item(1).SetPrivateData(3, *data);
        report->SetMargin(QStringLiteral("TopMargin"), top);
        report->SetMargin(QStringLiteral("LeftMargin"), left);
        const ReportPage& page = report->Pages().pages.at(0);
        QCOMPARE(page.labels.size(), cells);
        const QList<QList<ReportText>> labels = textsByLabel(page);
        for (int i = 0; i < cells; ++i) {
            const QRectF label = real.cell(i);
            QVERIFY(!labels.at(i).isEmpty());
            for (const ReportText& text : labels.at(i)) {
                // Room in twips between the text's box and the real label's edges; the message
                // shows it in points by dividing by 20.
                const double leftRoom = text.rect.left() - label.left();
                const double rightRoom = label.right() - text.rect.right();
                const QString where = QStringLiteral("label %1: \"%2\" %3 pt on the left, %4 pt "
                                                     "on the right")
                                          .arg(i)
                                          .arg(text.text)
                                          .arg(leftRoom / 20)
                                          .arg(rightRoom / 20);
                // The two sides may differ by less than 20 twips, one point in the message's
                // terms.
                QVERIFY2(std::abs(leftRoom - rightRoom) < 20, qPrintable(where));
                QVERIFY2(std::min(leftRoom, rightRoom) >= kLabelMargin, qPrintable(where));
            }
        }
    }

    // A label too short for its lines (its place and the real label under it) sets them all
    // smaller, down to kSmallestPoints, and then leaves out the lines that still do not fit; a
    // name taken onto further lines that is cut short ends in "…".
    void labelsTooShortForTheirLines_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("height");
        QTest::addColumn<QByteArray>("shorter");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("printed");
        // Document labels 480 twips tall keep only the first value, "Lease"; the other three lines
        // are left out.
        QTest::newRow("document labels")
            << "lbl5160.rpt" << QByteArray("\"height\": 1440,") << QByteArray("\"height\": 480,")
            << QStringList{"Lease", "Housing", "Home", "Office"} << "Lease";
        // On the card only the heading and the start of the name survive: the heading whole, then
        // a line that begins with "WWW" and, being cut, ends in the ellipsis.
        QTest::newRow("cabinet cards")
            << "lbl5371.rpt" << QByteArray("\"height\": 2880,") << QByteArray("\"height\": 900,")
            << QStringList{kHardNames.at(2)} << "File Cabinet|WWW";
    }

    void labelsTooShortForTheirLines() {
        QFETCH(QString, name);
        QFETCH(QByteArray, height);
        QFETCH(QByteArray, shorter);
        QFETCH(QStringList, values);
        QFETCH(QString, printed);
        QFile installed(QStringLiteral(TESSALEAF_REPORT_SOURCE "/") + name);
        QVERIFY(installed.open(QIODevice::ReadOnly));
        QByteArray content = installed.readAll();
        // The height text must appear exactly twice, so that replacing it shrinks both the label's
        // place and its real label; a template changed elsewhere fails here instead of testing the
        // wrong height.
        QCOMPARE(content.count(height), 2); // the place and the real label
        QTemporaryDir folder;
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content.replace(height, shorter));
        file.close();
        // The edited copy is loaded from the temporary folder, not through openTemplate.
        const auto report = ReportApplication().OpenReport(file.fileName());
        QStringList columns;
        QVariantList row;
        // Values fill the template's first fields in order, and fields past values.size() get no
        // column.
        for (int i = 0; i < values.size(); ++i) {
            columns << report->Template().fields.at(i).name;
            row << values.at(i);
        }
        const auto data = snapshot(columns, {row});
        report->Database().Tables().Item(1).SetPrivateData(3, *data);
        const ReportPages& pages = report->Pages();
        const ReportPage& page = pages.pages.at(0);
        const double padding = report->Template().labels.padding;
        // The first real label, shrunk by the template's own label padding.
        const QRectF inner = page.sheetLabels.at(0).adjusted(padding, padding, -padding, -padding);
        QStringList texts;
        for (const ReportText& text : page.texts) {
            QVERIFY(inner.contains(text.rect));
            QVERIFY(advance(pages, text) <= text.rect.width() + 0.5);
            // Every text left is at kSmallestPoints, so shrinking went all the way down before
            // lines were dropped.
            QCOMPARE(pages.fonts.at(text.font).points, kSmallestPoints);
            texts << text.text;
        }
        // Each expected line in full, or its beginning followed by the "…" that cuts it.
        const QStringList expected = printed.split(QLatin1Char('|'));
        QCOMPARE(texts.size(), expected.size());
        for (int i = 0; i < texts.size(); ++i)
            QVERIFY2(texts.at(i) == expected.at(i) || (texts.at(i).startsWith(expected.at(i)) &&
                                                       texts.at(i).endsWith(kEllipsis)),
                     qPrintable(texts.join(QLatin1Char('|'))));
    }

    // The longest name a cabinet can have, with blanks, is printed whole on its card, taken
    // onto further lines in the card's own letter size.
    void cardNamesWrapBeforeTheyShrink() {
        const QString name = kHardNames.at(3);
        // The name is 40 characters, the same cap brokenWordsLeaveNoLoneLetter puts on its values.
        QCOMPARE(name.size(), 40);
        const auto report = openTemplate(QStringLiteral("lbl5371.rpt"));
        // A recordset of one column, so the card prints only the heading and this name.
        const auto data = snapshot({QStringLiteral("File_Cabinet")}, {{name}});
        report->Database().Tables().Item(1).SetPrivateData(3, *data);
        const ReportPages& pages = report->Pages();
        const ReportPage& page = pages.pages.at(0);
        QStringList lines = textsOf(page);
        QCOMPARE(lines.takeFirst(), QStringLiteral("File Cabinet"));
        QVERIFY(lines.size() > 1);
        // Joining the lines with single blanks gives the name back, so it was broken only at its
        // blanks.
        QCOMPARE(lines.join(QLatin1Char(' ')), name);
        const QRectF card =
            kAvery5371.cell(0).adjusted(kLabelMargin, kLabelMargin, -kLabelMargin, -kLabelMargin);
        for (int i = 0; i < page.texts.size(); ++i) {
            const ReportText& text = page.texts.at(i);
            QVERIFY(card.contains(text.rect));
            QVERIFY(advance(pages, text) <= text.rect.width() + 0.5);
            // The heading is skipped; every line of the name stays at 18 points, with no
            // shrinking.
            if (i > 0)
                QCOMPARE(pages.fonts.at(text.font).points, 18.0);
        }
    }

    // A word wider than its column is broken inside, so that every letter of it is printed,
    // each piece within its column.
    void longWordsBreakInsideTheirColumn() {
        // Five values, one per column of the template in order: cabinet, hanging folder, file
        // folder, one document and a comment. The document is 40 W's, and the comment is 200
        // letters with no blank.
        const QStringList values{kHardNames.at(0),
                                 QStringLiteral("Kontoauszuege_Girokonto_2006_Sparkasse_X"),
                                 kHardNames.at(1), QString(40, QLatin1Char('W')),
                                 QStringLiteral("Abcdefghij").repeated(20)};
        const auto report = openTemplate(QStringLiteral("FileCabinetIdxRpt.rpt"));
        const auto data =
            cabinetRows(values.at(0), values.at(1), values.at(2), {values.at(3)}, values.at(4));
        report->Database().Tables().Item(1).SetPrivateData(3, *data);
        const ReportPages& pages = report->Pages();
        QCOMPARE(pages.pages.size(), 1);
        const ReportPage& page = pages.pages.at(0);
        const QList<ReportColumn>& columns = report->Template().table.columns;
        QCOMPARE(columns.size(), values.size());
        // Columns are walked left to right from 360 twips, each as wide as the template says; the
        // last one runs to 12240 - 360.
        double columnLeft = 360;
        for (int c = 0; c < columns.size(); ++c) {
            const double columnRight =
                c + 1 < columns.size() ? columnLeft + columns.at(c).width : 12240 - 360;
            QStringList pieces;
            for (const ReportText& text : page.texts) {
                // Not the page's title, header or foot, which span several columns.
                if (text.rect.left() <= columnLeft || text.rect.left() >= columnRight ||
                    text.rect.width() >= columnRight - columnLeft)
                    continue;
                // Each kept piece must end within its column and fit its own box.
                QVERIFY2(text.rect.right() <= columnRight, qPrintable(text.text));
                QVERIFY2(advance(pages, text) <= text.rect.width() + 0.5, qPrintable(text.text));
                pieces << text.text;
            }
            // The column's heading plus at least two pieces, so every value was really broken.
            QVERIFY(pieces.size() > 2);
            pieces.removeFirst(); // the column's heading
            // Joined with nothing between them, the pieces must give the value back exactly, so no
            // letter is lost or repeated at a break.
            QCOMPARE(pieces.join(QString()), values.at(c));
            columnLeft = columnRight;
        }
    }

    // A value that its column leaves out under the same value takes no room: below the first
    // row, rows are one line tall though the group names would take several lines.
    void rowsAreAsTallAsTheCellsTheyPrint() {
        QStringList documents;
        for (int i = 1; i <= 12; ++i)
            documents << QStringLiteral("Receipt %1").arg(i, 2, 10, QLatin1Char('0'));
        const auto documentTops = [&](const QString& cabinet, const QString& hanging,
                                      const QString& folder) {
            const auto report = openTemplate(QStringLiteral("FileCabinetIdxRpt.rpt"));
            const auto data =
                cabinetRows(cabinet, hanging, folder, documents, QStringLiteral("Paid"));
            report->Database().Tables().Item(1).SetPrivateData(3, *data);
            // The document column's left edge is 360 twips plus three columns of 2200, which the
            // template's first three columns must measure; a text starting within 200 twips after
            // it counts.
            const double documentLeft = 360 + 2200 * 3;
            QList<double> tops;
            for (const ReportText& text : report->Pages().pages.at(0).texts)
                if (text.rect.left() > documentLeft && text.rect.left() < documentLeft + 200 &&
                    text.text.startsWith(QLatin1String("Receipt ")))
                    tops << text.rect.top();
            return tops;
        };
        const QList<double> oneLine =
            documentTops(QStringLiteral("Taxes"), QStringLiteral("2006"), QStringLiteral("Bank"));
        const QList<double> wrapped =
            documentTops(QStringLiteral("Steuererklaerung Einkommensteuer 2006"),
                         QStringLiteral("Kontoauszuege Girokonto Sparkasse"),
                         QStringLiteral("Belege und Quittungen Haushalt"));
        QCOMPARE(oneLine.size(), documents.size());
        QCOMPARE(wrapped.size(), documents.size());
        // One line's height is taken as the gap between the second and third rows of the short
        // names.
        const double pitch = oneLine.at(2) - oneLine.at(1);
        QVERIFY(wrapped.at(1) - wrapped.at(0) > 2 * pitch); // the first row prints the groups
        // From the third row on, each gap must equal that height within half a twip, however long
        // the group names are.
        for (int i = 2; i < wrapped.size(); ++i)
            QVERIFY2(std::abs(wrapped.at(i) - wrapped.at(i - 1) - pitch) < 0.5,
                     qPrintable(QStringLiteral("row %1: %2 twips, one line %3")
                                    .arg(i + 1)
                                    .arg(wrapped.at(i) - wrapped.at(i - 1))
                                    .arg(pitch)));
    }

    // A word wider than its column or card is broken inside it, and no line holds a lone
    // letter of it: each way round a 40-letter word, every piece has two letters or more and the
    // pieces give the word whole. A name broken at a blank goes on at the column's edge, also
    // where a number follows a number ("2023 1"), which is no place to break inside a word.
    void brokenWordsLeaveNoLoneLetter_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("values");
        // Every rotation of the word: "abc" gives "abc", "bca" and "cab", so a 40-letter word
        // gives 40 values.
        const auto eachWayRound = [](const QString& word) {
            QStringList words;
            for (int turn = 0; turn < word.size(); ++turn)
                words << word.mid(turn) + word.left(turn);
            return words;
        };
        QTest::newRow("report column")
            << "FileCabinetIdxRpt.rpt"
            << "Document"
            << eachWayRound(QStringLiteral("Grundsteuermessbescheidgenehmigungsakten"));
        QTest::newRow("5371 card")
            << "lbl5371.rpt"
            << "File_Cabinet"
            << eachWayRound(QStringLiteral("Wohnungsbaufoerderungsmittelbewilligungs"));
        QTest::newRow("report column, numbered names")
            << "FileCabinetIdxRpt.rpt"
            << "File_Cabinet"
            << QStringList{"INSURANCE POLICIES AND CLAIMS, 1998-20 1", "Medical records 2023 1",
                           "Bank statements Jan 2023 1"};
        QTest::newRow("5371 card, numbered names")
            << "lbl5371.rpt"
            << "File_Cabinet"
            << QStringList{"INSURANCE POLICIES AND CLAIMS, 1998-20 1", "Utility bills Jan 2023 1",
                           "Kontoauszuege 2023 1"};
    }

    void brokenWordsLeaveNoLoneLetter() {
        QFETCH(QString, name);
        QFETCH(QString, field);
        QFETCH(QStringList, values);
        const auto report = openTemplate(name);
        QStringList columns;
        for (const ReportField& reportField : report->Template().fields)
            columns << reportField.name;
        QList<QVariantList> rows;
        for (const QString& value : values) {
            // Values over 40 characters fail the test here, before anything is printed.
            QCOMPARE_LE(value.size(), 40);
            QVariantList row;
            for (const QString& column : columns)
                row << (column == field ? value : QStringLiteral("Ann"));
            rows << row;
        }
        const auto data = snapshot(columns, rows);
        report->Database().Tables().Item(1).SetPrivateData(3, *data);
        // Every line of a value is a part of it; no other text is.
        QStringList pieces;
        // Pages are walked in order and texts in page order, so the pieces keep the order the rows
        // were printed in.
        for (const ReportPage& page : report->Pages().pages)
            for (const QString& text : textsOf(page))
                if (std::any_of(values.cbegin(), values.cend(),
                                [&](const QString& value) { return value.contains(text); }))
                    pieces << text;
        const QString printed = pieces.join(QLatin1Char('|'));
        // The pieces give each value whole, in order; where a line ends inside a word, the
        // line keeps two letters of the word or more, and so does the next.
        qsizetype piece = 0;
        for (const QString& value : values) {
            qsizetype at = 0;
            qsizetype lines = 0;
            bool insideAWord = false;
            // For example, "abcdef" printed as "abc" and "def" moves at to 3, where 'd' is not a
            // blank. So "abc" must end in a word of two letters or more, and "def" must begin with
            // one.
            while (at < value.size()) {
                QVERIFY2(piece < pieces.size(), qPrintable(printed));
                const QString& line = pieces.at(piece++);
                QVERIFY2(!line.isEmpty() && !line.front().isSpace(), qPrintable(printed));
                // The line must be exactly the next stretch of the value, starting at at.
                QVERIFY2(QStringView(value).sliced(at).startsWith(line), qPrintable(printed));
                if (insideAWord)
                    QVERIFY2(line.section(QLatin1Char(' '), 0, 0).size() >= 2, qPrintable(printed));
                at += line.size();
                insideAWord = at < value.size() && !value.at(at).isSpace();
                if (insideAWord)
                    QVERIFY2(line.section(QLatin1Char(' '), -1).size() >= 2, qPrintable(printed));
                // Blanks at a break are printed on neither line, so they are stepped over.
                while (at < value.size() && value.at(at).isSpace())
                    ++at;
                ++lines;
            }
            QVERIFY2(lines >= 2, qPrintable(value)); // every value is broken
        }
        // Every collected piece belongs to some value in turn, and none is left over.
        QCOMPARE(piece, pieces.size());
    }

    void indexReportIsATitledPaginatedTable() {
        const auto report = openTemplate(QStringLiteral("DocumentIdxRpt.rpt"));
        const auto data = snapshot(kReportColumns, indexRows(150));
        report->Database().Tables().Item(1).SetPrivateData(3, *data);
        FormulaFields& formulas = report->FormulaFields();
        // Formulas are found by name, counting from 1; the owner is set to an empty text and the
        // selection to a quoted one.
        for (int i = 1; i <= formulas.Count(); ++i) {
            if (formulas.Item(i).Name() == QLatin1String("SelectedRecords"))
                formulas.Item(i).SetText(QStringLiteral("'Documents named \"Receipt*\" = all'"));
            if (formulas.Item(i).Name() == QLatin1String("ReportOwner"))
                formulas.Item(i).SetText(QStringLiteral("''"));
        }
        const ReportPages& pages = report->Pages();
        // 150 rows do not fit on two pages.
        QVERIFY(pages.pages.size() >= 3);
        QStringList documents;
        for (int p = 0; p < pages.pages.size(); ++p) {
            const ReportPage& page = pages.pages.at(p);
            const QStringList texts = textsOf(page);
            // Every page repeats the title as its first text, followed by the header lines checked
            // below.
            QCOMPARE(texts.first(), QStringLiteral("Document Index Report"));
            // The date comes from the clock fixed in init, and the page count is the real number
            // of pages.
            for (const QString& line :
                 {QStringLiteral("Folder Owner: Smith"), QStringLiteral("File Cabinet: Taxes"),
                  QStringLiteral("Hanging Folder: 2024"), QStringLiteral("File Folder: Receipts"),
                  QStringLiteral("Selection: Documents named \"Receipt*\" = all"),
                  QStringLiteral("Document"), QStringLiteral("Comments"),
                  QStringLiteral("12/17/2026"),
                  QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages.pages.size())})
                QVERIFY2(texts.contains(line), qPrintable(line));
            // An empty owner leaves the "Prepared for" line out entirely.
            QVERIFY(!texts.join(QLatin1Char('|')).contains(QStringLiteral("Prepared for")));
            for (const ReportText& text : page.texts) {
                // Nothing may be printed in the last 360 twips at the page's bottom and right,
                // with 0.01 allowed for rounding.
                QVERIFY(text.rect.bottom() <= pages.pageSize.height() - 360 + 0.01);
                QVERIFY(text.rect.right() <= pages.pageSize.width() - 360 + 0.01);
                if (text.text.startsWith(QLatin1String("Receipt ")))
                    documents << text.text;
            }
        }
        QStringList expected;
        for (int i = 1; i <= 150; ++i)
            expected << QStringLiteral("Receipt %1").arg(i, 4, 10, QLatin1Char('0'));
        // All 150 documents appear once each and in order across the pages, so no row is lost or
        // repeated at a page break.
        QCOMPARE(documents, expected);
    }

    // A column that does not repeat leaves out a value equal to the row above, but not at the
    // top of a page.
    void groupColumnsShowEachValueOncePerPage() {
        const auto report = openTemplate(QStringLiteral("FileFolderIdxRpt.rpt"));
        const auto data = snapshot(kReportColumns, indexRows(120));
        report->Database().Tables().Item(1).SetPrivateData(3, *data);
        const ReportPages& pages = report->Pages();
        QVERIFY(pages.pages.size() >= 2);
        // All 120 rows share the file folder "Receipts", and it prints once on each page, because
        // a page's top row shows its group value again.
        for (const ReportPage& page : pages.pages)
            QCOMPARE(textsOf(page).count(QStringLiteral("Receipts")), 1);
    }

    // A group's value is left out only under the same group: the same hanging folder and file
    // folder names in the next cabinet are printed again.
    void groupValuesShowAgainInTheNextGroup() {
        const auto report = openTemplate(QStringLiteral("FileCabinetIdxRpt.rpt"));
        // groupRows comes from the fixture, and the counts below follow from its rows.
        const auto data = snapshot(kReportColumns, groupRows());
        report->Database().Tables().Item(1).SetPrivateData(3, *data);
        const QStringList texts = textsOf(report->Pages().pages.at(0));
        QCOMPARE(texts.count(QStringLiteral("Home")), 1);
        QCOMPARE(texts.count(QStringLiteral("Taxes")), 1);
        QCOMPARE(texts.count(QStringLiteral("2024")), 2);
        QCOMPARE(texts.count(QStringLiteral("2025")), 1);
        QCOMPARE(texts.count(QStringLiteral("Bank")), 3);
    }

    void emptyDataGiveOnePage() {
        const auto report = openTemplate(QStringLiteral("FileCabinetIdxRpt.rpt"));
        const auto data = snapshot(kReportColumns, {});
        report->Database().Tables().Item(1).SetPrivateData(3, *data);
        // No rows still give one page, which states its page count.
        QCOMPARE(report->Pages().pages.size(), 1);
        QVERIFY(textsOf(report->Pages().pages.at(0)).contains(QStringLiteral("Page 1 of 1")));
    }

    void invalidTemplates_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        // The valid template text that every row below edits, read once here.
        const QByteArray valid = [] {
            QFile file(QStringLiteral(TESSALEAF_REPORT_SOURCE "/lbl5371.rpt"));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        QTest::newRow("not JSON") << QByteArray("{ \"format\": ") << "not a report template";
        QTest::newRow("another program's file")
            << QByteArray("PK\x03\x04 binary") << "not a report template";
        // Each edit replaces an exact piece of the installed file's text, down to the newline and
        // indentation in the paper entry. If a piece is not found, the content stays valid and the
        // template loads, so the test fails.
        QTest::newRow("another format")
            << QByteArray(valid).replace("tessaleaf-report", "other") << "version";
        QTest::newRow("labels off the page")
            << QByteArray(valid).replace("\"rows\": 5", "\"rows\": 6") << "do not fit";
        QTest::newRow("real labels off the page")
            << QByteArray(valid).replace("\"paper\": {\n      \"top\": 720",
                                         "\"paper\": {\n      \"top\": 2000")
            << "the paper's labels do not fit";
        // The reason checked is the unknown placeholder itself, so the message must quote it.
        QTest::newRow("unknown placeholder")
            << QByteArray(valid).replace("{File_Cabinet}", "{Cabinet}") << "{Cabinet}";
        QTest::newRow("unknown kind")
            << QByteArray(valid).replace("\"labels\",", "\"chart\",") << "kind";
    }

    void invalidTemplates() {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        // The bad content is saved under a real template's name, so only its content can cause the
        // error.
        const QString path = folder.filePath(QStringLiteral("lbl5371.rpt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        QString description;
        // errorNumberOf runs the call, returns the error number it raises and fills description.
        QCOMPARE(errorNumberOf([&] { ReportApplication().OpenReport(path); }, &description),
                 reportErrorTemplate);
        QVERIFY2(description.contains(path) && description.contains(reason),
                 qPrintable(description));
    }

    void missingTemplateIsNamed() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("DocumentIdxRpt.rpt"));
        QString description;
        QCOMPARE(errorNumberOf([&] { ReportApplication().OpenReport(path); }, &description),
                 reportErrorTemplate);
        // The whole message is checked, and it quotes the full path that was looked for.
        QCOMPARE(description,
                 QStringLiteral("The report template '%1' could not be found.").arg(path));
    }

    void engineObjectsRefuseWhatTheyDoNotHave() {
        const auto report = openTemplate(QStringLiteral("DocumentIdxRpt.rpt"));
        QCOMPARE(report->Database().Tables().Count(), 1);
        // Tables count from 1, and this template has only one, so 2 is out of range.
        QCOMPARE(errorNumberOf([&] { report->Database().Tables().Item(2); }), reportErrorBadIndex);
        QCOMPARE(report->FormulaFields().Count(), 2);
        // Formula fields keep the template's order with ReportOwner first; formulaTexts relies on
        // Item(2) being SelectedRecords.
        QCOMPARE(report->FormulaFields().Item(1).Name(), QStringLiteral("ReportOwner"));
        QCOMPARE(report->FormulaFields().Item(2).Name(), QStringLiteral("SelectedRecords"));
        QCOMPARE(errorNumberOf([&] { report->FormulaFields().Item(3); }), reportErrorBadIndex);
        QCOMPARE(openTemplate(QStringLiteral("FileFolderIdxRpt.rpt"))->FormulaFields().Count(), 0);
        const auto data = snapshot(kReportColumns, {});
        // Only option 3 is accepted for the data; 2 raises reportErrorBadOption.
        QCOMPARE(
            errorNumberOf([&] { report->Database().Tables().Item(1).SetPrivateData(2, *data); }),
            reportErrorBadOption);
        // Margin names other than those the tests set, such as "Gutter", are refused.
        QCOMPARE(errorNumberOf([&] { report->SetMargin(QStringLiteral("Gutter"), 1); }),
                 reportErrorBadOption);
        // Print window and event options the engine does not offer are refused with an error
        // rather than ignored.
        QCOMPARE(errorNumberOf(
                     [&] { report->SetPrintWindowOption(QStringLiteral("HasZoomButton"), true); }),
                 reportErrorBadOption);
        QCOMPARE(
            errorNumberOf([&] { report->SetEventOption(QStringLiteral("HasExportButton"), true); }),
            reportErrorBadOption);
    }

    // A formula text between apostrophes is shown as the text inside them, and nothing in it
    // is evaluated.
    void formulaTexts_data() {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty text") << "''"
                                    << "";
        QTest::newRow("text") << "'Taxes 2024'"
                              << "Taxes 2024";
        // Only the outermost apostrophes are taken off, and those inside stay.
        QTest::newRow("apostrophes inside") << "'O'Brien's'"
                                            << "O'Brien's";
        // Nothing between the apostrophes is evaluated, not even an "=" or a placeholder.
        QTest::newRow("a formula inside") << "'=1+2 {Document}'"
                                          << "=1+2 {Document}";
        // Without apostrophes the text is shown unchanged.
        QTest::newRow("no apostrophes") << "plain"
                                        << "plain";
    }

    void formulaTexts() {
        QFETCH(QString, formula);
        QFETCH(QString, shown);
        const auto report = openTemplate(QStringLiteral("DocumentIdxRpt.rpt"));
        report->FormulaFields().Item(2).SetText(formula);
        QCOMPARE(report->FormulaFields().Item(2).Value(), shown);
        const auto data = snapshot(kReportColumns, indexRows(1));
        report->Database().Tables().Item(1).SetPrivateData(3, *data);
        // An empty selection is not looked for on the page.
        if (!shown.isEmpty())
            QVERIFY(textsOf(report->Pages().pages.at(0))
                        .contains(QStringLiteral("Selection: ") + shown));
    }

    // Data without a column the template shows: the preview reports it and opens nothing.
    void previewOfIncompleteDataReportsTheError() {
        const auto report = openTemplate(QStringLiteral("DocumentIdxRpt.rpt"));
        const auto data = snapshot({QStringLiteral("Document"), QStringLiteral("Comments")},
                                   {{QStringLiteral("Lease"), QVariant()}});
        report->Database().Tables().Item(1).SetPrivateData(3, *data);
        // Preview returns false instead of raising, and the error is kept for LastErrorCode and
        // LastErrorString.
        QVERIFY(!report->Preview(QStringLiteral("Preview")));
        QCOMPARE(report->LastErrorCode(), reportErrorMissingField);
        // The message names the missing field, here Folder_Owner.
        QCOMPARE(report->LastErrorString(),
                 QStringLiteral("The report's data have no field 'Folder_Owner'."));
    }
};

// A full application object is needed, as the tests measure text with font metrics.
QTEST_MAIN(TestReports)
#include "tst_reports.moc"
