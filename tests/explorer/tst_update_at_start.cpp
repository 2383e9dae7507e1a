// The start-up's update of stored names when its backup copy of the data file cannot be made.
#include "explorer_under_test.h"

#include "shell/frmEnd.h"
#include "support/file_access_as.h"
#include "support/file_contents.h"
#include "support/file_size_limit.h"
#include "support/file_times.h"

#include <QApplication>
#include <QFile>
#include <QTest>

#include <pwd.h>
#include <sys/stat.h>

namespace {

const QString kUpdateTitle = QStringLiteral("Tessaleaf 3 - QZ -Updating ...");
const QString kUpdateNotice = QStringLiteral(
    "The program will need to perform a database update.\r\nThe data files will be backed up.");

// 300 owners, more rows than one page of the table holds, in a file of an older release, which
// carries no mark of an update; the update is due and the data file was last read at a known
// time.
void prepareOlderCatalogue(ExplorerUnderTest& explorer) {
    explorer.folder.sql(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < "
                       "299) INSERT INTO records (Folder_Owner, File_Cabinet) SELECT 'Owner ' || "
                       "i, 'Cabinet with a long name ' || i FROM n"));
    explorer.folder.sql(QStringLiteral("PRAGMA user_version = 0"));
    explorer.setting(QStringLiteral("UpdateDb"), QString());
    const FILETIME lastAccess =
        FileTimeOf(QDateTime(QDate(2026, 12, 15), QTime(13, 45, 7), Qt::UTC));
    explorer.desktop.times.insert(explorer.folder.dataFile(), {lastAccess, lastAccess, lastAccess});
}

// Overwrites the page where the table records begins: every row is still on its own page.
void overwriteTheTablesRootPage(const ProgramFolder& folder) {
    const qint64 root =
        folder.value(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'records'"))
            .toLongLong();
    QFile file(folder.dataFile());
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek((root - 1) * 4096));
    QCOMPARE(file.write(QByteArray(4096, '\x5a')), qint64(4096));
}

// The update's backup copies in the program folder, and their passing copies.
QStringList backupCopies(const ProgramFolder& folder) {
    return QDir(folder.path())
        .entryList({QStringLiteral("*zivazuzazo--Ver *")},
                   QDir::Files | QDir::Hidden | QDir::CaseSensitive);
}

// A user who takes their time over each question: an exit screen that is open meanwhile has
// its 3 seconds run out before the answer comes.
class SlowAnswers : public ScriptedMessages {
public:
    explicit SlowAnswers(ExplorerUnderTest& explorer)
        : mExplorer(explorer) {}

    // What the program had done by the time the first question was answered.
    int endsBeforeAnswer = -1;
    QStringList exitScreensBeforeAnswer;

    int show(const MessageBoxRequest& request) override {
        if (request.buttonSet() != vbOKOnly && endsBeforeAnswer < 0) {
            const QList<frmEnd*> open = mExplorer.window->findChildren<frmEnd*>();
            for (frmEnd* end : open) {
                exitScreensBeforeAnswer.append(end->objectName());
                end->Timer1_Timer();
            }
            exitScreensBeforeAnswer += mExplorer.modal.shown;
            endsBeforeAnswer = mExplorer.ends;
        }
        return ScriptedMessages::show(request);
    }

private:
    ExplorerUnderTest& mExplorer;
};

QString repairQuestion(const QString& reason, const QString& folder) {
    return QStringLiteral("The Program encountered an error while accessing the database (") +
           reason + QStringLiteral(").\r\n\r\nMake sure that the database files exist in ") +
           folder +
           QStringLiteral(". Also make sure that you have permissions to read, write, and modify "
                          "the directory ") +
           folder +
           QStringLiteral(".\r\n\r\nThe program will make an attempt to repair the database."
                          "\r\n\r\nContinue?");
}

} // namespace

