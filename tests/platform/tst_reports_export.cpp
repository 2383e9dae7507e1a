/*
 * Runs the report export end to end: each test opens a report template, gives it rows through
 * snapshot, sets the export options, calls Export, and then checks the bytes or workbook cells
 * written and what else is left in the folder. reportOf is the shared setup for the Document Index
 * Report. awkwardRows supplies values that start like formulas, lack a comment or span two lines.
 * manyRows supplies enough text that will not compress to overflow a small disk. Workbooks are
 * read back through a Python openpyxl script, and the later tests check that failing or refused
 * exports keep earlier files and leave no temporary behind.
 */
#include "platform/app/passing_file.h"
#include "support/file_contents.h"
#include "support/refused_mode_changes.h"
#include "support/small_disk.h"
#include "tst_reports_fixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace {

// The folder owner shared by awkwardRows and manyRows, so every row falls under the same owner
// group.
const QString kSmith = QStringLiteral("Smith");

// Four rows under the same owner, cabinet, hanging folder and file folder; each then adds a
// document name and a comment.
QList<QVariantList> awkwardRows() {
    // The four grouping values come first, in the order of kReportColumns as the CSV heading shows
    // it.
    const QVariantList place{kSmith, QStringLiteral("Taxes"), QStringLiteral("2024"),
                             QStringLiteral("Receipts")};
    // Values starting with =, -, @ or + are the ones the CSV and workbook tests expect to be kept
    // as text; the second row has a null comment, and the third has a CRLF inside one cell.
    return {place + QVariantList{QStringLiteral("O'Brien lease"), QStringLiteral("=1+2")},
            place + QVariantList{QStringLiteral("-5 degrees"), QVariant()},
            place + QVariantList{QStringLiteral("@home"), QStringLiteral("Line one\r\nline two")},
            place + QVariantList{QStringLiteral("Plus"), QStringLiteral("+44 20 7946 0000")}};
}

// A Document Index Report of the rows, ready to export to path in the format.
std::unique_ptr<Report> reportOf(const QList<QVariantList>& rows, int format, const QString& path) {
    // The template is opened by name through the fixture's openTemplate, so each call gives a
    // fresh report.
    auto report = openTemplate(QStringLiteral("DocumentIdxRpt.rpt"));
    const auto data = snapshot(kReportColumns, rows);
    // The report reads its rows from the snapshot given to its first table instead of from a
    // database.
    report->Database().Tables().Item(1).SetPrivateData(3, *data);
    ReportExportOptions& options = report->ExportOptions();
    options.SetFormatType(format);
    // A comma between fields and an apostrophe around texts are what give the CSV expectations
    // their form, such as 'O''Brien lease'.
    options.SetFieldSeparator(QStringLiteral(","));
    options.SetTextDelimiter(QStringLiteral("'"));
    options.SetDiskFileName(path);
    options.SetKeepDateFormat(true);
    options.SetKeepNumberFormat(true);
    // The refusals rows expect destination 2 to be refused as not a disk, so 1 is the destination
    // every export here uses.
    options.SetDestinationType(1);
    return report;
}

// The cells of the workbook's first sheet as a spreadsheet reader sees them: per row, per
// cell, [value, type, whether its text wraps].
QJsonArray readWorkbook(const QString& path) {
    // Debian's own interpreter, which has the reader that scripts/deps.sh installs.
    const QString interpreter = QFile::exists(QStringLiteral("/usr/bin/python3"))
                                    ? QStringLiteral("/usr/bin/python3")
                                    : QStringLiteral("python3");
    // The script prints one JSON object holding the sheet title and, per row, a [value, data_type,
    // wrap_text] triple for each cell.
    QProcess python;
    python.start(
        interpreter,
        {QStringLiteral("-c"),
         QStringLiteral("import json, sys, openpyxl\n"
                        "book = openpyxl.load_workbook(sys.argv[1])\n"
                        "sheet = book.worksheets[0]\n"
                        "print(json.dumps({'title': sheet.title, 'rows': [[[c.value, c.data_type, "
                        "bool(c.alignment.wrap_text)] for c in row] "
                        "for row in sheet.iter_rows()]}))\n"),
         path});
    // A run over 60 seconds, a failing import or a nonzero exit gives an empty array, so the
    // callers' row counts fail instead of reading stale output.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return {};
    }
    const QJsonObject result = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    // A title other than the report's also gives an empty array, which ties the first sheet to
    // this report.
    if (result.value(QStringLiteral("title")).toString() != QLatin1String("Document Index Report"))
        return {};
    return result.value(QStringLiteral("rows")).toArray();
}

