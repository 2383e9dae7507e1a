/*
 * Tests the record store's write and read paths against a data file that each test builds through
 * its own ProgramFolder, with ScriptedMessages recording every message box instead of showing it.
 * ExecuteSQL and RunWriter run a statement as a transaction and report through a bool or a return
 * value. The tests check that a missing file, a refused statement or a blocked commit leaves the
 * rows as they were and shows a single box. ReaderFailureMessage, ConnectText and
 * WorkgroupPassword are checked against the folder's configuration. One data-driven case uses
 * FileAccessAs to act as other users and checks how a journal left by a third user is reported.
 */
#include "platform/engine/dbengine.h"
#include "platform/engine/errors.h"
#include "record_store/database_access.h"
#include "record_store/existence_checks.h"
#include "support/file_access_as.h"
#include "support/file_contents.h"
#include "support/program_folder.h"
#include "support/scripted_messages.h"
#include "tools/make_data_files/data_files.h"

#include <QFile>
#include <QSettings>
#include <QTest>
#include <acl/libacl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/acl.h>
#include <sys/stat.h>

class TestDatabaseAccess : public QObject {
    Q_OBJECT

private slots:
    // The second statement matches no row but must still report success, so a statement that
    // changes nothing is not a failure, and neither call may show a box.
    void executeSqlCommits() {
        ProgramFolder folder;
        ScriptedMessages boxes;
        bool ok = false;
        ExecuteSQL(QStringLiteral("INSERT INTO records (Folder_Owner) VALUES (?)"), ok,
                   {QStringLiteral("Mona")});
        QVERIFY(ok);
        // The inserted row must be readable once ExecuteSQL returns, which shows the transaction
        // was committed and not left open.
        QCOMPARE(folder.rows(), QStringList{QStringLiteral("Mona")});
        ExecuteSQL(
            QStringLiteral("UPDATE records SET Folder_Owner = 'x' WHERE Folder_Owner = 'nobody'"),
            ok);
        QVERIFY(ok);
        QCOMPARE(boxes.count(), 0);
    }

