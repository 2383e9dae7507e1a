/*
 * Tests ExportDatabaseToText with a FakeDesktop that answers the Save dialog and ScriptedMessages
 * that records each message box. Each catalogue row becomes one CRLF-terminated line of '^'-joined
 * fields; comments have their line breaks turned into tabs, and dates are written month/day/year.
 * Failures end in a single critical "canceled" box with the error number and reason, and any
 * earlier file at the target keeps its bytes. The export writes through hidden passing files named
 * ".<name>.tessaleaf-export-<suffix>". Later exports remove those whose exports were killed, which
 * WholeFile::RemoveStaleTemporaries also does when run directly as another user.
 */
#include "maintenance/export_text.h"
#include "platform/app/app.h"
#include "platform/app/passing_file.h"
#include "platform/desktop/whole_file.h"
#include "platform/engine/errors.h"
#include "platform/ui/pointer.h"
#include "support/fake_desktop.h"
#include "support/file_access_as.h"
#include "support/file_contents.h"
#include "support/program_folder.h"
#include "support/read_only_bind.h"
#include "support/refused_mode_changes.h"
#include "support/scripted_messages.h"
#include "support/small_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kCanceled = QStringLiteral("The Export operation is canceled.");

// The Save dialog answered with a chosen file.
void chooses(FakeDesktop& desktop, const QString& file) {
    // The file name carries a trailing NUL as the OpenFileName buffer form, and returning true
    // means the dialog was accepted with filter 1.
    desktop.fileDialog = [file](OpenFileName& ofn, bool) {
        ofn.lpstrFile = file + QChar(0);
        ofn.nFilterIndex = 1;
        return true;
    };
}

// For example, canceledWith(75, "Permission denied") gives "The Export operation is canceled. 75:
// Permission denied".
QString canceledWith(int number, const QString& description) {
    return kCanceled + QLatin1Char(' ') + QString::number(number) + QStringLiteral(": ") +
           description;
}

// Gives the three extra columns a document row carries: the active flag, the date and the
// comments.
QVariantMap document(const QString& active, const QVariant& date, const QVariant& comments) {
    return {{QStringLiteral("Active_Document"), active},
            {QStringLiteral("Document_Date"), date},
            {QStringLiteral("Comments"), comments}};
}

} // namespace

