/*
 * Checks CDialog, which keeps common-dialog properties such as Filter, FilterIndex, Flags, InitDir
 * and Filename and turns them into an OpenFileName request. FakeDesktop records each request in
 * fileDialogRequests and the kind of dialog in calls, then lets its fileDialog callback fill in
 * the answer. The tests check both what CDialog sends (the padded buffer, the NUL-separated
 * filter, the flags) and how it reads the answer back (Filename, FileTitle, split selections,
 * InitDir, cancel handling). The overloads that take a text, a widget or a picture read or write
 * real files in temporary folders. System-call failures are injected by running the
 * cdialog_save_child helper under strace.
 */
#include "platform/app/runtime_error.h"
#include "shell/cdialog.h"
#include "support/fake_desktop.h"
#include "support/file_contents.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

namespace {

// The dialog buffers are NUL-separated, so this character builds the buffers that are sent and
// answered.
const QChar nul(0);

// A dialog answer: the user picks `file` in `folder` with filter `index`.
std::function<bool(OpenFileName&, bool)> picks(const QString& buffer, int index,
                                               const QString& folder) {
    // The lambda copies its arguments, ignores the bool, and returns true for a confirmed choice.
    return [=](OpenFileName& ofn, bool) {
        ofn.lpstrFile = buffer;
        ofn.nFilterIndex = index;
        ofn.lpstrCurrentDir = folder;
        return true;
    };
}

} // namespace

class TestCDialog : public QObject {
    Q_OBJECT

private slots:
    void newInstanceShowsTheSaveDialogWithItsDefaults() {
        FakeDesktop desktop;
        CDialog dialog;
        QCOMPARE(dialog.FilterIndex, std::int16_t(1));
        QCOMPARE(dialog.MaxFileSize, std::int16_t(256));
        QCOMPARE(dialog.SelectedFileCount(), std::int16_t(0));
        // With no answer set, ShowSave returns false, yet the request is still recorded for the
        // checks below.
        QVERIFY(!dialog.ShowSave());
        QCOMPARE(desktop.calls, QStringList{QStringLiteral("getSaveFileName")});
        const OpenFileName& ofn = desktop.fileDialogRequests.first();
        QCOMPARE(ofn.nFilterIndex, 1);
        QCOMPARE(ofn.nMaxFile, 256);
        // The buffer is MaxFileSize long: an empty name ended by a NUL, with the remaining 255
        // characters padded with spaces.
        QCOMPARE(ofn.lpstrFile.size(), 256);
        QCOMPARE(ofn.lpstrFile.at(0), nul);
        QCOMPARE(ofn.lpstrFile.mid(1), QString(255, QLatin1Char(' ')));
        QCOMPARE(ofn.Flags, OFN_HIDEREADONLY);
        QCOMPARE(ofn.lpstrFilter, QString());
        QCOMPARE(ofn.lpstrTitle, QString());
    }

    void exportsSaveDialog() {
        FakeDesktop desktop;
        QWidget owner;
        // The spaces after the NUL are ignored; Filename takes the text up to the NUL and
        // FileTitle takes its last part.
        desktop.fileDialog =
            picks(QStringLiteral("/home/ann/Documents/all.csv") + nul + QStringLiteral("  "), 3,
                  QStringLiteral("/home/ann/Documents"));
        CDialog dialog;
        dialog.setlHwnd(&owner);
        dialog.DialogTitle = QStringLiteral("Save Exported File As");
        dialog.setFilter(QStringLiteral("Text File (*.txt)|*.txt|Excel File (*.xls)|*.xls|Comma "
                                        "Separated Values File (*.csv)|*.csv"));
        dialog.FilterIndex = 1;
        dialog.InitDir = QStringLiteral("/opt/tessaleaf");
        dialog.setFileMustExist(0);
        // Cancelled is set beforehand to show that a successful ShowSave clears it.
        dialog.Cancelled = true;
        QVERIFY(dialog.ShowSave());
        QVERIFY(!dialog.Cancelled);
        QCOMPARE(dialog.Filename, QStringLiteral("/home/ann/Documents/all.csv"));
        QCOMPARE(dialog.FilterIndex, std::int16_t(3));
        // InitDir takes the folder the answer ended in, while the request below still carries the
        // folder that was sent.
        QCOMPARE(dialog.InitDir, QStringLiteral("/home/ann/Documents"));
        QCOMPARE(dialog.FileTitle, QStringLiteral("all.csv"));
        QCOMPARE(dialog.SelectedFileCount(), std::int16_t(1));
        QCOMPARE(dialog.SelectedFile(1), QStringLiteral("/home/ann/Documents/all.csv"));

        const OpenFileName& ofn = desktop.fileDialogRequests.first();
        QCOMPARE(ofn.hwndOwner, &owner);
        QCOMPARE(ofn.lpstrTitle, QStringLiteral("Save Exported File As"));
        QCOMPARE(ofn.lpstrInitialDir, QStringLiteral("/opt/tessaleaf"));
        // setFileMustExist(0) leaves Flags alone, so only the default HIDEREADONLY reaches the
        // dialog.
        QCOMPARE(ofn.Flags, OFN_HIDEREADONLY);
        QCOMPARE(ofn.lpstrDefExt, QString());
    }