    void executeSqlWithTheDataFileMissing() {
        ProgramFolder folder;
        ScriptedMessages boxes;
        // The file is renamed away rather than deleted so the same folder can be restored for the
        // second half of the test.
        QVERIFY(QFile::rename(folder.dataFile(), folder.dataFile() + ".away"));
        bool ok = true;
        ExecuteSQL(QStringLiteral("DELETE FROM records"), ok);
        QVERIFY(!ok);
        // ExecuteSQL must not leave a new data file at the missing path.
        QVERIFY(!QFile::exists(folder.dataFile()));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).title, QStringLiteral("Error!."));
        QCOMPARE(boxes.at(0).icon(), int(vbCritical));
        // This prompt joins its parts with "\n\r" in that order, unlike the "\r\n" of
        // ReaderFailureMessage.
        QCOMPARE(boxes.at(0).prompt,
                 QStringLiteral(
                     "The program encountered the following error:\n\rCould not find file '") +
                     folder.dataFile() + QStringLiteral("'.\n\rThe transaction is canceled."));

        // Once the file is back, the next call succeeds and adds no box, so the earlier failure
        // left no lasting state.
        QVERIFY(QFile::rename(folder.dataFile() + ".away", folder.dataFile()));
        ExecuteSQL(QStringLiteral("INSERT INTO records (Folder_Owner) VALUES (?)"), ok,
                   {QStringLiteral("Back")});
        QVERIFY(ok);
        QCOMPARE(boxes.count(), 1);
    }

    void refusedStatementChangesNothing() {
        ProgramFolder folder;
        folder.addTree({QStringLiteral("A/B"), QStringLiteral("C")});
        ScriptedMessages boxes;
        bool ok = true;
        // Appending 40 characters to every row is refused with a message containing "too small";
        // three rows exist, so the final check shows that none kept a partial change.
        ExecuteSQL(QStringLiteral("UPDATE records SET Folder_Owner = Folder_Owner || ?"), ok,
                   {QString(40, QLatin1Char('x'))});
        QVERIFY(!ok);
        QCOMPARE(boxes.count(), 1);
        QVERIFY(boxes.at(0).prompt.contains(QStringLiteral("too small")));
        // addTree also adds the parent entry of "A/B", so the two paths give three rows.
        QCOMPARE(folder.rows(), (QStringList{"A", "A/B", "C"}));
    }

    void failedCommitIsAFailure() {
        ProgramFolder folder;
        folder.addRow(QStringLiteral("A"));
        // A reader in the middle of a query holds a shared lock, so the commit cannot finish.
        sqlite3* reader = nullptr;
        // The reader is opened directly through sqlite3, outside the program's engine, and stepped
        // to its first row so that its statement stays open.
        QCOMPARE(sqlite3_open_v2(folder.dataFile().toUtf8().constData(), &reader,
                                 SQLITE_OPEN_READONLY, nullptr),
                 SQLITE_OK);
        sqlite3_stmt* reading = nullptr;
        sqlite3_prepare_v2(reader, "SELECT * FROM records", -1, &reading, nullptr);
        QCOMPARE(sqlite3_step(reading), SQLITE_ROW);

        ScriptedMessages boxes;
        bool ok = true;
        ExecuteSQL(QStringLiteral("UPDATE records SET Folder_Owner = ?"), ok,
                   {QStringLiteral("B")});
        // The reader is released only after ExecuteSQL returns, so the commit met the lock; it is
        // closed before the checks so a failed QVERIFY cannot leave the file locked.
        sqlite3_finalize(reading);
        sqlite3_close(reader);
        QVERIFY(!ok);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).title, QStringLiteral("Error!."));
        // The update ran but could not commit, so the row must still hold its old value.
        QCOMPARE(folder.rows(), QStringList{QStringLiteral("A")});
    }

    // The trigger makes every update abort, so both RunWriter calls return false.
    void quietErrorRollsBackWithoutAMessage() {
        ProgramFolder folder;
        folder.addRow(QStringLiteral("A"));
        folder.sql(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON records BEGIN "
                                  "SELECT RAISE(ABORT, 'refused'); END"));
        ScriptedMessages boxes;
        // Passing errValidationRule, the error that the raised abort is expected to map to,
        // suppresses the box; errNoCurrentRecord does not match, so a box appears under the given
        // title.
        QVERIFY(!RunWriter(QStringLiteral("UPDATE records SET Folder_Owner = ?"),
                           {QStringLiteral("B")}, QStringLiteral("T"), errValidationRule));
        QCOMPARE(boxes.count(), 0);
        QVERIFY(!RunWriter(QStringLiteral("UPDATE records SET Folder_Owner = ?"),
                           {QStringLiteral("B")}, QStringLiteral("T"), errNoCurrentRecord));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).title, QStringLiteral("T"));
        QCOMPARE(folder.rows(), QStringList{QStringLiteral("A")});
    }

    // The reader message names the program folder twice and joins its lines with "\r\n".
    void readerMessage() {
        ProgramFolder folder;
        QCOMPARE(ReaderFailureMessage(QStringLiteral("Boom.")),
                 QStringLiteral(
                     "The Program encountered an error while accessing the database.\r\nBoom.\r\n"
                     "Make sure that the database files exist in ") +
                     folder.path() +
                     QStringLiteral(
                         ".\r\nAlso make sure that you have permissions to read, write, and modify "
                         "the directory ") +
                     folder.path() + QStringLiteral(".\r\nThe transaction is canceled."));
    }

    // A change that another user's program left unfinished, in a journal that this user may not
    // roll back, is the cause a writer's and a reader's failure name: the journal and whose it
    // is, not the data file, which this user may use.
    void journalThatCannotBeRolledBackIsNamed_data() {
        // One row covers the writer path, run as the data file's owner; the other covers the
        // reader path, run as a user whom the access list lets only read.
        QTest::addColumn<uint>("user");
        QTest::addColumn<bool>("writes");
        QTest::newRow("the owner writes") << 4321u << true;
        QTest::newRow("a user who may only read reads") << 5555u << false;
    }

    void journalThatCannotBeRolledBackIsNamed() {
        QFETCH(uint, user);
        QFETCH(bool, writes);
        if (!FileAccessAs::possible())
            QSKIP("Files of other users need administrator rights.");
        // This user owns the journal and stands for the third party whose unfinished change the
        // other two meet.
        constexpr uid_t other = 1234;
        ProgramFolder folder;
        folder.addTree({QStringLiteral("Mona")});
        const QByteArray data = QFile::encodeName(folder.dataFile());
        // With 4321 as owner, the ACL's user:: entry gives it rw-, while 1234 and 5555 get their
        // rights from named entries limited by the mask.
        QVERIFY(::chown(data.constData(), 4321, 4321) == 0);
        const acl_t given =
            acl_from_text("user::rw-,user:1234:rw-,user:5555:r--,group::---,mask::rw-,other::---");
        QVERIFY(given);
        const int set = acl_set_file(data.constData(), ACL_TYPE_ACCESS, given);
        acl_free(given);
        // acl_set_file fails on a file system without POSIX ACL support, which is a reason to skip
        // rather than to fail.
        if (set != 0)
            QSKIP("The file system keeps no access lists.");
        const QString journal = folder.dataFile() + QStringLiteral("-journal");
        // To SQLite, a non-empty "-journal" file beside the database marks a change that must be
        // rolled back before the file is used.
        writeFile(journal, QByteArray(512, '\xd9'));
        QVERIFY(::chown(QFile::encodeName(journal).constData(), other, other) == 0);
        // Owner 1234 with mode 0600 keeps both test users from opening the journal, so neither can
        // roll it back.
        QVERIFY(::chmod(QFile::encodeName(journal).constData(), 0600) == 0);
        // The folder and the two configuration files are opened to everyone, so the only access
        // that fails is the one on the journal.
        QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0777) == 0);
        for (const QString& file :
             {folder.workgroupFile(), folder.path() + QStringLiteral("/tessaleaf.conf")})
            QVERIFY(::chmod(QFile::encodeName(file).constData(), 0644) == 0);
        // This snapshot is compared at the end to show that the refused access wrote nothing to
        // the data file.
        const QByteArray before = fileContents(folder.dataFile());
        // The expected text names the journal's owner by account name when the system knows uid
        // 1234, and otherwise by the number.
        const passwd* named = ::getpwuid(other);
        const QString description =
            QStringLiteral("Cannot open the file '") + folder.dataFile() +
            QStringLiteral("': a program of the user '") +
            (named ? QString::fromLocal8Bit(named->pw_name) : QString::number(other)) +
            QStringLiteral("' ended during a change and left the journal '") + journal +
            QStringLiteral("', which you may not roll back (Permission denied). It is rolled "
                           "back when that user opens the file again.");

        ScriptedMessages boxes;
        {
            // FileAccessAs is scoped to this block, so the checks on the boxes below run as the
            // original user.
            const FileAccessAs as(user);
            bool ok = true;
            if (writes) {
                ExecuteSQL(QStringLiteral("INSERT INTO records (Folder_Owner) VALUES ('Nina')"),
                           ok);
            } else {
                // The reader path is reached through IsNodeRecordFree on an owner-level record,
                // which has to read the data file.
                NodeRecord owner;
                owner.Folder_Owner = QStringLiteral("Mona");
                owner.NodeLevel = NodeLevels::FolderOwner;
                IsNodeRecordFree(owner, ok);
            }
            QVERIFY(!ok);
        }
        QCOMPARE(boxes.count(), 1);
        // The writer wraps the description in ExecuteSQL's usual frame, while the reader shows the
        // bare description, as IsNodeRecordFree does for other failed reads.
        QCOMPARE(boxes.at(0).prompt,
                 writes ? QStringLiteral("The program encountered the following error:\n\r") +
                              description + QStringLiteral("\n\rThe transaction is canceled.")
                        : description);
        QVERIFY(fileContents(folder.dataFile()) == before);
    }

    void connectTextComesFromTheConfiguration() {
        ProgramFolder folder;
        // The expected text is the workgroup user and password that ProgramFolder writes into the
        // configuration.
        QCOMPARE(ConnectText(), QStringLiteral(";uid=harbour;pwd=lanternfog"));
    }

    // The password reaches the engine apart from any connect text, so that its ";" and "="
    // are its own.
    void aPasswordMayHoldTheConnectTextsSeparators() {
        ProgramFolder folder;
        const QString password = QStringLiteral("lantern;pwd=fog;");
        {
            QSettings config(folder.path() + QStringLiteral("/tessaleaf.conf"),
                             QSettings::IniFormat);
            // The QSettings object is scoped so that it writes the file out on destruction, before
            // WorkgroupPassword reads it.
            config.setValue(QStringLiteral("Workgroup/Password"), password);
        }
        QCOMPARE(WorkgroupPassword(), password);
        // Workspace 0 is closed before the workgroup file is replaced, so the next open uses the
        // rebuilt file with the new password.
        DBEngine().Workspaces(0).Close();
        QVERIFY(QFile::remove(folder.workgroupFile()));
        DataFiles::CreateWorkgroupFile(folder.workgroupFile(), WorkgroupUserName(), password);
        folder.addRow(QStringLiteral("Mona"));
        // Reading a row back shows that OpenDataFile logged in with a password whose ";" and "="
        // would otherwise split a connect text.
        const std::unique_ptr<Database> db = OpenDataFile();
        QCOMPARE(
            db->OpenRecordset(QStringLiteral("SELECT Folder_Owner FROM records"), dbOpenSnapshot)
                ->Fields(0),
            QVariant(QStringLiteral("Mona")));
    }
};

QTEST_MAIN(TestDatabaseAccess)
#include "tst_database_access.moc"