class TestExportText : public QObject {
    Q_OBJECT

private slots:
    // CR LF counts as one break and a lone CR or LF as one each, so LF CR gives two tabs. In CR CR
    // LF, the first CR stands alone and the pair follows, which also gives two tabs.
    void flattenLineBreaks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("flat");
        QTest::newRow("CR LF") << "one\r\ntwo"
                               << "one\ttwo";
        QTest::newRow("LF") << "one\ntwo"
                            << "one\ttwo";
        QTest::newRow("CR") << "one\rtwo"
                            << "one\ttwo";
        QTest::newRow("LF CR is two breaks") << "one\n\rtwo"
                                             << "one\t\ttwo";
        QTest::newRow("CR before a pair") << "one\r\r\ntwo"
                                          << "one\t\ttwo";
        QTest::newRow("breaks at both ends") << "\r\none\n"
                                             << "\tone\t";
        QTest::newRow("none") << "one two"
                              << "one two";
        QTest::newRow("empty") << ""
                               << "";
    }

    void flattenLineBreaks() {
        QFETCH(QString, text);
        QFETCH(QString, flat);
        QCOMPARE(FlattenLineBreaks(text), flat);
    }

    void writesOneLinePerRow() {
        ProgramFolder folder;
        folder.addRow(QStringLiteral("Smith"));
        folder.addRow(QStringLiteral("Smith/Taxes"));
        folder.addRow(QStringLiteral("Smith/Taxes/2003"));
        folder.addRow(QStringLiteral("Smith/Taxes/2003/Receipts"));
        folder.addRow(QStringLiteral("Smith/Taxes/2003/Receipts/O'Neil letter"),
                      document(QStringLiteral("YES"), QDate(2004, 3, 4),
                               QStringLiteral("line one\r\nline two\nthree\rfour")));
        // Two otherwise equal rows, one with null comments and one with empty comments, must both
        // be written as identical lines.
        folder.addRow(QStringLiteral("Smith/Taxes/2003/Receipts/Bank"),
                      document(QStringLiteral("NO"), QDate(2010, 12, 1), QVariant()));
        folder.addRow(QStringLiteral("Smith/Taxes/2003/Receipts/Bank"),
                      document(QStringLiteral("NO"), QDate(2010, 12, 1), QString()));
        folder.addRow(QStringLiteral("Smith/Taxes/2003/Receipts/Café 50% [draft]"),
                      document(QStringLiteral("YES"), QDate(1999, 7, 8), QStringLiteral("a^b")));
        // Hanging_Folder is null here, and the line comes out as "adams^Box^Loose^", with no empty
        // field where the null column is.
        folder.sql(QStringLiteral("INSERT INTO records (Folder_Owner, File_Cabinet, File_Folder) "
                                  "VALUES ('adams', 'Box', 'Loose')"));
        // A row without an owner is not exported at all.
        folder.sql(QStringLiteral("INSERT INTO records (File_Cabinet) VALUES ('No owner')"));
        QTemporaryDir target;
        const QString file = target.filePath(QStringLiteral("catalogue.txt"));
        FakeDesktop desktop;
        desktop.specialFolder = QStringLiteral("/srv/shared/Documents");
        chooses(desktop, file);
        ScriptedMessages boxes;
        QWidget owner;
        ExportDatabaseToText(&owner);

        // "adams" comes before "Smith", so the order is not plain byte order. Folder lines end
        // with '^'. Document lines end with the comments, and a '^' inside them ("a^b") is kept.
        // "Café" is written as UTF-8.
        QCOMPARE(
            fileContents(file),
            QByteArray("adams^Box^Loose^\r\n"
                       "Smith^\r\n"
                       "Smith^Taxes^\r\n"
                       "Smith^Taxes^2003^\r\n"
                       "Smith^Taxes^2003^Receipts^\r\n"
                       "Smith^Taxes^2003^Receipts^Bank^NO^12/01/2010^\r\n"
                       "Smith^Taxes^2003^Receipts^Bank^NO^12/01/2010^\r\n"
                       "Smith^Taxes^2003^Receipts^Caf\xc3\xa9 50% [draft]^YES^07/08/1999^a^b\r\n"
                       "Smith^Taxes^2003^Receipts^O'Neil letter^YES^03/04/2004^"
                       "line one\tline two\tthree\tfour\r\n"));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt,
                 QStringLiteral("The following export file is created: \r\n\r\nFile name: ") +
                     file);
        QCOMPARE(boxes.at(0).buttons, int(vbOKOnly + vbInformation));
        QCOMPARE(boxes.at(0).title, App::Title());
        // The mouse pointer must be back to the default once the export ends.
        QCOMPARE(MousePointerOf(&owner), int(vbDefault));

        // The first desktop call fetches the special folder that becomes the dialog's starting
        // folder below.
        QCOMPARE(desktop.calls.first(), QStringLiteral("specialFolderPath:0x802e"));
        const OpenFileName& request = desktop.fileDialogRequests.first();
        QCOMPARE(request.hwndOwner, &owner);
        QCOMPARE(request.lpstrTitle, QStringLiteral("Save Exported File As"));
        // The filter is a list of pairs separated by NULs and ended by a double NUL.
        QCOMPARE(request.lpstrFilter, QStringLiteral("Text File (*.txt)") + QChar(0) +
                                          QStringLiteral("*.txt") + QChar(0) + QChar(0));
        QCOMPARE(request.nFilterIndex, 1);
        QCOMPARE(request.lpstrInitialDir, QStringLiteral("/srv/shared/Documents"));
        QVERIFY(request.Flags & OFN_HIDEREADONLY);
        // The dialog does not ask before overwriting, so an existing file is replaced without a
        // prompt.
        QVERIFY(!(request.Flags & OFN_OVERWRITEPROMPT));
    }

    void extensionRules_data() {
        QTest::addColumn<QString>("subfolder");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << "plain"
                                      << "export"
                                      << "export.txt";
        QTest::newRow("own extension") << "plain"
                                       << "export.csv"
                                       << "export.csv";
        // With a dot in the folder's name, the chosen name gets no ".txt": the export then writes
        // "export" as it stands.
        QTest::newRow("dot in the folder") << "my.exports"
                                           << "export"
                                           << "export";
    }

    void extensionRules() {
        QFETCH(QString, subfolder);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        ProgramFolder folder;
        folder.addRow(QStringLiteral("Smith"));
        QTemporaryDir target;
        QVERIFY(QDir(target.path()).mkdir(subfolder));
        const QString place = target.filePath(subfolder) + QLatin1Char('/');
        FakeDesktop desktop;
        chooses(desktop, place + chosen);
        ScriptedMessages boxes;
        ExportDatabaseToText(nullptr);
        // Exactly one file must appear in the chosen folder, with no leftover temporary.
        QCOMPARE(QDir(place).entryList(QDir::Files), QStringList{written});
        QCOMPARE(fileContents(place + written), QByteArray("Smith^\r\n"));
        QVERIFY(boxes.at(0).prompt.endsWith(place + written));
    }

    void cancelWritesNothing() {
        ProgramFolder folder;
        folder.addRow(QStringLiteral("Smith"));
        FakeDesktop desktop;
        ScriptedMessages boxes;
        // No dialog answer is scripted, and the export must end with one critical canceled box.
        ExportDatabaseToText(nullptr);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt, kCanceled);
        QCOMPARE(boxes.at(0).buttons, int(vbOKOnly + vbCritical));
        QCOMPARE(boxes.at(0).title, App::Title());
    }

    void refusesTheCatalogueFiles_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("data file") << "Zivazuzazo.mdb";
        QTest::newRow("workgroup file") << "Zivazuzazo.mdw";
        // "<folder>" becomes the program folder's own name, so this path climbs out and back into
        // the same folder, and the data file must still be recognized.
        QTest::newRow("data file by another path") << "./../<folder>/Zivazuzazo.mdb";
        QTest::newRow("configuration") << "tessaleaf.conf";
        QTest::newRow("sound") << "kavro.wav";
        QTest::newRow("help") << "quirewell.hlp";
        QTest::newRow("report") << "Catalogue.rpt";
    }

    void refusesTheCatalogueFiles() {
        QFETCH(QString, name);
        ProgramFolder folder;
        folder.addRow(QStringLiteral("Smith"));
        const QString file =
            folder.path() + QLatin1Char('/') +
            QString(name).replace(QStringLiteral("<folder>"), QFileInfo(folder.path()).fileName());
        const QByteArray before = fileContents(file);
        FakeDesktop desktop;
        chooses(desktop, file);
        ScriptedMessages boxes;
        ExportDatabaseToText(nullptr);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt, kCanceled);
        QCOMPARE(boxes.at(0).buttons, int(vbOKOnly + vbCritical));
        // A refused target keeps its bytes, or stays absent, and the catalogue is untouched.
        QCOMPARE(fileContents(file), before);
        QCOMPARE(folder.rows(), QStringList{QStringLiteral("Smith")});
    }

    // The system's own reason is told: a target on a read-only medium is no file without
    // permission.
    void failureKeepsAnEarlierFile_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("reason"); // the system's, where it is the target that fails
        // Without added rows the table is empty, which the export reports as errNoCurrentRecord.
        QTest::newRow("empty table") << "empty" << int(errNoCurrentRecord) << QString();
        QTest::newRow("missing data file") << "missing" << int(errFileNotFound) << QString();
        QTest::newRow("corrupt data file") << "corrupt" << int(errUnrecognizedFormat) << QString();
        QTest::newRow("no table") << "no table" << int(errTableNotFound) << QString();
        QTest::newRow("target on a read-only mount")
            << "read-only target" << 75 << "Read-only file system";
    }

    void failureKeepsAnEarlierFile() {
        QFETCH(QString, damage);
        QFETCH(int, number);
        QFETCH(QString, reason);
        ProgramFolder folder;
        if (damage == QLatin1String("missing")) {
            QVERIFY(QFile::remove(folder.dataFile()));
        } else if (damage == QLatin1String("corrupt")) {
            // 8192 bytes of 'Z' are not a database file, which gives errUnrecognizedFormat.
            writeFile(folder.dataFile(), QByteArray(8192, 'Z'));
        } else if (damage == QLatin1String("no table")) {
            folder.sql(QStringLiteral("DROP TABLE records"));
        } else if (damage == QLatin1String("read-only target")) {
            folder.addRow(QStringLiteral("Smith"));
        }
        QTemporaryDir target;
        const QString file = target.filePath(QStringLiteral("catalogue.txt"));
        writeFile(file, "an earlier export\r\n");
        std::optional<ReadOnlyBind> readOnly;
        if (damage == QLatin1String("read-only target")) {
            // The bind makes the target folder read-only, so creating the passing file there fails
            // with the system's own text.
            readOnly.emplace(target.path());
            if (!readOnly->readOnly())
                QSKIP("Mounting a folder read-only needs administrator rights.");
        }
        FakeDesktop desktop;
        chooses(desktop, file);
        ScriptedMessages boxes;
        QWidget owner;
        ExportDatabaseToText(&owner);
        QCOMPARE(boxes.count(), 1);
        // A missing table is reported by the table's name, and every other engine failure by the
        // data file's path.
        const QString argument =
            number == errTableNotFound ? QStringLiteral("records") : folder.dataFile();
        QCOMPARE(boxes.at(0).prompt,
                 canceledWith(number, reason.isEmpty() ? EngineErrors::description(number, argument)
                                                       : reason));
        QCOMPARE(boxes.at(0).buttons, int(vbOKOnly + vbCritical));
        QCOMPARE(boxes.at(0).title, App::Title());
        QCOMPARE(fileContents(file), QByteArray("an earlier export\r\n"));
        // The listing includes hidden files, so a passing file left behind would show up here.
        QCOMPARE(QDir(target.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"catalogue.txt"});
        QCOMPARE(MousePointerOf(&owner), int(vbDefault));
    }

    // On a file system that gives every file the modes it was mounted with, whether its driver
    // refuses a change of them or has no such call, an export replaces an earlier file.
    void replacesAFileWhereTheFileSystemKeepsItsOwnModes_data() {
        QTest::addColumn<QString>("error");
        for (const char* error : {"EPERM", "ENOSYS", "EOPNOTSUPP"})
            QTest::newRow(error) << error;
    }

    void replacesAFileWhereTheFileSystemKeepsItsOwnModes() {
        QFETCH(QString, error);
        ProgramFolder folder;
        folder.addRow(QStringLiteral("Smith"));
        QTemporaryDir target;
        const QString file = target.filePath(QStringLiteral("catalogue.txt"));
        writeFile(file, "an earlier export\r\n");
        FakeDesktop desktop;
        chooses(desktop, file);
        ScriptedMessages boxes;
        {
            // The refusal lasts only within this block, so the checks below run without it.
            const RefusedModeChanges refused(error);
            if (!refused.active())
                QSKIP("strace is missing or may not trace this process here.");
            ExportDatabaseToText(nullptr);
        }
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).buttons, int(vbOKOnly + vbInformation));
        // Although changing the modes failed, the new text must replace the earlier file and no
        // temporary may remain.
        QCOMPARE(fileContents(file), QByteArray("Smith^\r\n"));
        QCOMPARE(QDir(target.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"catalogue.txt"});
    }

    // Exports that were killed left their passing files in the chosen folder: the next export
    // into that folder removes them, whatever file each was written for, and leaves every file
    // that is not such a leftover: names that merely look like one, a folder, a link, another
    // user's file and the passing file of an export still running.
    void staleExportTemporariesAreRemoved() {
        ProgramFolder folder;
        folder.addRow(QStringLiteral("Smith"));
        QTemporaryDir target;
        // Each stale name is a dot, a name, ".tessaleaf-export-" and a six-character
        // letter-and-digit suffix. "..hidden" is the name ".hidden" with the leading dot.
        const QStringList stale{QStringLiteral(".catalogue.txt.tessaleaf-export-Ab12Cd"),
                                QStringLiteral(".other.txt.tessaleaf-export-Ab12Cd"),
                                QStringLiteral(".index.csv.tessaleaf-export-x9Y8z7"),
                                QStringLiteral("..hidden.tessaleaf-export-000000")};
        // Each of these misses that pattern: no leading dot, a five- or seven-character suffix, a
        // hyphen in the suffix, an uppercase marker, or no name. The last entry is replaced below
        // by a held passing file.
        const QStringList others{QStringLiteral(".catalogue.txt"),
                                 QStringLiteral("catalogue.txt.tessaleaf-export-Ab12Cd"),
                                 QStringLiteral(".catalogue.txt.tessaleaf-export-Ab12C"),
                                 QStringLiteral(".catalogue.txt.tessaleaf-export-Ab12Cd7"),
                                 QStringLiteral(".catalogue.txt.tessaleaf-export-Ab-2Cd"),
                                 QStringLiteral(".tessaleaf-export-Ab12Cd"),
                                 QStringLiteral(".catalogue.TXT.TESSALEAF-EXPORT-Ab12Cd"),
                                 QStringLiteral(".running.txt.tessaleaf-export-Held01")};
        for (const QString& name : stale + others)
            writeFile(target.filePath(name), "left behind");
        const QString linkName = QStringLiteral(".link.txt.tessaleaf-export-Link01");
        QVERIFY(QFile::link(target.filePath(others.first()), target.filePath(linkName)));
        const QString folderName = QStringLiteral(".folder.txt.tessaleaf-export-Fold01");
        QVERIFY(QDir(target.path()).mkdir(folderName));
        QStringList kept = others + QStringList{linkName};
        // Whoever left it: only the administrator can give a file to another user.
        if (::geteuid() == 0) {
            const QString foreign = QStringLiteral(".theirs.txt.tessaleaf-export-Their1");
            writeFile(target.filePath(foreign), "another user's");
            QCOMPARE(::chown(QFile::encodeName(target.filePath(foreign)).constData(), 65534, 65534),
                     0);
        }
        // The plain file is swapped for a passing file that is held, which stands for an export
        // still running, and it must be kept.
        QVERIFY(QFile::remove(target.filePath(others.last())));
        const PassingFile running = PassingFile::create(target.filePath(others.last()), 0644);
        QVERIFY(running.held());
        FakeDesktop desktop;
        chooses(desktop, target.filePath(QStringLiteral("catalogue.txt")));
        ScriptedMessages boxes;
        ExportDatabaseToText(nullptr);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).buttons, int(vbOKOnly + vbInformation));
        QCOMPARE(fileContents(target.filePath(QStringLiteral("catalogue.txt"))),
                 QByteArray("Smith^\r\n"));
        QStringList expected = kept + QStringList{QStringLiteral("catalogue.txt")};
        expected.sort();
        QStringList found = QDir(target.path()).entryList(QDir::Files | QDir::Hidden);
        found.sort();
        QCOMPARE(found, expected);
        // The listing names files only, so the folder under a temporary's name is checked
        // separately and must still be there.
        QVERIFY(QFileInfo(target.filePath(folderName)).isDir());
    }

    // An export's temporary has the access of any new file of the user who runs it: a user who
    // may not open it cannot tell whether that export is still running, and leaves it, held or
    // not; one this user may open goes once nobody holds it.
    void anotherUsersTemporaryThisUserMayNotOpenStays() {
        if (!FileAccessAs::possible())
            QSKIP("Only the administrator can act as another user.");
        QTemporaryDir target;
        // Mode 0777 lets the other user remove entries from the folder.
        QCOMPARE(::chmod(QFile::encodeName(target.path()).constData(), 0777), 0);
        const QString running =
            target.filePath(QStringLiteral(".catalogue.txt.tessaleaf-export-Run001"));
        const QString stale = target.filePath(QStringLiteral(".other.txt.tessaleaf-export-Old001"));
        const QString readable =
            target.filePath(QStringLiteral(".index.csv.tessaleaf-export-Old002"));
        const PassingFile held = PassingFile::create(running, 0600);
        QVERIFY(held.held());
        writeFile(stale, "left behind");
        writeFile(readable, "left behind");
        // All three files are given to one owner that is neither the administrator nor kNobody, so
        // only their modes decide what kNobody may open.
        for (const QString& file : {running, stale, readable})
            QCOMPARE(::chown(QFile::encodeName(file).constData(), 4321, 4321), 0);
        QCOMPARE(::chmod(QFile::encodeName(stale).constData(), 0600), 0);
        QCOMPARE(::chmod(QFile::encodeName(readable).constData(), 0644), 0);
        {
            // Acting as kNobody, the running file and the 0600 file cannot be opened and stay,
            // while the 0644 file is opened, found unheld and removed.
            const FileAccessAs user(kNobody);
            WholeFile::RemoveStaleTemporaries(target.path());
        }
        QVERIFY(QFileInfo::exists(running));
        QVERIFY(QFileInfo::exists(stale));
        QVERIFY(!QFileInfo::exists(readable));
    }

    // A file made read-only is refused and stays as it was; a link is written through and stays.
    void readOnlyFileAndLink() {
        ProgramFolder folder;
        folder.addRow(QStringLiteral("Smith"));
        QTemporaryDir target;
        const QString readOnly = target.filePath(QStringLiteral("kept.txt"));
        writeFile(readOnly, "an earlier export\r\n");
        // Only read bits are left, so opening the file for writing is refused.
        QVERIFY(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup));
        const QString linked = target.filePath(QStringLiteral("linked.txt"));
        writeFile(linked, "an earlier export\r\n");
        const QString link = target.filePath(QStringLiteral("link.txt"));
        QVERIFY(QFile::link(linked, link));
        FakeDesktop desktop;
        ScriptedMessages boxes;

        chooses(desktop, readOnly);
        ExportDatabaseToText(nullptr);
        QCOMPARE(boxes.count(), 1);
        // The refusal carries number 75 and the system's text, and the file keeps its earlier
        // bytes.
        QCOMPARE(boxes.at(0).prompt, canceledWith(75, QStringLiteral("Permission denied")));
        QCOMPARE(fileContents(readOnly), QByteArray("an earlier export\r\n"));

        chooses(desktop, link);
        ExportDatabaseToText(nullptr);
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(boxes.at(1).buttons, int(vbOKOnly + vbInformation));
        // Writing through the link replaces the target's contents and leaves link.txt a link.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(fileContents(linked), QByteArray("Smith^\r\n"));
        // The System filter also lists the link, and no temporary may be left beside the three
        // files.
        QCOMPARE(QDir(target.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 (QStringList{"kept.txt", "link.txt", "linked.txt"}));
    }

    void targetFolderMissing() {
        ProgramFolder folder;
        folder.addRow(QStringLiteral("Smith"));
        QTemporaryDir target;
        FakeDesktop desktop;
        chooses(desktop, target.filePath(QStringLiteral("not there/catalogue.txt")));
        ScriptedMessages boxes;
        ExportDatabaseToText(nullptr);
        QCOMPARE(boxes.count(), 1);
        QVERIFY2(boxes.at(0).prompt.startsWith(kCanceled + QStringLiteral(" 75: ")),
                 qPrintable(boxes.at(0).prompt));
        // Neither the missing folder nor any file may be created in the target.
        QCOMPARE(QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    void fullDiskKeepsAnEarlierFile() {
        SmallDisk disk("64k");
        if (!disk.mounted())
            QSKIP("Mounting a small file system needs administrator rights.");
        ProgramFolder folder;
        // Each line runs to about 47 bytes, such as "Owner 1234^A cabinet with a rather long
        // name^" plus CRLF. So 2000 rows make about 94 KB, more than the 64k file system holds.
        for (int i = 0; i < 2000; ++i)
            folder.addRow(QStringLiteral("Owner %1/A cabinet with a rather long name").arg(i));
        const QString file = disk.path() + QStringLiteral("/catalogue.txt");
        writeFile(file, "an earlier export\r\n");
        FakeDesktop desktop;
        chooses(desktop, file);
        ScriptedMessages boxes;
        ExportDatabaseToText(nullptr);
        QCOMPARE(boxes.count(), 1);
        QVERIFY2(boxes.at(0).prompt.startsWith(kCanceled + QStringLiteral(" 57: ")),
                 qPrintable(boxes.at(0).prompt));
        QCOMPARE(fileContents(file), QByteArray("an earlier export\r\n"));
        // The failed passing file must be removed, leaving only the earlier export.
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"catalogue.txt"});
    }

    // The text fits the file's buffer, so only the save at the end meets the full disk.
    void fullDiskAtTheLastWriteKeepsAnEarlierFile() {
        SmallDisk disk("64k");
        if (!disk.mounted())
            QSKIP("Mounting a small file system needs administrator rights.");
        ProgramFolder folder;
        // 100 such lines come to about 4.7 KB.
        for (int i = 0; i < 100; ++i)
            folder.addRow(QStringLiteral("Owner %1/A cabinet with a rather long name").arg(i));
        const QString file = disk.path() + QStringLiteral("/catalogue.txt");
        writeFile(file, "an earlier export\r\n");
        QFile filler(disk.path() + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        // Unbuffered 512-byte writes go on until one is short, so the disk is full before the
        // export begins.
        while (filler.write(QByteArray(512, 'f')) == 512) {
        }
        filler.close();
        FakeDesktop desktop;
        chooses(desktop, file);
        ScriptedMessages boxes;
        ExportDatabaseToText(nullptr);
        QCOMPARE(boxes.count(), 1);
        QVERIFY2(boxes.at(0).prompt.startsWith(kCanceled + QStringLiteral(" 57: ")),
                 qPrintable(boxes.at(0).prompt));
        QCOMPARE(fileContents(file), QByteArray("an earlier export\r\n"));
    }
};

QTEST_MAIN(TestExportText)
#include "tst_export_text.moc"