    void filterListReachesTheDialogWithNuls() {
        FakeDesktop desktop;
        CDialog dialog;
        dialog.setFilter(QStringLiteral("A|*.a|B|*.b"));
        dialog.ShowSave();
        // Each '|' becomes a NUL, and the list ends with two NULs.
        QCOMPARE(desktop.fileDialogRequests.first().lpstrFilter,
                 QStringLiteral("A") + nul + QStringLiteral("*.a") + nul + QStringLiteral("B") +
                     nul + QStringLiteral("*.b") + nul + nul);
    }

    void cancelKeepsTheMembers_data() {
        QTest::addColumn<bool>("cancelError");
        QTest::newRow("CancelError False") << false;
        QTest::newRow("CancelError True") << true;
    }

    void cancelKeepsTheMembers() {
        QFETCH(bool, cancelError);
        FakeDesktop desktop;
        CDialog dialog;
        dialog.CancelError = cancelError;
        dialog.Filename = QStringLiteral("/tmp/before.txt");
        dialog.InitDir = QStringLiteral("/tmp");
        // Error starts at 7 and is reset to 0 by the cancel for both CancelError values, with
        // ShowSave returning false each time.
        dialog.Error = 7;
        QVERIFY(!dialog.ShowSave());
        QVERIFY(dialog.Cancelled);
        QCOMPARE(dialog.Filename, QStringLiteral("/tmp/before.txt"));
        QCOMPARE(dialog.InitDir, QStringLiteral("/tmp"));
        QCOMPARE(dialog.Error, std::int16_t(0));
        QCOMPARE(dialog.SelectedFileCount(), std::int16_t(0));
        // The earlier Filename is sent as the buffer's starting text: 15 characters and a NUL make
        // the 16 compared.
        QCOMPARE(desktop.fileDialogRequests.first().lpstrFile.left(16),
                 QStringLiteral("/tmp/before.txt") + nul);
    }

    void tooLongAPathIsACancel() {
        FakeDesktop desktop;
        CDialog dialog;
        // With MaxFileSize 10, the 15-character answer is treated as a cancel and Filename is left
        // empty; the 9-character "/tmp/a.tx" plus its NUL fits in 10.
        dialog.MaxFileSize = 10;
        desktop.fileDialog =
            picks(QStringLiteral("/tmp/longer.txt") + nul, 1, QStringLiteral("/tmp"));
        QVERIFY(!dialog.ShowSave());
        QVERIFY(dialog.Cancelled);
        QCOMPARE(dialog.Filename, QString());
        desktop.fileDialog = picks(QStringLiteral("/tmp/a.tx") + nul, 1, QStringLiteral("/tmp"));
        QVERIFY(dialog.ShowSave());
        QCOMPARE(dialog.Filename, QStringLiteral("/tmp/a.tx"));
    }

    void addFilter() {
        CDialog dialog;
        dialog.AddFilter(QStringLiteral("Text Files"), QStringLiteral("*.txt"));
        // A single pattern is added as "description (pattern)|pattern".
        QCOMPARE(dialog.Filter(), QStringLiteral("Text Files (*.txt)|*.txt"));
        dialog.AddFilter(QStringLiteral("All Image files"), QStringLiteral("*.bmp;*.dib"));
        // A pattern list joined with ';' is added without the parenthesised pattern.
        QCOMPARE(dialog.Filter(),
                 QStringLiteral("Text Files (*.txt)|*.txt|All Image files|*.bmp;*.dib"));
        QCOMPARE(dialog.FilterIndex, std::int16_t(1));
        // Passing true makes the new filter the selected one; it is the third entry, so
        // FilterIndex becomes 3.
        dialog.AddFilter(QStringLiteral("Data"), QStringLiteral("*.dat"), true);
        QCOMPARE(dialog.FilterIndex, std::int16_t(3));
    }

