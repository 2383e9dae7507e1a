#include "damaged_catalogue.h"
#include "maintenance/backup.h"
#include "maintenance/compact_repair.h"
#include "platform/engine/errors.h"
#include "shell/start_end.h"
#include "support/access_table.h"
#include "support/file_access_as.h"
#include "support/file_contents.h"
#include "support/process_as_user.h"
#include "support/program_folder.h"
#include "support/self_tampering.h"
#include "traced_job.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <acl/libacl.h>
#include <fcntl.h>
#include <optional>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestJobOtherUsers : public QObject {
    Q_OBJECT

private slots:
    // The new file takes the place of the data file with its access, owner and group: everyone
    // who could read or write the data file can do so after, with the same rights, and nobody
    // gains one. An access list goes along with it. Where the job's user cannot give the new file
    // to the data file's owner, or to its group, each keeps its rights through an entry of its
    // own, unless it has them without one; the new file's own group keeps what its members had,
    // through an entry of their own or as others; a named user keeps no more than the mask let
    // through; and the job's user, the new owner, may read and write it. Where the file system
    // keeps no access lists, a mode that says it all is enough; where it refuses a list as to a
    // user who does not own the file, a new file that shows the data file's owner, group and
    // mode already loses nothing.
    void replacedDataFileKeepsItsAccessAndOwner_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("before"); // the data file's mode, its owner 4321 and group 5678
        QTest::addColumn<QString>("accessList");
        // Who run the job, one after the other, as tableUser reads them, and the system calls
        // that strace makes fail for them.
        QTest::addColumn<QStringList>("jobs");
        QTest::addColumn<QStringList>("injections");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("owner");
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("listAfter");
        QTest::addColumn<QStringList>("access"); // each user's, as accessOf gives it
        const QString named = QStringLiteral("user::rw-,user:1234:rw-,group::r--,mask::rw-,"
                                             "other::---");
        const QStringList noLists{QStringLiteral("fsetxattr:error=EOPNOTSUPP")};
        for (const char* action : {"compact", "repair"}) {
            const char* job = *action == 'c' ? "compaction" : "repair";
            QTest::addRow("%s", job)
                << action << 0640 << QString() << QStringList{"root"} << QStringList() << 0640
                << 4321 << 5678 << "user::rw-,group::r--,other::---"
                << QStringList{"4321/4321 rw", "3456/3456/5678 r", "5555/5555 -"};
            // The mode's group bits are the list's mask.
            QTest::addRow("%s, with an access list", job)
                << action << 0640 << named << QStringList{"root"} << QStringList() << 0660 << 4321
                << 5678 << named
                << QStringList{"4321/4321 rw", "1234/1234 rw", "3456/3456/5678 r", "5555/5555 -"};
            QTest::addRow("%s by the user of a named entry", job)
                << action << 0640 << named << QStringList{"1234/1234"} << QStringList() << 0660
                << 1234 << 1234
                << "user::rw-,user:1234:rw-,user:4321:rw-,group::---,group:5678:r--,mask::rw-,"
                   "other::---"
                << QStringList{"4321/4321 rw", "1234/1234 rw", "3456/3456/5678 r",
                               "2345/2345/1234 -", "5555/5555 -"};
            QTest::addRow("%s by a member of the owning group", job)
                << action << 0660 << QString() << QStringList{"1234/1234/5678"} << QStringList()
                << 0660 << 1234 << 5678 << "user::rw-,user:4321:rw-,group::rw-,mask::rw-,other::---"
                << QStringList{"4321/4321 rw", "1234/1234 rw", "3456/3456/5678 rw",
                               "2345/2345/1234 -", "5555/5555 -"};
            // The members of the job's user's own group had what others have.
            for (const bool lists : {true, false}) {
                QTest::addRow("%s of a catalogue shared with everyone, by another user%s", job,
                              lists ? "" : ", on a file system without access lists")
                    << action << 0666 << QString() << QStringList{"1234/1234"}
                    << (lists ? QStringList() : noLists) << 0666 << 1234 << 1234
                    << "user::rw-,group::rw-,other::rw-"
                    << QStringList{"4321/4321 rw", "1234/1234 rw", "2345/2345/1234 rw",
                                   "3456/3456/5678 rw", "5555/5555 rw"};
            }
            QTest::addRow("%s of a list that names a second group", job)
                << action << 0640
                << "user::rw-,user:1234:rw-,group::rw-,group:7777:r--,mask::rw-,other::---"
                << QStringList{"1234/1234"} << QStringList() << 0660 << 1234 << 1234
                << "user::rw-,user:1234:rw-,user:4321:rw-,group::---,group:5678:rw-,"
                   "group:7777:r--,mask::rw-,other::---"
                << QStringList{"4321/4321 rw",     "1234/1234 rw",     "3456/3456/5678 rw",
                               "4567/4567/7777 r", "2345/2345/1234 -", "5555/5555 -"};
            QTest::addRow("%s by the owner, of a named user wider than the mask", job)
                << action << 0640 << "user::rw-,user:2468:rw-,group::r--,mask::r--,other::---"
                << QStringList{"4321/4321"} << QStringList() << 0640 << 4321 << 4321
                << "user::rw-,user:2468:r--,group::---,group:5678:r--,mask::r--,other::---"
                << QStringList{"4321/4321 rw", "2468/2468 r", "3456/3456/5678 r",
                               "4444/4444/4321 -", "5555/5555 -"};
            QTest::addRow("%s by the owner, not a member of the owning group", job)
                << action << 0660 << QString() << QStringList{"4321/4321"} << QStringList() << 0660
                << 4321 << 4321 << "user::rw-,group::---,group:5678:rw-,mask::rw-,other::---"
                << QStringList{"4321/4321 rw", "3456/3456/5678 rw", "4444/4444/4321 -",
                               "5555/5555 -"};
            QTest::addRow("%s by two users of named entries in turn", job)
                << action << 0600
                << "user::rw-,user:1234:rw-,user:6789:rw-,group::r--,mask::rw-,other::---"
                << QStringList{"1234/1234", "6789/6789"} << QStringList() << 0660 << 6789 << 6789
                << "user::rw-,user:1234:rw-,user:4321:rw-,user:6789:rw-,group::---,"
                   "group:5678:r--,mask::rw-,other::---"
                << QStringList{"4321/4321 rw",     "1234/1234 rw",     "6789/6789 rw",
                               "3456/3456/5678 r", "2345/2345/1234 -", "7000/7000/6789 -",
                               "5555/5555 -"};
            // As on an exFAT stick mounted for a group, which refuses a list to anyone but a
            // file's owner.
            QTest::addRow("%s where a list is refused but owner, group and mode are kept", job)
                << action << 0660 << QString() << QStringList{"root"}
                << QStringList{"fsetxattr:error=EPERM"} << 0660 << 4321 << 5678
                << "user::rw-,group::rw-,other::---"
                << QStringList{"4321/4321 rw", "3456/3456/5678 rw", "5555/5555 -"};
        }
    }

    void replacedDataFileKeepsItsAccessAndOwner() {
        QFETCH(QString, action);
        QFETCH(int, before);
        QFETCH(QString, accessList);
        QFETCH(QStringList, jobs);
        QFETCH(QStringList, injections);
        QFETCH(int, mode);
        QFETCH(int, owner);
        QFETCH(int, group);
        QFETCH(QString, listAfter);
        QFETCH(QStringList, access);
        if (!FileAccessAs::possible())
            QSKIP("Giving a file to another user needs administrator rights.");
        ProgramFolder folder;
        addOwners(folder, 300);
        const bool repair = action == QLatin1String("repair");
        if (repair)
            damageRow(folder.dataFile(), true);
        const QByteArray data = QFile::encodeName(folder.dataFile());
        QVERIFY(::chown(data.constData(), 4321, 5678) == 0);
        QVERIFY(::chmod(data.constData(), mode_t(before)) == 0);
        if (!accessList.isEmpty()) {
            if (!giveAccessList(folder.dataFile(), accessList))
                QSKIP("The file system keeps no access lists.");
            QCOMPARE(accessListOf(folder.dataFile()), accessList);
        }
        // The folder is everyone's to write, and the program everyone's to run.
        QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0777) == 0);
        QVERIFY(
            ::chmod(
                QFile::encodeName(folder.path() + QStringLiteral("/tessaleaf.conf")).constData(),
                0644) == 0);
        const auto cleanup =
            qScopeGuard([&folder] { ::chmod(QFile::encodeName(folder.path()).constData(), 0700); });
        const QByteArray contents = fileContents(folder.dataFile());
        for (const QString& job : std::as_const(jobs)) {
            const TracedRun run = runAs(folder, action, job, injections);
            if (!run.traced)
                QSKIP("Tracing a child process is not possible here.");
            QVERIFY2(run.exitCode == 0, qPrintable(job + QLatin1Char(' ') + run.message));
        }
        QVERIFY(fileContents(folder.dataFile()) != contents);
        struct stat replaced {};
        QVERIFY(::stat(data.constData(), &replaced) == 0);
        QCOMPARE(replaced.st_mode & 07777, mode_t(mode));
        QCOMPARE(replaced.st_uid, uid_t(owner));
        QCOMPARE(replaced.st_gid, gid_t(group));
        QCOMPARE(accessListOf(folder.dataFile()), listAfter);
        QCOMPARE(accessOf(folder.dataFile(), usersOf(access)), access);
    }

    // Where the new file would cost the data file's owner or group rights they have, as the job's
    // user may not give it to them and the file system keeps no access lists that could, the job
    // stops before it replaces the data file, leaves it as it was, and says why.
    void aJobThatWouldCostTheOwnerRightsIsRefused_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("message"); // %1 the program folder
        const QString reason =
            QStringLiteral("Cannot give the file '%1/%2' the access of '%1/Zivazuzazo.mdb': The "
                           "file system keeps no access lists, and without one the new file cannot "
                           "give everyone who may use the original the rights they have.");
        QTest::newRow("compaction")
            << "compact"
            << QStringLiteral("Compacting the database was not successful. The orignal database "
                              "is still intact. ") +
                   reason.arg(QStringLiteral("%1"), QStringLiteral("~Zivazuzazo.new")) +
                   QStringLiteral("\r\n\r\nExit and restart the program.");
        QTest::newRow("repair") << "repair"
                                << QStringLiteral(
                                       "Repairing the database was not successful.\r\n") +
                                       reason.arg(QStringLiteral("%1"),
                                                  QStringLiteral("Zivazuzazo.mdb.salvage")) +
                                       QStringLiteral("\r\nExit and restart the program.\r\n");
    }

    void aJobThatWouldCostTheOwnerRightsIsRefused() {
        QFETCH(QString, action);
        QFETCH(QString, message);
        if (!FileAccessAs::possible())
            QSKIP("Giving a file to another user needs administrator rights.");
        ProgramFolder folder;
        addOwners(folder, 300);
        if (action == QLatin1String("repair"))
            damageRow(folder.dataFile(), true);
        // The job's user may write the data file as a member of its group, which its owner is
        // not.
        const QByteArray data = QFile::encodeName(folder.dataFile());
        QVERIFY(::chown(data.constData(), 4321, 5678) == 0);
        QVERIFY(::chmod(data.constData(), 0660) == 0);
        QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0777) == 0);
        QVERIFY(
            ::chmod(
                QFile::encodeName(folder.path() + QStringLiteral("/tessaleaf.conf")).constData(),
                0644) == 0);
        const auto cleanup =
            qScopeGuard([&folder] { ::chmod(QFile::encodeName(folder.path()).constData(), 0700); });
        const QByteArray contents = fileContents(folder.dataFile());
        const TracedRun run = runAs(folder, action, QStringLiteral("1234/1234/5678"),
                                    {QStringLiteral("fsetxattr:error=EOPNOTSUPP")});
        if (!run.traced)
            QSKIP("Tracing a child process is not possible here.");
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.message, message.arg(folder.path()));
        QVERIFY(fileContents(folder.dataFile()) == contents);
        struct stat kept {};
        QVERIFY(::stat(data.constData(), &kept) == 0);
        QCOMPARE(kept.st_mode & 07777, mode_t(0660));
        QCOMPARE(kept.st_uid, uid_t(4321));
        QCOMPARE(kept.st_gid, gid_t(5678));
        QCOMPARE(leftBeside(folder), QStringList());
    }

    // A change of the data file's access made while a job runs is the new file's too.
    void anAccessChangeDuringAJobIsKept_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("passing"); // the job is held up once it has made this file
        QTest::newRow("compaction") << "compact"
                                    << "~Zivazuzazo.new";
        QTest::newRow("repair") << "repair"
                                << "Zivazuzazo.mdb.salvage";
    }

    void anAccessChangeDuringAJobIsKept() {
        QFETCH(QString, action);
        QFETCH(QString, passing);
        if (!FileAccessAs::possible())
            QSKIP("Checking files as another user needs administrator rights.");
        ProgramFolder folder;
        fillWithFreePages(folder, action == QLatin1String("repair"));
        const QByteArray data = QFile::encodeName(folder.dataFile());
        QVERIFY(::chown(data.constData(), 4321, 5678) == 0);
        QVERIFY(::chmod(data.constData(), 0640) == 0);
        // Other users may reach the data file.
        QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0755) == 0);
        const auto cleanup =
            qScopeGuard([&folder] { ::chmod(QFile::encodeName(folder.path()).constData(), 0700); });
        const QString path = folder.path() + QLatin1Char('/') + passing;
        QProcess child;
        if (!startTraced(child, folder, action, {QStringLiteral("linkat:delay_exit=1500000")},
                         {path}))
            QSKIP("strace is not installed.");
        const bool heldUp = heldUpWhen(child, [&path] { return QFileInfo::exists(path); });
        const QString changed =
            QStringLiteral("user::rw-,user:2345:r--,group::r--,mask::r--,other::---");
        const bool listsKept = heldUp && giveAccessList(folder.dataFile(), changed);
        const TracedRun run = ended(child);
        if (!run.traced)
            QSKIP("Tracing a child process is not possible here.");
        QVERIFY(heldUp);
        if (!listsKept)
            QSKIP("The file system keeps no access lists.");
        QVERIFY2(run.exitCode == 0, qPrintable(run.message));
        QCOMPARE(accessListOf(folder.dataFile()), changed);
        QCOMPARE(
            accessOf(folder.dataFile(), {"4321/4321", "2345/2345", "3456/3456/5678", "5555/5555"}),
            (QStringList{"4321/4321 rw", "2345/2345 r", "3456/3456/5678 r", "5555/5555 -"}));
    }

    // A data file that the user may not change is refused as an edit of it is, and left as it
    // is, whether it is sound or damaged.
    void dataFileTheUserMayNotChangeIsLeftAsItIs_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<QString>("message");
        const QString refused =
            QStringLiteral("Cannot update. Database or object is read-only (Permission denied).");
        QTest::newRow("compaction")
            << "compact" << false
            << QStringLiteral("Compacting the database was not "
                              "successful. The orignal database is still "
                              "intact. ") +
                   refused + QStringLiteral("\r\n\r\nExit and restart the program.");
        QTest::newRow("repair of a sound file")
            << "repair" << false
            << QStringLiteral("Repairing the database was successful.\r\n\r\nHowever, "
                              "compacting the database was not successful. The orignal database "
                              "is still intact.\r\n") +
                   refused + QStringLiteral("\r\nExit and restart the program.\r\n");
        QTest::newRow("repair of a damaged file")
            << "repair" << true
            << QStringLiteral("Repairing the database was not successful.\r\n") + refused +
                   QStringLiteral("\r\nExit and restart the program.\r\n");
    }

    void dataFileTheUserMayNotChangeIsLeftAsItIs() {
        QFETCH(QString, action);
        QFETCH(bool, damaged);
        QFETCH(QString, message);
        if (!FileAccessAs::possible())
            QSKIP("Checking files as another user needs administrator rights.");
        ProgramFolder folder;
        addOwners(folder, 300);
        if (damaged)
            damageRow(folder.dataFile(), true);
        // The user may make files in the folder, and read but not write the data file.
        QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0777) == 0);
        for (const QString& file : {folder.dataFile(), folder.workgroupFile()})
            QVERIFY(::chmod(QFile::encodeName(file).constData(), 0644) == 0);
        const QByteArray before = fileContents(folder.dataFile());
        QString shown;
        bool done = false;
        {
            const FileAccessAs user(kNobody);
            done = action == QLatin1String("compact")
                       ? CompactDatabaseFile(QStringLiteral("Zivazuzazo"), shown)
                       : RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), shown);
        }
        ::chmod(QFile::encodeName(folder.path()).constData(), 0700);
        QVERIFY(!done);
        QCOMPARE(shown, message);
        QVERIFY(fileContents(folder.dataFile()) == before);
        QCOMPARE(leftBeside(folder), QStringList());
    }

    // Every passing file or name of a job is held from the moment it can be seen: a start of
    // the program in another session that cleans up while the job is paused right there passes
    // over it, and the job ends as it would have, with the damaged original kept byte for byte.
    // Where the file system makes no second names, the repair's files are made and named
    // otherwise, and held as well. Each hold is taken through a descriptor open for writing, as
    // a network share that carries out holds as byte-range locks needs. A file born under a name
    // of its own that a start finds before it is held goes, and the job makes it anew.
    void aStartDuringAJobPassesOverItsFiles_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("passing");
        QTest::addColumn<bool>("links");
        QTest::addColumn<bool>("born");
        QTest::newRow("the compaction's copy") << "compact"
                                               << "~Zivazuzazo.new" << true << false;
        QTest::newRow("the compaction's copy, without second names")
            << "compact"
            << "~Zivazuzazo.new" << false << false;
        QTest::newRow("the repair's new file") << "repair"
                                               << "Zivazuzazo.mdb.salvage" << true << false;
        QTest::newRow("the damaged file's second name")
            << "repair"
            << "Zivazuzazo.mdb.damaged" << true << false;
        QTest::newRow("the repair's new file, without second names")
            << "repair"
            << "Zivazuzazo.mdb.salvage" << false << false;
        QTest::newRow("the damaged file's copy, being written")
            << "repair"
            << "Zivazuzazo.mdb.damaged-copy" << false << false;
        QTest::newRow("the damaged file's copy, under the second name")
            << "repair"
            << "Zivazuzazo.mdb.damaged" << false << false;
        QTest::newRow("the compaction's copy at its birth, without second names")
            << "compact"
            << "~Zivazuzazo.new-birth" << false << true;
    }

    void aStartDuringAJobPassesOverItsFiles() {
        QFETCH(QString, action);
        QFETCH(QString, passing);
        QFETCH(bool, links);
        QFETCH(bool, born);
        ProgramFolder folder;
        const bool repair = action == QLatin1String("repair");
        fillWithFreePages(folder, repair);
        const QByteArray before = fileContents(folder.dataFile());
        const QString path = folder.path() + QLatin1Char('/') + passing;
        // The job stops for a while right after each call that gives one of its passing names a
        // file: a link where the file system makes second names; where it makes none, every call
        // that would make one fails, and a file gets its name by a rename that never overwrites,
        // or its name of birth as it is opened.
        QStringList names;
        for (const QString& name :
             {QStringLiteral("~Zivazuzazo.new"), QStringLiteral("Zivazuzazo.mdb.salvage"),
              QStringLiteral("Zivazuzazo.mdb.damaged"),
              QStringLiteral("Zivazuzazo.mdb.damaged-copy")})
            names.append(folder.path() + QLatin1Char('/') + name);
        if (born)
            names.append(path);
        const QString giving = born    ? QStringLiteral("openat")
                               : links ? QStringLiteral("link,linkat")
                                       : QStringLiteral("renameat2");
        const QString pause = giving + QStringLiteral(":delay_exit=500000");
        const QStringList injections =
            links ? QStringList{pause}
                  : QStringList{QStringLiteral("link,linkat:error=EPERM"), pause};
        QProcess child;
        if (!startTraced(child, folder, action, injections, names))
            QSKIP("strace is not installed.");
        const bool seen = heldUpWhen(child, [&path] { return QFileInfo::exists(path); });
        QMap<int, bool> held;
        if (seen) {
            held = heldDescriptors(tracedJob(child));
            RemoveLeftoversOfKilledJobs(folder.path());
        }
        const bool passedOver = QFileInfo::exists(path);
        child.waitForFinished(120000);
        if (QString::fromLocal8Bit(child.readAllStandardError())
                .contains(QStringLiteral("ptrace"), Qt::CaseInsensitive))
            QSKIP("Tracing a child process is not possible here.");
        QVERIFY(seen);
        QCOMPARE(passedOver, !born);
        QVERIFY(born || !held.isEmpty());
        QVERIFY2(!held.values().contains(false), qPrintable(passing));
        const QString message = QString::fromUtf8(child.readAllStandardOutput());
        QVERIFY2(child.exitCode() == 0, qPrintable(message));
        QVERIFY(fileContents(folder.dataFile()) != before);
        if (repair) {
            const QString kept = keptDamagedFile(folder);
            QVERIFY2(!kept.isEmpty(), qPrintable(message));
            QVERIFY(fileContents(kept) == before);
            QCOMPARE(leftBeside(folder), QStringList{QFileInfo(kept).fileName()});
        } else {
            QCOMPARE(message, QStringLiteral("Database successfully compacted."));
            QCOMPARE(folder.rows().size(), 239);
            QCOMPARE(leftBeside(folder), QStringList());
        }
    }

    // A passing name that stands for another file by the time the job places or drops its file
    // (someone removed the job's file and wrote one of their own there) is that file's: the job
    // leaves it and its journal alone, and the data file as it was.
    void aPassingNameTakenByAnotherFileIsLeftAlone_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("passing");
        QTest::addColumn<QString>("heldUpAt"); // the file whose second name holds up the job
        QTest::addColumn<QString>("reason");
        QTest::newRow("the compaction's copy, dropped")
            << "compact"
            << "~Zivazuzazo.new"
            << "~Zivazuzazo.new" << EngineErrors::description(errDatabaseExists);
        QTest::newRow("the repair's new file, placed") << "repair"
                                                       << "Zivazuzazo.mdb.salvage"
                                                       << "Zivazuzazo.mdb.damaged"
                                                       << "The repaired copy could not be put in "
                                                          "place: No such file or directory.";
    }

    void aPassingNameTakenByAnotherFileIsLeftAlone() {
        QFETCH(QString, action);
        QFETCH(QString, passing);
        QFETCH(QString, heldUpAt);
        QFETCH(QString, reason);
        ProgramFolder folder;
        const bool repair = action == QLatin1String("repair");
        fillWithFreePages(folder, repair);
        const QByteArray before = fileContents(folder.dataFile());
        const QString path = folder.path() + QLatin1Char('/') + passing;
        const QString heldUpPath = folder.path() + QLatin1Char('/') + heldUpAt;
        QProcess child;
        if (!startTraced(child, folder, action, {QStringLiteral("link,linkat:delay_exit=1000000")},
                         {heldUpPath}))
            QSKIP("strace is not installed.");
        const bool heldUp =
            heldUpWhen(child, [&heldUpPath] { return QFileInfo::exists(heldUpPath); });
        if (heldUp) {
            QVERIFY(QFile::remove(path));
            writeFile(path, "another file");
            writeFile(path + QStringLiteral("-journal"), "another file's journal");
        }
        child.waitForFinished(120000);
        if (QString::fromLocal8Bit(child.readAllStandardError())
                .contains(QStringLiteral("ptrace"), Qt::CaseInsensitive))
            QSKIP("Tracing a child process is not possible here.");
        QVERIFY(heldUp);
        const QString message = QString::fromUtf8(child.readAllStandardOutput());
        QCOMPARE(child.exitCode(), 1);
        QVERIFY2(message.contains(reason), qPrintable(message));
        QVERIFY(fileContents(folder.dataFile()) == before);
        QCOMPARE(fileContents(path), QByteArray("another file"));
        QCOMPARE(fileContents(path + QStringLiteral("-journal")),
                 QByteArray("another file's journal"));
        QCOMPARE(leftBeside(folder),
                 (QStringList{QFileInfo(path).fileName(),
                              QFileInfo(path).fileName() + QStringLiteral("-journal")}));
    }

    // A start of the program by a user who may write the program folder but not read the data
    // file cannot tell whether a job holds the files beside it, which carry the data file's
    // access: it leaves them alone, and the job goes through; so does a repair that this user
    // asks for, which is refused. A user who may use the data file but not open the job's files,
    // given the data file while the job ran, passes over them too; so does the data file's owner
    // during the job of a user that the data file's access list names. The repair's box names its
    // kept original as it is on the disk when the box shows, also where a start of a user who may
    // use the data file gave it its kept name since the repair let it go.
    void aStartOfAnotherUserDuringAJob_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("injections");
        QTest::addColumn<QStringList>("only");
        QTest::addColumn<QString>("there"); // the job is held up once this file is there
        QTest::addColumn<QString>("gone");  // and this one is not
        QTest::addColumn<QString>("by");    // what the other user runs then: "start" or "repair"
        // What the other user may open: "nothing" of the catalogue, "the data file" alone, given
        // once the job is held up, with or "without the list of locks", or "all"; or the other
        // user is the data file's "owner", and the job's user one that its access list names.
        QTest::addColumn<QString>("access");
        const QString pause = QStringLiteral(":delay_enter=1500000");
        const QStringList repairHeldUp{QStringLiteral("rename") + pause};
        const QStringList compactionHeldUp{QStringLiteral("linkat:delay_exit=1500000")};
        QTest::newRow("a repair held up before its rename")
            << "repair" << repairHeldUp << QStringList{"Zivazuzazo.mdb.salvage"}
            << "Zivazuzazo.mdb.damaged" << QString() << "start"
            << "nothing";
        QTest::newRow("a repair held up before the kept name")
            << "repair" << QStringList{QStringLiteral("renameat2") + pause}
            << QStringList{"Zivazuzazo.mdb.damaged"} << "Zivazuzazo.mdb.damaged"
            << "Zivazuzazo.mdb.salvage"
            << "start"
            << "nothing";
        QTest::newRow("a compaction held up")
            << "compact" << compactionHeldUp << QStringList{"~Zivazuzazo.new"} << "~Zivazuzazo.new"
            << QString() << "start"
            << "nothing";
        QTest::newRow("a repair whose kept name was refused, its compaction held up")
            << "repair"
            << QStringList{QStringLiteral("renameat2:error=EIO"),
                           QStringLiteral("linkat:delay_exit=1500000")}
            << QStringList{"Zivazuzazo.mdb.damaged", "~Zivazuzazo.new"} << "~Zivazuzazo.new"
            << QString() << "start"
            << "all";
        QTest::newRow("a compaction held up, the data file given to the other user meanwhile")
            << "compact" << compactionHeldUp << QStringList{"~Zivazuzazo.new"} << "~Zivazuzazo.new"
            << QString() << "start"
            << "the data file";
        QTest::newRow("a repair held up before its rename, the data file given to the other user "
                      "meanwhile")
            << "repair" << repairHeldUp << QStringList{"Zivazuzazo.mdb.salvage"}
            << "Zivazuzazo.mdb.damaged" << QString() << "start"
            << "the data file";
        QTest::newRow("a compaction by the user of a named entry held up, the owner's start")
            << "compact" << compactionHeldUp << QStringList{"~Zivazuzazo.new"} << "~Zivazuzazo.new"
            << QString() << "start"
            << "owner";
        // Its kept name is the damaged original's, whose access is still the data file's as it
        // was: a user given the data file since may not open it, and reads the repair's hold on
        // it from the locks the system lists; where that list cannot be read, it stays too.
        for (const char* locks : {"", ", without the list of locks"}) {
            QTest::addRow("a repair held up after its new file took the data file's place, the "
                          "data file given to the other user meanwhile%s",
                          locks)
                << "repair" << QStringList{QStringLiteral("renameat2") + pause}
                << QStringList{"Zivazuzazo.mdb.damaged"} << "Zivazuzazo.mdb.damaged"
                << "Zivazuzazo.mdb.salvage"
                << "start" << QStringLiteral("the data file") + QLatin1String(locks);
        }
        QTest::newRow("another user's repair, a repair held up before its rename")
            << "repair" << repairHeldUp << QStringList{"Zivazuzazo.mdb.salvage"}
            << "Zivazuzazo.mdb.damaged" << QString() << "repair"
            << "nothing";
    }

    void aStartOfAnotherUserDuringAJob() {
        QFETCH(QString, action);
        QFETCH(QStringList, injections);
        QFETCH(QStringList, only);
        QFETCH(QString, there);
        QFETCH(QString, gone);
        QFETCH(QString, by);
        QFETCH(QString, access);
        if (!FileAccessAs::possible())
            QSKIP("Files of other users need administrator rights.");
        ProgramFolder folder;
        const bool repair = action == QLatin1String("repair");
        fillWithFreePages(folder, repair);
        // The other user may write the folder, but not read the data file.
        QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0777) == 0);
        QVERIFY(::chmod(QFile::encodeName(folder.dataFile()).constData(), 0600) == 0);
        const auto cleanup =
            qScopeGuard([&folder] { ::chmod(QFile::encodeName(folder.path()).constData(), 0700); });
        const QByteArray before = fileContents(folder.dataFile());
        QStringList paths;
        for (const QString& name : std::as_const(only))
            paths.append(folder.path() + QLatin1Char('/') + name);
        const QString thereNow = folder.path() + QLatin1Char('/') + there;
        const QString goneNow =
            gone.isEmpty() ? QString() : folder.path() + QLatin1Char('/') + gone;
        QProcess child;
        uid_t other = access == QLatin1String("all") ? ::geteuid() : kNobody;
        if (access == QLatin1String("owner")) {
            // The data file is the other user's, and the job runs as the user 1234, whom its
            // access list lets read and write it.
            other = 4321;
            const QByteArray data = QFile::encodeName(folder.dataFile());
            QVERIFY(::chown(data.constData(), other, other) == 0);
            const acl_t list =
                acl_from_text("user::rw-,user:1234:rw-,group::---,mask::rw-,other::---");
            QVERIFY(list);
            const int set = acl_set_file(data.constData(), ACL_TYPE_ACCESS, list);
            acl_free(list);
            if (set != 0)
                QSKIP("The file system keeps no access lists.");
            QVERIFY(::chmod(QFile::encodeName(folder.path() + QStringLiteral("/tessaleaf.conf"))
                                .constData(),
                            0644) == 0);
            runAsUser(child, 1234, 1234);
        }
        std::optional<SelfTampering> unreadableLocks;
        if (access.endsWith(QLatin1String("without the list of locks"))) {
            const QString locks = QStringLiteral("/proc/locks");
            unreadableLocks.emplace(QStringList{QStringLiteral("-P"), locks, QStringLiteral("-e"),
                                                QStringLiteral("trace=openat"),
                                                QStringLiteral("-e"),
                                                QStringLiteral("inject=openat:error=EACCES")},
                                    [&locks] { return !QFile(locks).open(QIODevice::ReadOnly); });
            if (!unreadableLocks->active())
                QSKIP("Tracing this process is not possible here.");
        }
        if (!startTraced(child, folder, action, injections, paths))
            QSKIP("strace is not installed.");
        const bool heldUp = heldUpWhen(child, [&thereNow, &goneNow] {
            return QFileInfo::exists(thereNow) &&
                   (goneNow.isEmpty() || !QFileInfo::exists(goneNow));
        });
        QString refused;
        bool stayed = false;
        if (heldUp) {
            if (access.startsWith(QLatin1String("the data file")))
                QVERIFY(::chmod(QFile::encodeName(folder.dataFile()).constData(), 0666) == 0);
            const FileAccessAs user(other);
            if (by == QLatin1String("start"))
                RemoveLeftoversOfKilledJobs(folder.path());
            else if (RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), refused))
                refused.clear();
            stayed = QFileInfo::exists(thereNow);
        }
        unreadableLocks.reset();
        child.waitForFinished(120000);
        if (QString::fromLocal8Bit(child.readAllStandardError())
                .contains(QStringLiteral("ptrace"), Qt::CaseInsensitive))
            QSKIP("Tracing a child process is not possible here.");
        QVERIFY(heldUp);
        QVERIFY(stayed);
        if (by == QLatin1String("repair"))
            QVERIFY2(refused.startsWith(QStringLiteral("Repairing the database was not "
                                                       "successful.\r\n")),
                     qPrintable(refused));
        const QString message = QString::fromUtf8(child.readAllStandardOutput());
        QVERIFY2(child.exitCode() == 0, qPrintable(message));
        QVERIFY(fileContents(folder.dataFile()) != before);
        if (!repair) {
            QCOMPARE(message, QStringLiteral("Database successfully compacted."));
            QCOMPARE(leftBeside(folder), QStringList());
            return;
        }
        const QString note = QStringLiteral("The damaged original is kept as ");
        const qsizetype at = message.indexOf(note);
        QVERIFY2(at >= 0, qPrintable(message));
        const QString named =
            message.mid(at + note.size()).section(QStringLiteral("\r\n"), 0, 0).chopped(1);
        QVERIFY2(QFileInfo::exists(named), qPrintable(message));
        QVERIFY(fileContents(named) == before);
        QCOMPARE(leftBeside(folder), QStringList{QFileInfo(named).fileName()});
    }

    // A passing file that a killed job of another user left, private to that user or with the
    // data file's access, is no obstacle to this user's job: it goes, and the job goes through.
    void leftoverOfAnotherUserGoes_data() {
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("leftover");
        QTest::addColumn<int>("mode");
        const QString copy = QStringLiteral("~zivazuzazo--Ver 3.1.3--01-02-2026--03-04-05.mdb.tmp");
        for (const int mode : {0600, 0666}) {
            QTest::addRow("the compaction's copy, %o", mode) << "compact"
                                                             << "~Zivazuzazo.new" << mode;
            QTest::addRow("the repair's new file, %o", mode) << "repair"
                                                             << "Zivazuzazo.mdb.salvage" << mode;
            QTest::addRow("the start-up's backup copy, %o", mode) << "copy" << copy << mode;
        }
    }

    void leftoverOfAnotherUserGoes() {
        QFETCH(QString, job);
        QFETCH(QString, leftover);
        QFETCH(int, mode);
        if (!FileAccessAs::possible())
            QSKIP("Files of other users need administrator rights.");
        ProgramFolder folder;
        addOwners(folder, 300);
        if (job == QLatin1String("repair"))
            damageRow(folder.dataFile(), true);
        // Both users may use the catalogue.
        QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0777) == 0);
        for (const QString& file : {folder.dataFile(), folder.workgroupFile()})
            QVERIFY(::chmod(QFile::encodeName(file).constData(), 0666) == 0);
        const QString left = folder.path() + QLatin1Char('/') + leftover;
        {
            QFile file(left);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("left by a killed job of another user");
        }
        QVERIFY(::chown(QFile::encodeName(left).constData(), 4321, 4321) == 0);
        QVERIFY(::chmod(QFile::encodeName(left).constData(), mode_t(mode)) == 0);
        QString message;
        bool done = false;
        {
            const FileAccessAs user(kNobody);
            if (job == QLatin1String("compact"))
                done = CompactDatabaseFile(QStringLiteral("Zivazuzazo"), message);
            else if (job == QLatin1String("repair"))
                done = RepairAndCompactDatabase(QStringLiteral("Zivazuzazo"), message);
            else {
                RuntimeError failure(0, QString());
                done = CopyDatabaseFile(
                    folder.dataFile(),
                    folder.path() + QLatin1Char('/') + leftover.mid(1).chopped(4), failure);
                message = failure.description;
            }
        }
        ::chmod(QFile::encodeName(folder.path()).constData(), 0700);
        QVERIFY2(done, qPrintable(message));
        QVERIFY(!QFileInfo::exists(left));
    }
};

QTEST_MAIN(TestJobOtherUsers)
#include "tst_job_other_users.moc"