class TestUpdateAtStart : public QObject {
    Q_OBJECT

private slots:
    // A data file that the engine cannot read cannot be backed up for the update: the repair is
    // offered first, and stays on screen until the user answers it. The update waits for a start
    // with a sound file.
    void unreadableDataFileIsOfferedForRepairBeforeTheUpdate_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("the table's root page overwritten, repaired")
            << "root page" << int(vbYes)
            << "Cannot open database '%1'. It may not be a database that your application "
               "recognizes, or the file may be corrupt."
            << "Database successfully repaired and compacted.\r\n\r\nYou need to restart the "
               "application.\r\n\r\nProgram exiting....";
        QTest::newRow("a text file, left as it is")
            << "text file" << int(vbNo) << "Unrecognized database format '%1'."
            << "Program exiting....";
    }

    void unreadableDataFileIsOfferedForRepairBeforeTheUpdate() {
        QFETCH(QString, damage);
        QFETCH(int, answer);
        QFETCH(QString, reason);
        QFETCH(QString, outcome);
        ExplorerUnderTest explorer;
        prepareOlderCatalogue(explorer);
        const QStringList rows = explorer.folder.rows();
        if (damage == QLatin1String("root page")) {
            overwriteTheTablesRootPage(explorer.folder);
        } else {
            QFile text(explorer.folder.dataFile());
            QVERIFY(text.open(QIODevice::WriteOnly | QIODevice::Truncate));
            text.write("Owner 0\tCabinet with a long name 0\n");
        }
        const QByteArray damaged = fileContents(explorer.folder.dataFile());

        SlowAnswers boxes(explorer);
        boxes.answer(answer);
        explorer.start();
        QCOMPARE(boxes.exitScreensBeforeAnswer, QStringList());
        QCOMPARE(boxes.endsBeforeAnswer, 0);
        QCOMPARE(boxes.count(), 3);
        QCOMPARE(boxes.at(0).prompt, kUpdateNotice);
        QCOMPARE(boxes.at(0).title, kUpdateTitle);
        const QString title = QStringLiteral("Tessaleaf 3 - QZ - Repairing the database.");
        QCOMPARE(boxes.at(1).prompt,
                 repairQuestion(reason.arg(explorer.folder.dataFile()), explorer.folder.path()));
        QCOMPARE(boxes.at(1).title, title);
        QCOMPARE(boxes.at(1).buttons, int(vbYesNo + vbQuestion));
        QCOMPARE(boxes.at(2).prompt, outcome);
        QCOMPARE(boxes.at(2).title, title);
        QCOMPARE(boxes.at(2).icon(), int(vbCritical));
        QCOMPARE(explorer.modal.shown, QStringList{QStringLiteral("frmEnd")});
        QCOMPARE(explorer.ends, 1);
        QCOMPARE(explorer.setting(QStringLiteral("UpdateDb")), QString());
        QCOMPARE(backupCopies(explorer.folder), QStringList());
        if (answer == vbNo) {
            QVERIFY(fileContents(explorer.folder.dataFile()) == damaged);
            return;
        }

        QCOMPARE(explorer.folder.rows(), rows);
        explorer.window.reset();
        gProgramRunning = true;
        ScriptedMessages next;
        explorer.start();
        const QString backup = QStringLiteral("zivazuzazo--Ver 3.1.3--12-15-2026--13-45-07.mdb");
        QCOMPARE(next.count(), 3);
        QCOMPARE(next.at(0).prompt, kUpdateNotice);
        QCOMPARE(next.at(1).prompt, QStringLiteral("The backup database filename is: ") + backup +
                                        QStringLiteral("\r\n\r\nIt is located in: ") +
                                        explorer.folder.path());
        QCOMPARE(next.at(2).prompt, QStringLiteral("Update was successful."));
        QCOMPARE(next.at(2).title, kUpdateTitle);
        QCOMPARE(explorer.setting(QStringLiteral("UpdateDb")), QStringLiteral("2"));
        QVERIFY(QFile::exists(explorer.folder.path() + QLatin1Char('/') + backup));
        QCOMPARE(explorer.children(QStringLiteral("db")).size(), 300);
        QCOMPARE(explorer.ends, 1);
    }

    // A sound data file whose backup cannot be written (a full disk): the update is not run, the
    // exit screen ends the program, and the tree is never loaded meanwhile, so that no question
    // of its own can come up under the end. Nothing but the exit screen takes input until then.
    void soundFileWhoseBackupFailsEndsTheProgram() {
        ExplorerUnderTest explorer;
        prepareOlderCatalogue(explorer);
        const QStringList rows = explorer.folder.rows();
        ScriptedMessages boxes;
        {
            const FileSizeLimit fullDisk(16 * 1024);
            explorer.start();
        }
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(boxes.at(0).prompt, kUpdateNotice);
        QCOMPARE(boxes.at(1).prompt,
                 QStringLiteral("The program was not able to backup the database files."));
        QCOMPARE(boxes.at(1).title, kUpdateTitle);
        QCOMPARE(boxes.at(1).icon(), int(vbInformation));
        QCOMPARE(explorer.window->tv1->topLevelItemCount(), 0);
        const QList<frmEnd*> ends = explorer.window->findChildren<frmEnd*>();
        QCOMPARE(ends.size(), 1);
        frmEnd* end = ends.first();
        QVERIFY(end->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), end);
        QCOMPARE(explorer.ends, 0);
        end->Timer1_Timer();
        QCOMPARE(explorer.ends, 1);
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(explorer.setting(QStringLiteral("UpdateDb")), QString());
        QCOMPARE(explorer.folder.rows(), rows);
        QCOMPARE(backupCopies(explorer.folder), QStringList());
    }

    // A change that another user's program left unfinished, in a journal that the data file's
    // owner may not roll back (one that an earlier version of the program left, as SQLite makes
    // it: the data file's mode, but that user's owner and group), keeps the data file shut. The
    // start names the journal and whose it is, and ends: no update, whose backup would fail,
    // and no repair, which would fail as well.
    void journalThatCannotBeRolledBackIsNamed_data() {
        QTest::addColumn<bool>("updateDue");
        QTest::newRow("update of stored names due") << true;
        QTest::newRow("no update due") << false;
    }

    void journalThatCannotBeRolledBackIsNamed() {
        QFETCH(bool, updateDue);
        if (!FileAccessAs::possible())
            QSKIP("Files of other users need administrator rights.");
        constexpr uid_t owner = 4321;
        constexpr uid_t other = 1234;
        ExplorerUnderTest explorer;
        if (updateDue)
            prepareOlderCatalogue(explorer);
        else
            explorer.folder.addTree({QStringLiteral("Smith")});
        const QString dataFile = explorer.folder.dataFile();
        const QString journal = dataFile + QStringLiteral("-journal");
        QVERIFY(::chown(QFile::encodeName(dataFile).constData(), owner, owner) == 0);
        QVERIFY(::chmod(QFile::encodeName(dataFile).constData(), 0600) == 0);
        writeFile(journal, QByteArray(512, '\xd9'));
        QVERIFY(::chown(QFile::encodeName(journal).constData(), other, other) == 0);
        QVERIFY(::chmod(QFile::encodeName(journal).constData(), 0600) == 0);
        // The program and its workgroup are everyone's.
        QVERIFY(::chmod(QFile::encodeName(explorer.folder.path()).constData(), 0777) == 0);
        for (const QString& file : {explorer.folder.workgroupFile(),
                                    explorer.folder.path() + QStringLiteral("/tessaleaf.conf")})
            QVERIFY(::chmod(QFile::encodeName(file).constData(), 0644) == 0);
        const QByteArray data = fileContents(dataFile);
        const passwd* named = ::getpwuid(other);
        const QString otherName =
            named ? QString::fromLocal8Bit(named->pw_name) : QString::number(other);

        ScriptedMessages boxes;
        explorer.load();
        {
            const FileAccessAs user(owner);
            explorer.window->TimerPopulateTree_Timer();
        }
        const QString folder = explorer.folder.path();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt,
                 QStringLiteral("The Program encountered an error while accessing the database."
                                "\r\nCannot open the file '") +
                     dataFile + QStringLiteral("': a program of the user '") + otherName +
                     QStringLiteral("' ended during a change and left the journal '") + journal +
                     QStringLiteral("', which you may not roll back (Permission denied). It is "
                                    "rolled back when that user opens the file again.\r\nMake "
                                    "sure that the database files exist in ") +
                     folder +
                     QStringLiteral(".\r\nAlso make sure that you have permissions to read, "
                                    "write, and modify the directory ") +
                     folder + QStringLiteral(".\r\n\r\nProgram exiting...."));
        QCOMPARE(boxes.at(0).title, QStringLiteral("Tessaleaf 3 - QZ"));
        QCOMPARE(boxes.at(0).buttons, int(vbOKOnly + vbCritical));
        QCOMPARE(explorer.ends, 1);
        QCOMPARE(explorer.window->tv1->topLevelItemCount(), 0);
        QCOMPARE(backupCopies(explorer.folder), QStringList());
        QCOMPARE(explorer.setting(QStringLiteral("UpdateDb")),
                 updateDue ? QString() : QStringLiteral("2"));
        QVERIFY(fileContents(dataFile) == data);
        QVERIFY(QFile::exists(journal));
    }
};

QTEST_MAIN(TestUpdateAtStart)
#include "tst_update_at_start.moc"