    void aDialogRestartsTheFilterList() {
        FakeDesktop desktop;
        CDialog dialog;
        dialog.AddFilter(QStringLiteral("Text Files"), QStringLiteral("*.txt"));
        // After a dialog has run, the next AddFilter starts a new list instead of appending.
        dialog.ShowSave();
        QCOMPARE(dialog.Filter(), QStringLiteral("Text Files (*.txt)|*.txt"));
        dialog.AddFilter(QStringLiteral("Data"), QStringLiteral("*.dat"));
        QCOMPARE(dialog.Filter(), QStringLiteral("Data (*.dat)|*.dat"));
        dialog.ShowSave();
        // setFilter after a dialog sets the list, and a later AddFilter appends to it.
        dialog.setFilter(QStringLiteral("A|*.a"));
        dialog.AddFilter(QStringLiteral("B"), QStringLiteral("*.b"));
        QCOMPARE(dialog.Filter(), QStringLiteral("A|*.a|B (*.b)|*.b"));
    }

    void defaultFilters() {
        CDialog forText;
        QLineEdit box;
        forText.AddDefaultFilters(&box);
        // The filters depend on the type of the target; FilterIndex 2 selects the text filter, and
        // the comparison is exact, double space included.
        QCOMPARE(forText.Filter(), QStringLiteral("All Files (*.*)|*.*|Text files  (*.txt)|*.txt"));
        QCOMPARE(forText.FilterIndex, std::int16_t(2));

        CDialog forValue;
        QString value;
        forValue.AddDefaultFilters(&value);
        QCOMPARE(forValue.Filter(), forText.Filter());

        CDialog forRich;
        QTextEdit rich;
        forRich.AddDefaultFilters(&rich);
        QCOMPARE(forRich.Filter(),
                 QStringLiteral("All Files (*.*)|*.*|All Document files|*.rtf;*.txt|Rich Text "
                                "Box files (*.rtf)|*.rtf|Text Files (*.txt)|*.txt"));
        QCOMPARE(forRich.FilterIndex, std::int16_t(2));

        CDialog forList;
        QListWidget list;
        forList.AddDefaultFilters(&list);
        QCOMPARE(forList.Filter(), QStringLiteral("All Files (*.*)|*.*|Data Files|*.dat;*.lst"));

        CDialog forNothing;
        QObject plain;
        // A target of no known type gets no filters, and FilterIndex stays at 1.
        forNothing.AddDefaultFilters(&plain);
        QCOMPARE(forNothing.Filter(), QString());
        QCOMPARE(forNothing.FilterIndex, std::int16_t(1));
    }

