/*
 * Table-driven checks of the print helpers that need no window: the twip margins of each label
 * sheet's rows and columns, the reading of a typed label position, and the file name and type text
 * an export gets from a chosen name and the Save dialog's filter index.
 */
#include "platform/app/runtime_error.h"
#include "printing/export_target.h"
#include "printing/label_margins.h"
#include "printing/print_kinds.h"

#include <QTest>

class TestPrintHelpers : public QObject {
    Q_OBJECT

private slots:
    // Twips, 1440 to the inch: 5160 rows start at 720 and step 1440, so row 9 is 720 + 9 × 1440 =
    // 13680; 5266 rows step (14529.6 − 1022.4) / 14 = 964.8. A report kind gives 360 whatever row
    // is asked.
    void topMargins_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("row");
        QTest::addColumn<double>("twips");
        QTest::newRow("5160 row 0") << int(kDocumentLabels) << 0 << 720.0;
        QTest::newRow("5160 row 9") << int(kDocumentLabels) << 9 << 13680.0;
        QTest::newRow("5266 row 0") << int(kFileFolderLabels) << 0 << 1022.4;
        QTest::newRow("5266 row 14") << int(kFileFolderLabels) << 14 << 14529.6;
        QTest::newRow("11137 row 9") << int(kHangingFolderLabels) << 9 << 8280.0;
        QTest::newRow("5371 row 4") << int(kFileCabinetLabels) << 4 << 12240.0;
        QTest::newRow("report ignores the row") << int(kDocumentReport) << 7 << 360.0;
    }
    void topMargins() {
        QFETCH(int, kind);
        QFETCH(int, row);
        QFETCH(double, twips);
        // Fractional expectations such as 1022.4 are compared within 1e-6; the failure message
        // prints the value actually returned.
        QVERIFY2(
            qAbs(LabelTopMargin(kind, static_cast<qint16>(row)) - twips) < 1e-6,
            qPrintable(QString::number(LabelTopMargin(kind, static_cast<qint16>(row)), 'f', 6)));
    }

    void leftMargins_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("twips");
        // 5160 columns step 3960 twips from 274: 274, 4234, 8194.
        QTest::newRow("5160 column 0") << int(kDocumentLabels) << 0 << 274;
        QTest::newRow("5160 column 1") << int(kDocumentLabels) << 1 << 4234;
        QTest::newRow("5160 column 2") << int(kDocumentLabels) << 2 << 8194;
        QTest::newRow("5266 column 1") << int(kFileFolderLabels) << 1 << 6840;
        QTest::newRow("11137 column 1") << int(kHangingFolderLabels) << 1 << 6120;
        QTest::newRow("5371 column 0") << int(kFileCabinetLabels) << 0 << 1080;
        QTest::newRow("report ignores the column") << int(kFileCabinetReport) << 2 << 360;
    }
    void leftMargins() {
        QFETCH(int, kind);
        QFETCH(int, column);
        QFETCH(int, twips);
        QCOMPARE(LabelLeftMargin(kind, static_cast<qint16>(column)), twips);
    }

    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Text that is no number,
    // empty text and 99999 each throw a RuntimeError, numbered 6 for 99999 and 13 for the other
    // two.
    void positionTexts() {
        QCOMPARE(LabelPositionValue(QStringLiteral("3")), 3);
        QCOMPARE(LabelPositionValue(QStringLiteral("2.5")), 2);
        QCOMPARE(LabelPositionValue(QStringLiteral("3.5")), 4);
        for (const QString& text : {QStringLiteral("x"), QString(), QStringLiteral("99999")}) {
            try {
                LabelPositionValue(text);
                QFAIL(qPrintable(text));
            } catch (const RuntimeError& error) {
                QCOMPARE(error.number, text == QLatin1String("99999") ? 6 : 13);
            }
        }
    }

    // Filters 1 to 3 are text, spreadsheet and CSV. A name without extension takes the filter's;
    // the filter's own extension in any case is kept; another extension gets the filter's
    // appended, so a.txt under filter 3 becomes a.txt.csv; a full stop in a folder name is no
    // extension; filter 4 leaves the name and gives an empty type.
    void extensionRule_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("typeText");
        QTest::newRow("no extension, spreadsheet") << "/out/a" << 2 << "/out/a.xlsx"
                                                   << "Excel File";
        QTest::newRow("spreadsheet in capitals stays") << "/out/a.XLSX" << 2 << "/out/a.XLSX"
                                                       << "Excel File";
        QTest::newRow("text name saved as CSV") << "/out/a.txt" << 3 << "/out/a.txt.csv"
                                                << "Comma Separated Values";
        QTest::newRow("text stays text") << "/out/a.txt" << 1 << "/out/a.txt"
                                         << "Text File";
        QTest::newRow("full stop only in the folder")
            << "/out/my.reports/index" << 1 << "/out/my.reports/index.txt"
            << "Text File";
        QTest::newRow("unknown filter") << "/out/a" << 4 << "/out/a"
                                        << "";
    }
    void extensionRule() {
        QFETCH(QString, chosen);
        QFETCH(int, filter);
        QFETCH(QString, written);
        QFETCH(QString, typeText);
        const ExportTarget target = ExportTargetFor(chosen, filter);
        QCOMPARE(target.fileName, written);
        QCOMPARE(target.typeText, typeText);
    }
};

QTEST_MAIN(TestPrintHelpers)
#include "tst_print_helpers.moc"