// Rows enough to fill a small disk: comments that do not compress away.
QList<QVariantList> manyRows() {
    // A fixed seed makes the rows the same on every run, so the disk overflows in the same way
    // each time.
    QRandomGenerator random(15);
    QList<QVariantList> rows;
    // 2000 comments of 200 random letters make 400000 characters; at about 4.7 bits per letter
    // that is still about 235 KB after compression, well over a 64 KB disk.
    for (int i = 0; i < 2000; ++i) {
        QString comment;
        for (int c = 0; c < 200; ++c)
            comment += QChar(u'a' + random.bounded(26));
        rows << QVariantList{kSmith,
                             QStringLiteral("Taxes"),
                             QStringLiteral("2024"),
                             QStringLiteral("Receipts"),
                             QStringLiteral("Document %1").arg(i),
                             comment};
    }
    return rows;
}

} // namespace

class TestReportsExport : public QObject {
    Q_OBJECT

private slots:
    // Text shows the owner, cabinet, hanging folder and file folder once as heading lines, and
    // only Document and Comments as columns.
    void textIsTheReportInAlignedColumns() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("receipts.txt"));
        reportOf(awkwardRows(), reportFormatText, path)->Export(false);
        // The Document column is 15 wide: "O'Brien lease" is 13 characters plus two spaces. The
        // row with a null comment has no trailing padding, and the CRLF inside a comment prints as
        // a single space.
        QCOMPARE(QString::fromUtf8(fileContents(path)),
                 QStringLiteral("Document Index Report\n"
                                "Folder Owner: Smith\n"
                                "File Cabinet: Taxes\n"
                                "Hanging Folder: 2024\n"
                                "File Folder: Receipts\n"
                                "\n"
                                "Document       Comments\n"
                                "O'Brien lease  =1+2\n"
                                "-5 degrees\n"
                                "@home          Line one line two\n"
                                "Plus           +44 20 7946 0000\n"));
    }

    // The text leaves a value out as the printed page does: only under the same group, so the
    // hanging folder "2024" and the file folder "Bank" show again under the next cabinet.
    void textLeavesOutValuesAsThePrintDoes() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("cabinets.txt"));
        auto report = openTemplate(QStringLiteral("FileCabinetIdxRpt.rpt"));
        // groupRows comes from the fixture; the expected text shows it holds owner Ann with two
        // cabinets, Home and Taxes.
        const auto data = snapshot(kReportColumns, groupRows());
        report->Database().Tables().Item(1).SetPrivateData(3, *data);
        report->ExportOptions().SetFormatType(reportFormatText);
        report->ExportOptions().SetDiskFileName(path);
        report->Export(false);
        // Under Home the Receipt row blanks its first three columns because they repeat the
        // Statement row; under Taxes only 2024 and Bank show again after the cabinet changes, and
        // 2025 brings Bank back again.
        QCOMPARE(QString::fromUtf8(fileContents(path)),
                 QStringLiteral("File Cabinet Index Report\n"
                                "Folder Owner: Ann\n"
                                "\n"
                                "File Cabinet  Hanging Folder  File Folder  Document   Comments\n"
                                "Home          2024            Bank         Statement\n"
                                "                                           Receipt\n"
                                "Taxes         2024            Bank         Return\n"
                                "              2025            Bank         Notice\n"));
    }

    // Fields separated by ",", texts between apostrophes with an apostrophe inside doubled,
    // and a text that a spreadsheet would run as a formula kept as text.
    void csvDelimitsTextsAndDisarmsFormulas() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("receipts.csv"));
        // The prefix rule goes by the first character only: "-5 degrees" is not a formula, yet it
        // gets the leading apostrophe too.
        reportOf(awkwardRows(), reportFormatCsv, path)->Export(false);
        const QByteArray place = "'Smith','Taxes','2024','Receipts',";
        // Records end with CRLF, and the CRLF inside the @home comment stays raw between the
        // delimiters; the null comment leaves nothing after the final comma.
        QCOMPARE(fileContents(path),
                 QByteArray("'Folder Owner','File Cabinet','Hanging Folder','File "
                            "Folder','Document','Comments'\r\n") +
                     place + "'O''Brien lease','''=1+2'\r\n" + place + "'''-5 degrees',\r\n" +
                     place + "'''@home','Line one\r\nline two'\r\n" + place +
                     "'Plus','''+44 20 7946 0000'\r\n");
    }

    // The workbook must read back the heading row and the four rows with the same texts, and every
    // non-null value must come back as a string cell.
    void spreadsheetReadsBackAsTextCells() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("receipts.xlsx"));
        reportOf(awkwardRows(), reportFormatSpreadsheet, path)->Export(false);
        const QJsonArray rows = readWorkbook(path);
        // One heading row plus the four rows of awkwardRows.
        QCOMPARE(rows.size(), 5);
        const QStringList headings{"Folder Owner", "File Cabinet", "Hanging Folder",
                                   "File Folder",  "Document",     "Comments"};
        for (int c = 0; c < headings.size(); ++c)
            QCOMPARE(rows.at(0).toArray().at(c).toArray().at(0).toString(), headings.at(c));
        const QList<QVariantList> expected = awkwardRows();
        for (int r = 0; r < expected.size(); ++r) {
            // Data rows start at workbook row 1 because row 0 holds the headings.
            const QJsonArray cells = rows.at(r + 1).toArray();
            for (int c = 0; c < expected.at(r).size(); ++c) {
                const QJsonArray cell = cells.at(c).toArray();
                const QVariant value = expected.at(r).at(c);
                if (value.isNull()) {
                    // The null comment of the second row must stay an empty cell, not an empty
                    // string.
                    QVERIFY(cell.at(0).isNull());
                    continue;
                }
                // The reader returns a line break inside a cell as LF, so the expected CRLF is
                // turned into LF before comparing.
                QCOMPARE(cell.at(0).toString(),
                         value.toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
                QCOMPARE(cell.at(1).toString(), QStringLiteral("s")); // a text, never a formula
            }
        }
    }

    // A cell of several lines shows them all: it wraps; a cell of one line does not.
    void spreadsheetWrapsCellsOfSeveralLines() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("receipts.xlsx"));
        reportOf(awkwardRows(), reportFormatSpreadsheet, path)->Export(false);
        const QJsonArray rows = readWorkbook(path);
        QCOMPARE(rows.size(), 5);
        // Every data cell must wrap exactly when its text holds a line break; a null cell reads as
        // an empty string and so must not wrap.
        for (int r = 1; r < rows.size(); ++r) {
            for (const QJsonValue cell : rows.at(r).toArray()) {
                const QJsonArray value = cell.toArray();
                QCOMPARE(value.at(2).toBool(), value.at(0).toString().contains(QLatin1Char('\n')));
            }
        }
        // Pins the one multi-line cell, the @home comment in workbook row 3 and column 5, so the
        // loop cannot pass with no wrapping cell at all.
        QCOMPARE(rows.at(3).toArray().at(5).toArray().at(2).toBool(), true);
    }

    // Labels: the text has one block per label as printed; the CSV one row per label.
    void labelsExportTheirLinesAndFields() {
        QTemporaryDir folder;
        // A label template takes its own three fields, given here in the order the CSV heading
        // repeats.
        auto report = openTemplate(QStringLiteral("lbl5266.rpt"));
        const auto data =
            snapshot({QStringLiteral("File_Folder"), QStringLiteral("Hanging_Folder"),
                      QStringLiteral("File_Cabinet")},
                     {{QStringLiteral("Receipts"), QStringLiteral("2024"), QStringLiteral("Taxes")},
                      {QStringLiteral("Bank"), QStringLiteral("2024"), QStringLiteral("Taxes")}});
        report->Database().Tables().Item(1).SetPrivateData(3, *data);
        const QString text = folder.filePath(QStringLiteral("labels.txt"));
        report->ExportOptions().SetFormatType(reportFormatText);
        report->ExportOptions().SetDiskFileName(text);
        report->Export(false);
        // One block per label: the file folder on one line, then cabinet and hanging folder joined
        // by " - ", with a blank line between labels.
        QCOMPARE(fileContents(text),
                 QByteArray("File Folder Labels (Avery 5266)\n\nReceipts\nTaxes - 2024\n\nBank\n"
                            "Taxes - 2024\n"));
        // The same report object is exported a second time after only its format, delimiter and
        // file name change.
        const QString csv = folder.filePath(QStringLiteral("labels.csv"));
        report->ExportOptions().SetFormatType(reportFormatCsv);
        report->ExportOptions().SetTextDelimiter(QStringLiteral("'"));
        report->ExportOptions().SetDiskFileName(csv);
        report->Export(false);
        // No field separator is set for this export, yet the fields come out comma-separated, each
        // between apostrophes.
        QCOMPARE(fileContents(csv),
                 QByteArray("'File Folder','Hanging Folder','File Cabinet'\r\n"
                            "'Receipts','2024','Taxes'\r\n'Bank','2024','Taxes'\r\n"));
    }

    // A long earlier file must be replaced, not overwritten in place, and no temporary may stay
    // beside it.
    void anEarlierFileIsReplacedWhole() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("receipts.csv"));
        // 50 lines of text, far longer than the new export, so leftover bytes would show up as
        // extra CRLFs.
        writeFile(path,
                  QByteArray("an earlier export that is longer than the new one\r\n").repeated(50));
        reportOf(awkwardRows().mid(0, 1), reportFormatCsv, path)->Export(false);
        QVERIFY(fileContents(path).startsWith("'Folder Owner'"));
        // One heading and one data row give exactly two CRLFs; any tail of the earlier file would
        // add more.
        QCOMPARE(fileContents(path).count("\r\n"), 2);
        // Hidden files are listed too, so a dot-named temporary left in the folder would fail the
        // comparison.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"receipts.csv"});
    }

    // A spreadsheet export killed half-way left its workbook's passing file in the temporary
    // folder: the next spreadsheet export removes it and leaves nothing of its own there. Files
    // that merely look like one stay, and so does the one of a spreadsheet export still running.
    void aKilledSpreadsheetExportsWorkbookGoesAtTheNextOne() {
        QTemporaryDir temporary;
        QTemporaryDir folder;
        // TMPDIR is pointed at a fresh folder for this test so the export's temporary files land
        // where the test can list them; the scope guard restores or unsets it afterwards, even
        // when a check fails.
        const bool hadTemporary = qEnvironmentVariableIsSet("TMPDIR");
        const QByteArray earlierTemporary = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
        const auto restore = qScopeGuard([&] {
            if (hadTemporary)
                qputenv("TMPDIR", earlierTemporary);
            else
                qunsetenv("TMPDIR");
        });
        // Names matching the workbook pattern exactly: the prefix, six letters or digits, then
        // .xlsx.
        const QStringList stale{QStringLiteral("tessaleaf-workbook-Ab12Cd.xlsx"),
                                QStringLiteral("tessaleaf-workbook-kxFJIq.xlsx")};
        // Each kept name breaks the pattern in one way: five characters, a different extension, an
        // extra suffix or an extra prefix. The last name has the right form but is held below as a
        // running export's file.
        const QStringList kept{QStringLiteral("tessaleaf-workbook-Ab12C.xlsx"),
                               QStringLiteral("tessaleaf-workbook-Ab12Cd.xls"),
                               QStringLiteral("tessaleaf-workbook-Ab12Cd.xlsx.bak"),
                               QStringLiteral("my-tessaleaf-workbook-Ab12Cd.xlsx"),
                               QStringLiteral("tessaleaf-workbook-Held01.xlsx")};
        for (const QString& name : stale + kept)
            writeFile(temporary.filePath(name), "part of a workbook");
        // The plain file written above is removed so that a passing file held by this test takes
        // that name.
        QVERIFY(QFile::remove(temporary.filePath(kept.last())));
        const PassingFile running = PassingFile::create(temporary.filePath(kept.last()), 0600);
        QVERIFY(running.held());

        const QString path = folder.filePath(QStringLiteral("receipts.xlsx"));
        reportOf(awkwardRows(), reportFormatSpreadsheet, path)->Export(false);
        // Checks the workbook was still written: an xlsx file is a zip archive, which begins with
        // "PK".
        QVERIFY(fileContents(path).startsWith("PK"));
        QStringList expected = kept;
        expected.sort();
        QStringList found = QDir(temporary.path()).entryList(QDir::Files | QDir::Hidden);
        found.sort();
        // The stale names are gone, every kept name stays, and the export added nothing of its own
        // to the temporary folder.
        QCOMPARE(found, expected);
    }

    // A name as long as a file system allows: the temporary beside it must fit the limit too.
    void aNameOfTheLongestLengthIsExported() {
        QTemporaryDir folder;
        // 250 letters plus ".csv" make a 254-character name, one short of the usual 255-byte
        // limit, so a temporary named by adding to it would not fit.
        const QString name = QString(250, u'a') + QStringLiteral(".csv");
        const QString path = folder.filePath(name);
        reportOf(awkwardRows(), reportFormatCsv, path)->Export(false);
        QVERIFY(fileContents(path).startsWith("'Folder Owner'"));
        // Only the final file may remain; the temporary used on the way is gone.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    // A name that stands for a folder or a pipe is no file to replace: the export is refused
    // and the entry stays what it was.
    void notARegularFile_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("pipe");
        // Each of the three formats is run against both a folder and a pipe, giving six rows.
        const std::pair<const char*, int> formats[] = {{"text", reportFormatText},
                                                       {"spreadsheet", reportFormatSpreadsheet},
                                                       {"csv", reportFormatCsv}};
        for (const auto& [name, format] : formats) {
            QTest::addRow("%s onto a folder", name) << format << false;
            QTest::addRow("%s onto a pipe", name) << format << true;
        }
    }
    void notARegularFile() {
        QFETCH(int, format);
        QFETCH(bool, pipe);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("receipts"));
        // The pipe is a FIFO with mode 0644; the folder is an empty directory of the same name.
        if (pipe)
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        else
            QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("receipts")));
        QString description;
        // The export must fail with reportErrorExportFailed, and its description must name the
        // path.
        QCOMPARE(errorNumberOf([&] { reportOf(awkwardRows(), format, path)->Export(false); },
                               &description),
                 reportErrorExportFailed);
        QVERIFY2(description.contains(path), qPrintable(description));
        const QFileInfo entry(path);
        // A pipe is neither a file nor a folder but must still exist afterwards, and a folder must
        // still be a folder.
        QVERIFY(pipe ? !entry.isFile() && !entry.isDir() && entry.exists() : entry.isDir());
        QCOMPARE(
            QDir(folder.path())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
            QStringList{"receipts"});
    }

    // Every format gives a new file the access of any new file (others may read it), and keeps
    // the access of a file it replaces.
    void accessOfTheFile_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("name");
        QTest::newRow("text") << reportFormatText << "receipts.txt";
        QTest::newRow("csv") << reportFormatCsv << "receipts.csv";
        QTest::newRow("spreadsheet") << reportFormatSpreadsheet << "receipts.xlsx";
    }
    void accessOfTheFile() {
        QFETCH(int, format);
        QFETCH(QString, name);
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        const QString plain = folder.filePath(QStringLiteral("plain"));
        // A file written in the ordinary way carries the process's default modes, which the export
        // must match.
        writeFile(plain, "any new file");
        reportOf(awkwardRows(), format, path)->Export(false);
        QCOMPARE(QFile::permissions(path), QFile::permissions(plain));
        QVERIFY(QFile::permissions(path) & QFileDevice::ReadOther);

        // Owner read and write plus group read, 0640. The User flags are included because
        // permissions() reports them too for a file the current user owns, so the comparison would
        // fail without them.
        const QFileDevice::Permissions earlier = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ReadUser | QFileDevice::WriteUser |
                                                 QFileDevice::ReadGroup;
        QVERIFY(QFile::setPermissions(path, earlier));
        // Exporting over the 0640 file must keep 0640 and not go back to the default modes.
        reportOf(awkwardRows(), format, path)->Export(false);
        QCOMPARE(QFile::permissions(path), earlier);
    }

    // On a file system that gives every file the modes it was mounted with, whether its driver
    // refuses a change of them or has no such call, every format replaces an earlier file.
    void replacesAFileWhereTheFileSystemKeepsItsOwnModes_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error");
        // The three errors a driver may give when it refuses or lacks a call that changes modes;
        // each of them runs against all three formats.
        for (const char* error : {"EPERM", "ENOSYS", "EOPNOTSUPP"}) {
            QTest::addRow("text, %s", error) << reportFormatText << "receipts.txt" << error;
            QTest::addRow("csv, %s", error) << reportFormatCsv << "receipts.csv" << error;
            QTest::addRow("spreadsheet, %s", error)
                << reportFormatSpreadsheet << "receipts.xlsx" << error;
        }
    }

    void replacesAFileWhereTheFileSystemKeepsItsOwnModes() {
        QFETCH(int, format);
        QFETCH(QString, name);
        QFETCH(QString, error);
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        // A plain export to a second name gives the contents the replaced file is compared
        // against.
        const QString fresh = folder.filePath(QStringLiteral("fresh-") + name);
        reportOf(awkwardRows(), format, fresh)->Export(false);
        writeFile(path, "an earlier export\r\n");
        {
            // The guard is scoped to this block, so only the second export meets the refused mode
            // changes; when it cannot start, the test is skipped.
            const RefusedModeChanges refused(error);
            if (!refused.active())
                QSKIP("strace is missing or may not trace this process here.");
            reportOf(awkwardRows(), format, path)->Export(false);
        }
        if (format == reportFormatSpreadsheet) {
            // Workbooks are compared as the reader sees them rather than byte for byte; the
            // non-empty check keeps two failed reads from comparing equal.
            QVERIFY(!readWorkbook(path).isEmpty());
            QCOMPARE(readWorkbook(path), readWorkbook(fresh));
        } else {
            QCOMPARE(fileContents(path), fileContents(fresh));
        }
        // Besides the two exports, nothing may be left in the folder; "fresh-" sorts before
        // "receipts".
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("fresh-") + name, name}));
    }

    void fullDiskKeepsAnEarlierFile_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("name");
        QTest::newRow("text") << reportFormatText << "receipts.txt";
        QTest::newRow("csv") << reportFormatCsv << "receipts.csv";
        QTest::newRow("spreadsheet") << reportFormatSpreadsheet << "receipts.xlsx";
    }

    void fullDiskKeepsAnEarlierFile() {
        QFETCH(int, format);
        QFETCH(QString, name);
        // A 64 KB file system, far smaller than the roughly 400000 characters manyRows gives.
        SmallDisk disk("64k");
        if (!disk.mounted())
            QSKIP("Mounting a small file system needs administrator rights.");
        const QString path = disk.path() + QLatin1Char('/') + name;
        writeFile(path, "an earlier export\r\n");
        // The report is built before the export so that errorNumberOf only wraps the export call.
        const auto report = reportOf(manyRows(), format, path);
        QString description;
        QCOMPARE(errorNumberOf([&] { report->Export(false); }, &description),
                 reportErrorExportFailed);
        QVERIFY2(description.contains(path), qPrintable(description));
        // The earlier export must stay byte for byte, and no partial temporary may stay on the
        // disk.
        QCOMPARE(fileContents(path), QByteArray("an earlier export\r\n"));
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    void refusals_data() {
        // Any other target, such as "new", writes to receipts.out in the test folder.
        QTest::addColumn<QString>("target"); // "template", "database", "missing folder"
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("destination");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<int>("number");
        QTest::newRow("onto the template")
            << "template" << reportFormatCsv << 1 << false << reportErrorRefusedTarget;
        QTest::newRow("onto the data file")
            << "database" << reportFormatText << 1 << false << reportErrorRefusedTarget;
        QTest::newRow("into a missing folder")
            << "missing folder" << reportFormatText << 1 << false << reportErrorExportFailed;
        // Format 14 matches none of the known formats, and destination 2 is not a disk; both must
        // give reportErrorBadFormat.
        QTest::newRow("unknown format") << "new" << 14 << 1 << false << reportErrorBadFormat;
        QTest::newRow("not to a disk")
            << "new" << reportFormatCsv << 2 << false << reportErrorBadFormat;
        QTest::newRow("cancelled report")
            << "new" << reportFormatCsv << 1 << true << reportErrorCancelled;
    }

    void refusals() {
        QFETCH(QString, target);
        QFETCH(int, format);
        QFETCH(int, destination);
        QFETCH(bool, cancelled);
        QFETCH(int, number);
        QTemporaryDir folder;
        const QString templatePath = folder.filePath(QStringLiteral("DocumentIdxRpt.rpt"));
        // The template is copied into the test folder so that writing onto it would change a file
        // the test can compare afterwards.
        QVERIFY(QFile::copy(QStringLiteral(TESSALEAF_REPORT_SOURCE "/DocumentIdxRpt.rpt"),
                            templatePath));
        const QString dataFile = folder.filePath(QStringLiteral("Zivazuzazo.mdb"));
        writeFile(dataFile, "the catalogue");
        const QString path = target == QLatin1String("template") ? templatePath
                             : target == QLatin1String("database")
                                 ? folder.path() + QStringLiteral("/./Zivazuzazo.mdb")
                             : target == QLatin1String("missing folder")
                                 ? folder.filePath(QStringLiteral("no/receipts.txt"))
                                 : folder.filePath(QStringLiteral("receipts.out"));
        const QByteArray templateBytes = fileContents(templatePath);
        auto report = ReportApplication().OpenReport(templatePath);
        const auto data = snapshot(kReportColumns, awkwardRows());
        ReportTable& table = report->Database().Tables().Item(1);
        table.SetPrivateData(3, *data);
        // The table logs on with the data file and a password, so the test can check the password
        // never shows up in an error description.
        table.SetLogOnInfo(QString(), dataFile, QStringLiteral("user"), QStringLiteral("secret"));
        report->ExportOptions().SetFormatType(format);
        report->ExportOptions().SetDestinationType(destination);
        report->ExportOptions().SetDiskFileName(path);
        // The report is cancelled before the export, which must then give reportErrorCancelled.
        if (cancelled)
            report->Cancel();
        QString description;
        QCOMPARE(errorNumberOf([&] { report->Export(false); }, &description), number);
        QVERIFY(!description.contains(QStringLiteral("secret")));
        // Whatever the refusal, the template and the data file keep their bytes.
        QCOMPARE(fileContents(templatePath), templateBytes);
        QCOMPARE(fileContents(dataFile), QByteArray("the catalogue"));
        // The folder must hold only the two files it started with: no missing folder "no" created,
        // no receipts.out, no temporary.
        QCOMPARE(
            QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            (QStringList{"DocumentIdxRpt.rpt", "Zivazuzazo.mdb"}));
    }
};

// The moc include below is needed because the Q_OBJECT test class is declared in this source file.
QTEST_MAIN(TestReportsExport)
#include "tst_reports_export.moc"