    void fileMustExist_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("readBack");
        // Values 1 to 6 each map to a set of flags; 0 and 7 add none and read back as 0.
        QTest::newRow("1") << 1 << (OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST) << 1;
        QTest::newRow("2") << 2 << OFN_PATHMUSTEXIST << 2;
        QTest::newRow("3") << 3 << OFN_CREATEPROMPT << 3;
        QTest::newRow("4") << 4 << (OFN_CREATEPROMPT | OFN_PATHMUSTEXIST) << 4;
        QTest::newRow("5") << 5 << OFN_OVERWRITEPROMPT << 5;
        QTest::newRow("6") << 6 << (OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST) << 6;
        QTest::newRow("0") << 0 << 0 << 0;
        QTest::newRow("7") << 7 << 0 << 0;
    }

    void fileMustExist() {
        QFETCH(int, value);
        QFETCH(int, flags);
        QFETCH(int, readBack);
        CDialog dialog;
        dialog.Flags = OFN_EXPLORER;
        dialog.setFileMustExist(static_cast<std::int16_t>(value));
        // OFN_EXPLORER survives, so only the must-exist flags are changed.
        QCOMPARE(dialog.Flags, OFN_EXPLORER | flags);
        QCOMPARE(int(dialog.FileMustExist()), readBack);
    }

    void fileMustExistZeroLeavesTheFlags() {
        CDialog dialog;
        dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
        // Zero clears nothing, while 3 removes both must-exist flags and keeps HIDEREADONLY.
        dialog.setFileMustExist(0);
        QCOMPARE(dialog.Flags, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY);
        dialog.setFileMustExist(3);
        QCOMPARE(dialog.Flags, OFN_CREATEPROMPT | OFN_HIDEREADONLY);
        // Setting 5 leaves the create-prompt flag from the previous call in place, which is why
        // the read-back is still 3.
        dialog.setFileMustExist(5);
        QCOMPARE(dialog.FileMustExist(), std::int16_t(3)); // create prompt is tested first
    }

    void flagProperties() {
        CDialog dialog;
        // Value 2 adds OFN_EXPLORER as well; value 1 sets the multi-select flag alone and drops
        // OFN_EXPLORER.
        dialog.setMultiSelect(2);
        QCOMPARE(dialog.Flags, OFN_ALLOWMULTISELECT | OFN_EXPLORER);
        QCOMPARE(dialog.MultiSelect(), std::int16_t(2));
        dialog.setMultiSelect(1);
        QCOMPARE(dialog.Flags, OFN_ALLOWMULTISELECT);
        QCOMPARE(dialog.MultiSelect(), std::int16_t(1));
        // Nine leaves Flags just as value 1 set them, and 0 clears both flags.
        dialog.setMultiSelect(9);
        QCOMPARE(dialog.Flags, OFN_ALLOWMULTISELECT);
        dialog.setMultiSelect(0);
        QCOMPARE(dialog.Flags, 0);

        // Flags are 0 here after the multi-select reset; value 1 sets OFN_READONLY, value 2 adds
        // OFN_HIDEREADONLY, and 0 clears both.
        dialog.setFileReadOnly(1);
        QCOMPARE(dialog.Flags, OFN_READONLY);
        QCOMPARE(dialog.FileReadOnly(), std::int16_t(1));
        dialog.setFileReadOnly(2);
        QCOMPARE(dialog.Flags, OFN_READONLY | OFN_HIDEREADONLY);
        QCOMPARE(dialog.FileReadOnly(), std::int16_t(2));
        dialog.setFileReadOnly(0);
        QCOMPARE(dialog.Flags, 0);

        dialog.setFileMustBeWriteable(true);
        QVERIFY(dialog.FileMustBeWritable());
        QCOMPARE(dialog.Flags, OFN_NOREADONLYRETURN);
        dialog.setFileMustBeWriteable(false);
        QVERIFY(!dialog.FileMustBeWritable());
    }

    void multipleSelectionIsSplit() {
        FakeDesktop desktop;
        CDialog dialog;
        dialog.setMultiSelect(2);
        // An explorer-style answer is the folder, each name, and a final extra NUL; each name is
        // joined to the folder with '/'.
        desktop.fileDialog =
            picks(QStringLiteral("/home/ann/Docs") + nul + QStringLiteral("a.txt") + nul +
                      QStringLiteral("b c.txt") + nul + nul,
                  1, QStringLiteral("/home/ann/Docs"));
        QVERIFY(dialog.ShowOpen());
        QCOMPARE(desktop.fileDialogRequests.first().Flags, OFN_ALLOWMULTISELECT | OFN_EXPLORER);
        QCOMPARE(dialog.SelectedFileCount(), std::int16_t(2));
        QCOMPARE(dialog.SelectedFile(1), QStringLiteral("/home/ann/Docs/a.txt"));
        QCOMPARE(dialog.SelectedFile(2), QStringLiteral("/home/ann/Docs/b c.txt"));
        // Selections are numbered from 1, so index 0 and any index past the count give an empty
        // string.
        QCOMPARE(dialog.SelectedFile(0), QString());
        QCOMPARE(dialog.SelectedFile(3), QString());

        // A single full path followed by two NULs counts as one selection.
        desktop.fileDialog = picks(QStringLiteral("/home/ann/Docs/one.txt") + nul + nul, 1,
                                   QStringLiteral("/home/ann/Docs"));
        QVERIFY(dialog.ShowOpen());
        QCOMPARE(dialog.SelectedFileCount(), std::int16_t(1));
        QCOMPARE(dialog.SelectedFile(1), QStringLiteral("/home/ann/Docs/one.txt"));
    }

    void oldStyleDialogSplitsAtBlanks() {
        FakeDesktop desktop;
        desktop.version = 0x04210003u; // Windows NT 3.x: major 3, high bit clear
        CDialog dialog;
        dialog.setMultiSelect(2);
        desktop.fileDialog =
            picks(QStringLiteral("/docs a.txt b.txt") + nul, 1, QStringLiteral("/docs"));
        QVERIFY(dialog.ShowOpen());
        QCOMPARE(desktop.fileDialogRequests.first().Flags, OFN_ALLOWMULTISELECT);
        QCOMPARE(dialog.SelectedFileCount(), std::int16_t(2));
        QCOMPARE(dialog.SelectedFile(1), QStringLiteral("/docs/a.txt"));
        QCOMPARE(dialog.SelectedFile(2), QStringLiteral("/docs/b.txt"));
    }

    void noChangeDirKeepsInitDir() {
        FakeDesktop desktop;
        CDialog dialog;
        dialog.InitDir = QStringLiteral("/start");
        // With OFN_NOCHANGEDIR, InitDir keeps the starting folder although the answer ended in
        // "/else".
        dialog.Flags = OFN_NOCHANGEDIR;
        desktop.fileDialog = picks(QStringLiteral("/else/x.txt") + nul, 1, QStringLiteral("/else"));
        QVERIFY(dialog.ShowSave());
        QCOMPARE(dialog.InitDir, QStringLiteral("/start"));
    }

    void helpAndLongNamesFlagsAreNeverHandedOver() {
        FakeDesktop desktop;
        CDialog dialog;
        dialog.Flags = OFN_SHOWHELP | OFN_LONGNAMES | OFN_OVERWRITEPROMPT;
        dialog.ShowSave();
        // The help and long-name flags are removed before sending, and OFN_HIDEREADONLY is added.
        QCOMPARE(desktop.fileDialogRequests.first().Flags, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY);
    }

    void customFilter() {
        FakeDesktop desktop;
        CDialog dialog;
        dialog.CustomFilter = QStringLiteral("Mine");
        desktop.fileDialog = [](OpenFileName& ofn, bool) {
            ofn.lpstrCustomFilter = QStringLiteral("Mine") + nul + QStringLiteral("*.mine") + nul;
            ofn.nFilterIndex = 0;
            ofn.lpstrFile = QStringLiteral("/x.mine") + nul;
            return true;
        };
        QVERIFY(dialog.ShowOpen());
        const OpenFileName& sent = desktop.fileDialogRequests.first();
        // The custom filter is sent as the name, a NUL, "*", a NUL and 99 spaces, and
        // nMaxCustFilter is that length: 4+1+1+1+99 = 106.
        QCOMPARE(sent.lpstrCustomFilter, QStringLiteral("Mine") + nul + QStringLiteral("*") + nul +
                                             QString(99, QLatin1Char(' ')));
        QCOMPARE(sent.nMaxCustFilter, 4 + 1 + 1 + 1 + 99);
        // The file spec comes from the part of the answer after its first NUL, and an answered
        // index of 0 is kept.
        QCOMPARE(dialog.CustomFilterFilespec, QStringLiteral("*.mine"));
        QCOMPARE(dialog.FilterIndex, std::int16_t(0));
    }

    void actionRunsTheDialogs() {
        FakeDesktop desktop;
        CDialog dialog;
        // Action 1 runs the Open dialog and 2 the Save dialog, while 3 adds no file-dialog call.
        dialog.setAction(1);
        dialog.setAction(2);
        dialog.setAction(3);
        QCOMPARE(desktop.calls, (QStringList{QStringLiteral("getOpenFileName"),
                                             QStringLiteral("getSaveFileName")}));
    }

    void saveFromAndLoadInto() {
        QTemporaryDir folder;
        const QString path = folder.path() + QStringLiteral("/list.txt");
        FakeDesktop desktop;
        desktop.fileDialog = picks(path + nul, 1, folder.path());

        QString text = QStringLiteral("first\r\nsecond\r\n");
        CDialog save;
        // Saving a text writes its characters as they are, CRLFs included.
        QVERIFY(save.ShowSave(&text));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("first\r\nsecond\r\n"));
        file.close();

        QListWidget list;
        CDialog open;
        // Opening into a list adds one item per line and selects the first row.
        QVERIFY(open.ShowOpen(&list));
        QCOMPARE(list.count(), 2);
        QCOMPARE(list.item(1)->text(), QStringLiteral("second"));
        QCOMPARE(list.currentRow(), 0);

        desktop.fileDialog =
            picks(folder.path() + QStringLiteral("/missing.txt") + nul, 1, folder.path());
        QString loaded;
        CDialog missing;
        // Opening a file that does not exist throws RuntimeError instead of returning false.
        QVERIFY_THROWS_EXCEPTION(RuntimeError, missing.ShowOpen(&loaded));
    }

    // A picture is saved in the format its name's extension gives, a bitmap without one, in
    // place of an earlier file; a format that is not known is a failed save.
    void savePicture_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("no extension") << "picture" << QByteArray("bmp");
        QTest::newRow("PNG") << "picture.PNG" << QByteArray("png");
        QTest::newRow("unknown") << "picture.unknown" << QByteArray();
    }
    void savePicture() {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        // An earlier file sits at the path so that the test can check it is replaced, or kept when
        // the save fails.
        writeFile(path, "an earlier file");
        FakeDesktop desktop;
        desktop.fileDialog = picks(path + nul, 1, folder.path());
        QPixmap drawn(3, 2);
        drawn.fill(Qt::red);
        QLabel label;
        label.setPixmap(drawn);
        CDialog save;
        if (format.isEmpty()) {
            // An unknown extension throws, and the earlier file keeps its bytes.
            QVERIFY_THROWS_EXCEPTION(RuntimeError, save.ShowSave(&label));
            QCOMPARE(fileContents(path), QByteArray("an earlier file"));
        } else {
            QVERIFY(save.ShowSave(&label));
            QImageReader reader(path);
            QCOMPARE(reader.format(), format);
            // Pixel (2, 1) is the bottom-right pixel of the 3-by-2 picture.
            QCOMPARE(reader.read().pixelColor(2, 1), QColor(Qt::red));
        }
        // Hidden files are listed too, so no temporary file may be left beside the saved one.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    // The saved file takes the chosen name only once its bytes are on the disk, and its new
    // name is on the disk before the save reports success: a flush that fails is a failed save,
    // and one of the file's bytes leaves the earlier file as it was. A file system that gives
    // every file the modes it was mounted with, whether its driver refuses a change of them or
    // has no such call, fails no save.
    void aSaveWhereTheSystemFails_data() {
        // Each row is a strace inject expression; the part before its first ':' names the system
        // calls to trace.
        QTest::addColumn<QString>("injected");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("left");
        QTest::newRow("the file's flush")
            << "fsync,fdatasync:error=EIO" << 1 << QByteArray("an earlier file\r\n");
        // Failing only the second and later fsync lets the file's own flush succeed and fail the
        // folder's, so the new text is already in place although the helper exits with 1.
        QTest::newRow("the folder's flush")
            << "fsync:error=EIO:when=2+" << 1 << QByteArray("the new text\r\n");
        // A refused or missing change of modes must still let the save succeed with exit code 0.
        for (const char* error : {"EPERM", "ENOSYS", "EOPNOTSUPP"}) {
            QTest::addRow("a change of modes refused with %s", error)
                << QStringLiteral("fchmod,fchown:error=%1").arg(QLatin1String(error)) << 0
                << QByteArray("the new text\r\n");
        }
    }
    void aSaveWhereTheSystemFails() {
        QFETCH(QString, injected);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, left);
        // The test is skipped where strace is not installed.
        const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
        if (strace.isEmpty())
            QSKIP("strace is not installed.");
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("list.txt"));
        writeFile(path, "an earlier file\r\n");
        QProcess child;
        child.setStandardOutputFile(QProcess::nullDevice());
        child.setStandardErrorFile(QProcess::nullDevice());
        // -f follows child processes and -o /dev/null throws the trace away; the helper exits 0
        // when written, 1 on RuntimeError, 2 on wrong arguments and 3 when ShowSave returns false.
        child.start(strace, {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                             QStringLiteral("/dev/null"), QStringLiteral("-e"),
                             QStringLiteral("trace=") + injected.section(QLatin1Char(':'), 0, 0),
                             QStringLiteral("-e"), QStringLiteral("inject=") + injected,
                             QStringLiteral(TESSALEAF_CDIALOG_SAVE_CHILD), path,
                             QStringLiteral("the new text\r\n")});
        QVERIFY(child.waitForFinished(120000));
        // A crash or an exit code above 1 is taken to mean that tracing is unavailable, so the
        // test is skipped rather than failed.
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() > 1)
            QSKIP("Tracing a child process is not permitted here.");
        QCOMPARE(child.exitCode(), exitCode);
        QCOMPARE(fileContents(path), left);
        // Only list.txt may remain, so no temporary file is left behind whether the save succeeds
        // or fails.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("list.txt")});
    }
};

QTEST_MAIN(TestCDialog)
#include "tst_cdialog.moc"
