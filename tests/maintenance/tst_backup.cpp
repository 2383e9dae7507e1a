#include "maintenance/backup.h"
#include "platform/app/app.h"
#include "platform/app/data_file_names.h"
#include "platform/app/passing_file.h"
#include "platform/engine/connection.h"
#include "platform/ui/pointer.h"
#include "shell/file_helpers.h"
#include "support/access_table.h"
#include "support/fake_desktop.h"
#include "support/file_access_as.h"
#include "support/file_contents.h"
#include "support/file_times.h"
#include "support/opens_as_user.h"
#include "support/process_as_user.h"
#include "support/program_folder.h"
#include "support/scripted_messages.h"
#include "support/shown_messages.h"
#include "support/small_disk.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <sys/stat.h>

namespace {

const QString kTitle = QStringLiteral("Tessaleaf 3 - QZ -Database Backup");
const QString kPicker = QStringLiteral(
    "browseForFolder:Please select a directory where you want to save your database backups.");
const QString kNotAble = QStringLiteral("The program was not able to backup the database files.");
const QString kDataName = QStringLiteral("zivazuzazo--Ver 3.1.3--12-15-2026--13-45-07.mdb");
const QString kWorkgroupName = QStringLiteral("zivazuzazo--Ver 3.1.3--12-15-2026--13-45-07.mdw");

// The data file was last read at the given moment (UTC).
void lastAccessAt(FakeDesktop& desktop, const ProgramFolder& folder, const QDateTime& utc) {
    const FILETIME stamp = FileTimeOf(utc);
    desktop.times.insert(folder.dataFile(), {stamp, stamp, stamp});
}

QStringList files(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QStringList paths(const QString& database) {
    Connection db(database, true);
    QStringList found;
    for (const QVariantList& row :
         db.query(QStringLiteral("SELECT Folder_Owner || '/' || ifnull(File_Cabinet, '') FROM "
                                 "records ORDER BY Counter"))
             .rows)
        found.append(row.first().toString());
    return found;
}

const QByteArray kEarlierData("an earlier data backup");
const QByteArray kEarlierWorkgroup("an earlier workgroup backup");
const QString kEarlierAccess = QStringLiteral("2026-12-15T13:45:07Z");

// An earlier backup of the same names as the next one, taken when the data file had not been
// read since.
void writeEarlierPair(const QString& target) {
    writeFile(QDir(target).filePath(kDataName), kEarlierData);
    writeFile(QDir(target).filePath(kWorkgroupName), kEarlierWorkgroup);
}

QString traceTool() {
    return QStandardPaths::findExecutable(QStringLiteral("strace"));
}

// Whether strace is installed and may trace a child process here.
bool canTrace() {
    if (traceTool().isEmpty())
        return false;
    QProcess probe;
    probe.setStandardOutputFile(QProcess::nullDevice());
    probe.setStandardErrorFile(QProcess::nullDevice());
    probe.start(traceTool(), {QStringLiteral("-qq"), QStringLiteral("-o"),
                              QStringLiteral("/dev/null"), QStringLiteral("true")});
    return probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 0;
}

// Runs backup_child with its arguments under strace, which tampers with the named system
// calls as tampering says (strace's inject= text), on calls that touch the file traced alone
// when one is given. Returns what the child wrote.
QString runTraced(const QString& syscalls, const QString& tampering, const QString& traced,
                  const QStringList& arguments) {
    QStringList options{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                        QStringLiteral("/dev/null")};
    if (!traced.isEmpty())
        options << QStringLiteral("-P") << traced;
    options << QStringLiteral("-e") << QStringLiteral("trace=") + syscalls << QStringLiteral("-e")
            << QStringLiteral("inject=") + syscalls + QLatin1Char(':') + tampering
            << QStringLiteral(TESSALEAF_BACKUP_CHILD);
    QProcess child;
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(traceTool(), options + arguments);
    if (!child.waitForFinished(120000))
        return QString();
    return QString::fromUtf8(child.readAllStandardOutput());
}

const QString kRenames = QStringLiteral("rename,renameat,renameat2");

// Gives the program folder's data files to the user 4321 with the access list list, and lets
// every user run the program from the folder; false where the file system keeps no lists.
bool shareWithList(const ProgramFolder& folder, const QString& list) {
    for (const QString& file : {folder.dataFile(), folder.workgroupFile()}) {
        if (::chown(QFile::encodeName(file).constData(), 4321, 4321) != 0 ||
            !giveAccessList(file, list))
            return false;
    }
    return ::chmod(QFile::encodeName(folder.path()).constData(), 0777) == 0 &&
           ::chmod(QFile::encodeName(folder.path() + QStringLiteral("/tessaleaf.conf")).constData(),
                   0644) == 0;
}

// Runs backup_child as the user of the id user, with a runtime folder of that user's own, where
// Qt wants one: the start-up's copy of the program folder's data file into target, or a backup
// of both files into it, the data file last read at kEarlierAccess. Returns what it wrote.
QString copyAs(uid_t user, bool startUp, const ProgramFolder& folder, const QTemporaryDir& target) {
    QTemporaryDir runtime;
    if (::chown(QFile::encodeName(runtime.path()).constData(), user, user) != 0)
        return QStringLiteral("(no runtime folder)");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    QProcess child;
    child.setProcessEnvironment(environment);
    runAsUser(child, user, user);
    child.start(QStringLiteral(TESSALEAF_BACKUP_CHILD),
                startUp ? QStringList{QStringLiteral("--copy"), folder.dataFile(),
                                      target.filePath(kDataName)}
                        : QStringList{folder.path(), target.path(), kEarlierAccess});
    if (!child.waitForFinished(120000))
        return QStringLiteral("(did not end)");
    return QString::fromUtf8(child.readAllStandardOutput());
}

} // namespace

class TestBackup : public QObject {
    Q_OBJECT

private slots:
    void versionText_data() {
        QTest::addColumn<int>("revision");
        QTest::addColumn<QString>("text");
        QTest::newRow("revision 0") << 0 << "Ver 3.1";
        QTest::newRow("revision 3") << 3 << "Ver 3.1.3";
        QTest::newRow("revision 12") << 12 << "Ver 3.1.12";
    }

    void versionText() {
        QFETCH(int, revision);
        QFETCH(QString, text);
        QCOMPARE(BackupVersionText(3, 1, revision), text);
    }

    // The clean-up of a killed backup finds each name that a backup is given by its pattern, and
    // no name of another base or extension.
    void backupNamesAreFoundByTheirPattern_data() {
        QTest::addColumn<QDateTime>("lastAccess");
        QTest::newRow("the first second of a year")
            << QDateTime(QDate(2026, 1, 1), QTime(0, 0, 0), Qt::UTC);
        QTest::newRow("the last second of a year")
            << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59), Qt::UTC);
        QTest::newRow("times that cannot be read") << ZeroDate();
    }

    void backupNamesAreFoundByTheirPattern() {
        QFETCH(QDateTime, lastAccess);
        const QString name = BackupFileName(kBackupsBase, QStringLiteral(".mdb"), lastAccess);
        const QRegularExpression pattern(QLatin1Char('^') +
                                         BackupNamePattern(kBackupsBase, QStringLiteral(".mdb")) +
                                         QLatin1Char('$'));
        QVERIFY2(pattern.match(name).hasMatch(), qPrintable(name));
        QVERIFY(!pattern.match(BackupFileName(kBackupsBase, QStringLiteral(".mdw"), lastAccess))
                     .hasMatch());
        QVERIFY(!pattern
                     .match(BackupFileName(kDataFilesBase + QLatin1Char('x'),
                                           QStringLiteral(".mdb"), lastAccess))
                     .hasMatch());
    }

    void copiesBothFilesUnderTheirBackupNames() {
        ProgramFolder folder;
        folder.addTree({QStringLiteral("Smith/Taxes"), QStringLiteral("Jones")});
        QTemporaryDir target;
        FakeDesktop desktop;
        desktop.folderChoice = target.path();
        lastAccessAt(desktop, folder, QDateTime(QDate(2026, 12, 15), QTime(13, 45, 7), Qt::UTC));
        ScriptedMessages boxes;
        QWidget owner;
        BackupDatabaseFiles(QStringLiteral("zivazuzazo"), QStringLiteral("zivazuzazo"), &owner);

        QCOMPARE(desktop.calls.first(), kPicker);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt,
                 QStringLiteral("The backup database filenames are: \r\n\r\nDb Name: ") +
                     kDataName + QStringLiteral("\r\nSys Name: ") + kWorkgroupName +
                     QStringLiteral("\r\n\r\nThese files are located in: ") + target.path());
        QCOMPARE(boxes.at(0).buttons, int(vbOKOnly + vbInformation));
        QCOMPARE(boxes.at(0).title, kTitle);
        QCOMPARE(files(target.path()), (QStringList{kDataName, kWorkgroupName}));
        QCOMPARE(paths(target.filePath(kDataName)),
                 (QStringList{"Smith/", "Smith/Taxes", "Jones/"}));
        Connection workgroup(target.filePath(kWorkgroupName), true);
        QCOMPARE(workgroup.query(QStringLiteral("SELECT name FROM accounts")).rows.size(), 1);
        QCOMPARE(MousePointerOf(&owner), int(vbDefault));
    }

    // The box shows the names as they are on disk, each on one line, so that a name copied out
    // of it finds its file, also in a box that wraps its long folder line and with a desktop
    // font larger than the usual one. The copy key copies the box's whole text, nothing selected
    // in it first.
    void boxShowsTheNamesOnDisk() {
        const QFont usual = QApplication::font();
        const auto restore = qScopeGuard([&usual] { QApplication::setFont(usual); });
        QFont large = usual;
        large.setPointSizeF(usual.pointSizeF() * 1.5);
        QApplication::setFont(large);
        ProgramFolder folder;
        QTemporaryDir parent;
        const QString target =
            parent.filePath(QStringLiteral("Backups of the household filing catalogue, kept "
                                           "on the second drive"));
        QVERIFY(QDir().mkpath(target));
        FakeDesktop desktop;
        desktop.folderChoice = target;
        lastAccessAt(desktop, folder, QDateTime(QDate(2026, 12, 15), QTime(13, 45, 7), Qt::UTC));
        ShownMessages boxes;
        QWidget owner;
        BackupDatabaseFiles(QStringLiteral("zivazuzazo"), QStringLiteral("zivazuzazo"), &owner);

        QCOMPARE(boxes.count(), 1);
        const QStringList written = files(target);
        QCOMPARE(written.size(), 2);
        QCOMPARE(boxes.at(0).copied,
                 QStringLiteral("The backup database filenames are: \n\nDb Name: ") +
                     written.at(0) + QStringLiteral("\nSys Name: ") + written.at(1) +
                     QStringLiteral("\n\nThese files are located in: ") + target);
        // The folder line is long enough for the box to wrap it.
        QVERIFY(
            !boxes.at(0).lines.contains(QStringLiteral("These files are located in: ") + target));
        for (const QString& name : written)
            QVERIFY2(std::any_of(boxes.at(0).lines.cbegin(), boxes.at(0).lines.cend(),
                                 [&name](const QString& line) { return line.contains(name); }),
                     qPrintable(boxes.at(0).lines.join(QLatin1Char('|'))));
    }

    // The stamp's hour runs from 00 to 23: two backups twelve hours apart have names of their
    // own, and the later never replaces the earlier.
    void timeStampHasTheHourOfTheDay_data() {
        QTest::addColumn<QTime>("lastAccess");
        QTest::addColumn<QString>("stamp");
        QTest::newRow("midnight") << QTime(0, 0, 0) << "00-00-00";
        QTest::newRow("an hour after noon") << QTime(15, 4, 5) << "15-04-05";
        QTest::newRow("the last second of the day") << QTime(23, 59, 59) << "23-59-59";
    }

    void timeStampHasTheHourOfTheDay() {
        QFETCH(QTime, lastAccess);
        QFETCH(QString, stamp);
        ProgramFolder folder;
        QTemporaryDir target;
        FakeDesktop desktop;
        desktop.folderChoice = target.path();
        lastAccessAt(desktop, folder, QDateTime(QDate(2026, 12, 15), lastAccess, Qt::UTC));
        ScriptedMessages boxes;
        BackupDatabaseFiles(QStringLiteral("zivazuzazo"), QStringLiteral("zivazuzazo"), nullptr);
        QCOMPARE(boxes.count(), 1);
        const QString name = QStringLiteral("zivazuzazo--Ver 3.1.3--12-15-2026--") + stamp;
        QCOMPARE(files(target.path()),
                 (QStringList{name + QStringLiteral(".mdb"), name + QStringLiteral(".mdw")}));
    }

    void timeStampIsUniversalTime() {
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "EST5");
        ProgramFolder folder;
        QTemporaryDir target;
        FakeDesktop desktop;
        desktop.folderChoice = target.path();
        lastAccessAt(desktop, folder, QDateTime(QDate(2026, 1, 10), QTime(14, 0), Qt::UTC));
        ScriptedMessages boxes;
        BackupDatabaseFiles(QStringLiteral("zivazuzazo"), QStringLiteral("zivazuzazo"), nullptr);
        if (zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        QCOMPARE(files(target.path()).first(),
                 QStringLiteral("zivazuzazo--Ver 3.1.3--01-10-2026--14-00-00.mdb"));
    }

    void replacesAnEarlierBackupOfTheSameName() {
        ProgramFolder folder;
        folder.addTree({QStringLiteral("Smith")});
        QTemporaryDir target;
        QFile earlier(target.filePath(kDataName));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("an older backup");
        earlier.close();
        FakeDesktop desktop;
        desktop.folderChoice = target.path();
        lastAccessAt(desktop, folder, QDateTime(QDate(2026, 12, 15), QTime(13, 45, 7), Qt::UTC));
        ScriptedMessages boxes;
        BackupDatabaseFiles(QStringLiteral("zivazuzazo"), QStringLiteral("zivazuzazo"), nullptr);
        QCOMPARE(boxes.count(), 1);
        QVERIFY(boxes.at(0).prompt.startsWith(QStringLiteral("The backup database filenames")));
        QCOMPARE(paths(target.filePath(kDataName)), QStringList{QStringLiteral("Smith/")});
        QCOMPARE(files(target.path()), (QStringList{kDataName, kWorkgroupName}));
    }

    void cancelledPickerDoesNothing() {
        ProgramFolder folder;
        FakeDesktop desktop;
        ScriptedMessages boxes;
        BackupDatabaseFiles(QStringLiteral("zivazuzazo"), QStringLiteral("zivazuzazo"), nullptr);
        QCOMPARE(desktop.calls, QStringList{kPicker});
        QCOMPARE(boxes.count(), 0);
    }

    void failedCopyIsReported_data() {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<bool>("targetExists");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("target folder missing") << QString() << false << QStringList();
        QTest::newRow("data file missing") << "Zivazuzazo.mdb" << true << QStringList();
        // A data backup never stands without its workgroup file.
        QTest::newRow("workgroup file missing") << "Zivazuzazo.mdw" << true << QStringList();
    }

    void failedCopyIsReported() {
        QFETCH(QString, missing);
        QFETCH(bool, targetExists);
        QFETCH(QStringList, left);
        ProgramFolder folder;
        if (!missing.isEmpty())
            QVERIFY(QFile::remove(folder.path() + QLatin1Char('/') + missing));
        QTemporaryDir target;
        FakeDesktop desktop;
        desktop.folderChoice =
            targetExists ? target.path() : target.path() + QStringLiteral("/not there");
        lastAccessAt(desktop, folder, QDateTime(QDate(2026, 12, 15), QTime(13, 45, 7), Qt::UTC));
        ScriptedMessages boxes;
        BackupDatabaseFiles(QStringLiteral("zivazuzazo"), QStringLiteral("zivazuzazo"), nullptr);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt, kNotAble);
        QCOMPARE(boxes.at(0).buttons, int(vbOKOnly + vbInformation));
        QCOMPARE(boxes.at(0).title, kTitle);
        QCOMPARE(files(target.path()), left);
    }

    // A backup that was killed left its passing copies in the folder; the next backup there
    // removes them, and nothing that is not a passing copy of a backup of these files.
    void staleBackupTemporariesAreRemoved() {
        ProgramFolder folder;
        folder.addTree({QStringLiteral("Smith")});
        QTemporaryDir target;
        const QStringList stale{
            QStringLiteral("~zivazuzazo--Ver 3.1.3--01-02-2026--03-04-05.mdb.tmp"),
            QStringLiteral("~zivazuzazo--Ver 3.1.3--01-02-2026--03-04-05.mdb.tmp-journal"),
            QStringLiteral("~zivazuzazo--Ver 3.1--11-30-2025--23-59-59.mdw.tmp")};
        const QStringList others{
            QStringLiteral("zivazuzazo--Ver 3.1.3--01-02-2026--03-04-05.mdb"),
            QStringLiteral("~zivazuzazo--Ver 3.1.3--01-02-2026--03-04-05.mdb.tmp.keep"),
            QStringLiteral("~Zivazuzazo--Ver 3.1.3--01-02-2026--03-04-05.mdb.tmp"),
            QStringLiteral("~zivazuzazo--notes.mdb.tmp"), QStringLiteral("~other.tmp")};
        for (const QString& name : stale + others) {
            QFile file(target.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("left behind");
        }
        FakeDesktop desktop;
        desktop.folderChoice = target.path();
        lastAccessAt(desktop, folder, QDateTime(QDate(2026, 12, 15), QTime(13, 45, 7), Qt::UTC));
        ScriptedMessages boxes;
        BackupDatabaseFiles(QStringLiteral("zivazuzazo"), QStringLiteral("zivazuzazo"), nullptr);
        QCOMPARE(boxes.count(), 1);
        QVERIFY(boxes.at(0).prompt.startsWith(QStringLiteral("The backup database filenames")));
        QStringList expected = others + QStringList{kDataName, kWorkgroupName};
        expected.sort();
        QStringList found = files(target.path());
        found.sort();
        QCOMPARE(found, expected);
    }

    // A backup killed between its two renames leaves no data backup without its workgroup
    // file, and the next backup into that folder removes the passing copy it left.
    void killedBackupLeavesNoDataBackupAlone() {
        const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
        if (strace.isEmpty())
            QSKIP("strace is not installed.");
        ProgramFolder folder;
        folder.addTree({QStringLiteral("Smith")});
        QTemporaryDir target;
        QProcess child;
        child.setStandardOutputFile(QProcess::nullDevice());
        child.setStandardErrorFile(QProcess::nullDevice());
        // The second rename of the backup fails and the process is killed there.
        const QString renames = QStringLiteral("rename,renameat,renameat2");
        child.start(strace, {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                             QStringLiteral("/dev/null"), QStringLiteral("-e"),
                             QStringLiteral("trace=") + renames, QStringLiteral("-e"),
                             QStringLiteral("inject=") + renames +
                                 QStringLiteral(":error=EIO:signal=SIGKILL:when=2"),
                             QStringLiteral(TESSALEAF_BACKUP_CHILD), folder.path(), target.path()});
        QVERIFY(child.waitForFinished(120000));
        const QStringList left = files(target.path());
        if (left.isEmpty())
            QSKIP("Tracing a child process is not permitted here.");
        const auto named = [&left](const char* pattern) {
            return left.filter(QRegularExpression(QLatin1String(pattern)));
        };
        QCOMPARE(named("^zivazuzazo--.*\\.mdb$"), QStringList());
        QCOMPARE(named("^zivazuzazo--.*\\.mdw$").size(), 1);
        QCOMPARE(named("^~zivazuzazo--.*\\.mdb\\.tmp$").size(), 1);

        FakeDesktop desktop;
        desktop.folderChoice = target.path();
        lastAccessAt(desktop, folder, QDateTime(QDate(2026, 12, 15), QTime(13, 45, 7), Qt::UTC));
        ScriptedMessages boxes;
        BackupDatabaseFiles(QStringLiteral("zivazuzazo"), QStringLiteral("zivazuzazo"), nullptr);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(files(target.path()).filter(QRegularExpression(QStringLiteral("^~"))),
                 QStringList());
        QVERIFY(files(target.path()).contains(kDataName));
        QVERIFY(files(target.path()).contains(kWorkgroupName));
    }

    // A backup that cannot put its copies in place leaves an earlier backup of the same names
    // as it was, the workgroup file too, and says that it failed.
    void failedBackupKeepsTheEarlierPair_data() {
        QTest::addColumn<QString>("syscalls");
        QTest::addColumn<QString>("traced");
        QTest::newRow("earlier data backup cannot be replaced") << kRenames << kDataName;
        QTest::newRow("new data copy cannot take its name")
            << kRenames << QStringLiteral("~") + kDataName + QStringLiteral(".tmp");
        QTest::newRow("nothing can be flushed") << QStringLiteral("fsync") << QString();
        QTest::newRow("new data copy cannot be flushed")
            << QStringLiteral("fsync") << QStringLiteral("~") + kDataName + QStringLiteral(".tmp");
        QTest::newRow("new workgroup copy cannot be flushed")
            << QStringLiteral("fsync")
            << QStringLiteral("~") + kWorkgroupName + QStringLiteral(".tmp");
        // Each rename is made, but none can be vouched for.
        QTest::newRow("the target folder cannot be flushed")
            << QStringLiteral("fsync") << QStringLiteral(".");
    }

    void failedBackupKeepsTheEarlierPair() {
        QFETCH(QString, syscalls);
        QFETCH(QString, traced);
        if (!canTrace())
            QSKIP("strace is missing or may not trace a child process here.");
        ProgramFolder folder;
        folder.addTree({QStringLiteral("Smith")});
        QTemporaryDir target;
        writeEarlierPair(target.path());
        const QString shown = runTraced(syscalls, QStringLiteral("error=EIO"),
                                        traced.isEmpty() ? QString() : target.filePath(traced),
                                        {folder.path(), target.path(), kEarlierAccess});
        QCOMPARE(shown, kNotAble);
        QCOMPARE(files(target.path()), (QStringList{kDataName, kWorkgroupName}));
        QCOMPARE(fileContents(target.filePath(kDataName)), kEarlierData);
        QCOMPARE(fileContents(target.filePath(kWorkgroupName)), kEarlierWorkgroup);
    }

    // Killed at any of its renames, a backup over an earlier pair of the same names leaves
    // that pair or its own new pair, never a data backup without its own workgroup file; an
    // earlier pair set aside takes its names again at the next backup into that folder.
    void killedBackupKeepsTheEarlierPair_data() {
        QTest::addColumn<int>("rename");
        for (const int rename : {1, 2, 3, 4})
            QTest::addRow("killed at rename %d", rename) << rename;
    }

    void killedBackupKeepsTheEarlierPair() {
        QFETCH(int, rename);
        if (!canTrace())
            QSKIP("strace is missing or may not trace a child process here.");
        ProgramFolder folder;
        folder.addTree({QStringLiteral("Smith")});
        QTemporaryDir target;
        writeEarlierPair(target.path());
        runTraced(kRenames, QStringLiteral("error=EIO:signal=SIGKILL:when=%1").arg(rename),
                  QString(), {folder.path(), target.path(), kEarlierAccess});
        const QStringList left = files(target.path());
        if (left.contains(kDataName))
            QVERIFY(left.contains(kWorkgroupName));

        FakeDesktop desktop;
        desktop.folderChoice = target.path();
        lastAccessAt(desktop, folder, QDateTime(QDate(2026, 12, 16), QTime(8, 0), Qt::UTC));
        ScriptedMessages boxes;
        BackupDatabaseFiles(QStringLiteral("zivazuzazo"), QStringLiteral("zivazuzazo"), nullptr);
        QCOMPARE(boxes.count(), 1);
        QVERIFY(boxes.at(0).prompt.startsWith(QStringLiteral("The backup database filenames")));
        QCOMPARE(files(target.path()),
                 (QStringList{kDataName, kWorkgroupName,
                              QStringLiteral("zivazuzazo--Ver 3.1.3--12-16-2026--08-00-00.mdb"),
                              QStringLiteral("zivazuzazo--Ver 3.1.3--12-16-2026--08-00-00.mdw")}));
        if (fileContents(target.filePath(kDataName)) == kEarlierData) {
            QCOMPARE(fileContents(target.filePath(kWorkgroupName)), kEarlierWorkgroup);
        } else {
            QCOMPARE(paths(target.filePath(kDataName)), QStringList{QStringLiteral("Smith/")});
            Connection workgroup(target.filePath(kWorkgroupName), true);
            QCOMPARE(workgroup.query(QStringLiteral("SELECT name FROM accounts")).rows.size(), 1);
        }
    }

    // On a file system that gives every file the modes it was mounted with, whether its driver
    // refuses a change of them or has no such call, a backup and the start-up's copy before an
    // update go through, and replace an earlier file of their names.
    void copiesOntoAFileSystemThatKeepsItsOwnModes_data() {
        QTest::addColumn<bool>("startUp");
        QTest::addColumn<QString>("error");
        for (const char* error : {"EPERM", "ENOSYS", "EOPNOTSUPP"}) {
            QTest::addRow("backup, %s", error) << false << error;
            QTest::addRow("start-up's copy, %s", error) << true << error;
        }
    }

    void copiesOntoAFileSystemThatKeepsItsOwnModes() {
        QFETCH(bool, startUp);
        QFETCH(QString, error);
        if (!canTrace())
            QSKIP("strace is missing or may not trace a child process here.");
        ProgramFolder folder;
        folder.addTree({QStringLiteral("Smith")});
        QTemporaryDir target;
        writeEarlierPair(target.path());
        const QString calls = QStringLiteral("fchmod,fchown");
        const QString tampering = QStringLiteral("error=") + error;
        if (startUp) {
            const QString copy = target.filePath(kDataName);
            QCOMPARE(runTraced(calls, tampering, QString(),
                               {QStringLiteral("--copy"), folder.dataFile(), copy}),
                     QStringLiteral("copied"));
            QCOMPARE(paths(copy), QStringList{QStringLiteral("Smith/")});
            return;
        }
        const QString shown =
            runTraced(calls, tampering, QString(), {folder.path(), target.path(), kEarlierAccess});
        QVERIFY2(shown.startsWith(QStringLiteral("The backup database filenames")),
                 qPrintable(shown));
        QCOMPARE(files(target.path()), (QStringList{kDataName, kWorkgroupName}));
        QCOMPARE(paths(target.filePath(kDataName)), QStringList{QStringLiteral("Smith/")});
    }

    // A backup's passing copies carry the access of the files they copy: a user who may not
    // read the data file cannot tell whether another user's backup into the same folder holds
    // them, and leaves them alone, held or not.
    void aBackupOfAUserWhoMayNotReadTheDataFileLeavesPassingCopiesAlone() {
        if (!FileAccessAs::possible())
            QSKIP("Files of other users need administrator rights.");
        ProgramFolder folder;
        folder.addTree({QStringLiteral("Smith")});
        QVERIFY(::chmod(QFile::encodeName(folder.dataFile()).constData(), 0600) == 0);
        QTemporaryDir target;
        QVERIFY(::chmod(QFile::encodeName(target.path()).constData(), 0777) == 0);
        const QString running =
            target.filePath(QStringLiteral("~") + kDataName + QStringLiteral(".tmp"));
        const PassingFile held = PassingFile::create(running, folder.dataFile());
        QVERIFY(held.held());
        FakeDesktop desktop;
        desktop.folderChoice = target.path();
        lastAccessAt(desktop, folder, QDateTime::fromString(kEarlierAccess, Qt::ISODate));
        ScriptedMessages boxes;
        {
            const FileAccessAs user(kNobody);
            BackupDatabaseFiles(QStringLiteral("zivazuzazo"), QStringLiteral("zivazuzazo"),
                                nullptr);
        }
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt, kNotAble);
        QCOMPARE(files(target.path()), QStringList{QFileInfo(running).fileName()});
    }

    // A copy made by a user who may read the data files, through entries of their access lists
    // or as others, and who may not give the copy to their owner or their group, lets each open
    // it as they could the file it copies, and with no more rights: the owner reads and writes
    // it; the group reads it, as the mask let it; the members of that user's own group read it
    // where others could read the file it copies; and so does that user, who owns the copy. So
    // do the start-up's copy and both of a backup.
    void copiesOfAUserOfANamedEntryKeepTheOwnersAccess_data() {
        QTest::addColumn<bool>("startUp");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("listAfter");
        QTest::addColumn<QStringList>("access"); // each user's, as accessOf gives it
        QTest::newRow("start-up's copy")
            << true << "user::rw-,user:1234:rw-,group::---,mask::rw-,other::---"
            << "user::rw-,user:1234:rw-,user:4321:rw-,group::---,mask::rw-,other::---"
            << QStringList{"4321/4321 rw", "1234/1234 rw", "4444/4444/4321 -", "2345/2345/1234 -",
                           "5555/5555 -"};
        QTest::newRow("backup, the mask narrower than the group's rights")
            << false << "user::rw-,user:1234:r--,group::rw-,mask::r--,other::---"
            << "user::rw-,user:1234:r--,user:4321:rw-,group::---,group:4321:r--,mask::rw-,"
               "other::---"
            << QStringList{"4321/4321 rw", "1234/1234 rw", "4444/4444/4321 r", "2345/2345/1234 -",
                           "5555/5555 -"};
        for (const bool startUp : {true, false}) {
            QTest::addRow("%s of a catalogue everyone may read",
                          startUp ? "start-up's copy" : "backup")
                << startUp << "user::rw-,group::r--,other::r--"
                << "user::rw-,user:4321:rw-,group::r--,mask::rw-,other::r--"
                << QStringList{"4321/4321 rw", "1234/1234 rw", "4444/4444/4321 r",
                               "2345/2345/1234 r", "5555/5555 r"};
        }
    }

    void copiesOfAUserOfANamedEntryKeepTheOwnersAccess() {
        QFETCH(bool, startUp);
        QFETCH(QString, list);
        QFETCH(QString, listAfter);
        QFETCH(QStringList, access);
        if (!FileAccessAs::possible())
            QSKIP("Files of other users need administrator rights.");
        ProgramFolder folder;
        folder.addTree({QStringLiteral("Smith")});
        if (!shareWithList(folder, list))
            QSKIP("The file system keeps no access lists.");
        QTemporaryDir target;
        QVERIFY(::chmod(QFile::encodeName(target.path()).constData(), 0777) == 0);
        const QString said = copyAs(1234, startUp, folder, target);
        QVERIFY2(startUp ? said == QLatin1String("copied")
                         : said.startsWith(QStringLiteral("The backup database filenames")),
                 qPrintable(said));
        const QStringList copies =
            startUp ? QStringList{kDataName} : QStringList{kDataName, kWorkgroupName};
        QCOMPARE(files(target.path()), copies);
        for (const QString& copy : copies) {
            QCOMPARE(accessListOf(target.filePath(copy)), listAfter);
            QCOMPARE(accessOf(target.filePath(copy), usersOf(access)), access);
        }
    }

    // A backup onto a share that keeps no access lists, of a catalogue shared through one, is
    // made: each copy has the mode that gives nobody more than the list did, and the users and
    // groups the list named have the copy only as far as that mode gives it to them.
    void copiesOntoAShareWithoutListsGiveNobodyMore_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("access"); // each user's, as accessOf gives it
        QTest::newRow("a user named for reading and writing")
            << "user::rw-,user:1234:rw-,group::---,mask::rw-,other::---" << 0600
            << QStringList{"4321/4321 rw", "1234/1234 -", "5555/5555 -"};
        QTest::newRow("a user named for reading, the group wider than the user")
            << "user::rw-,user:1234:r--,group::rw-,mask::rw-,other::r--" << 0644
            << QStringList{"4321/4321 rw", "1234/1234 r", "4444/4444/4321 r", "5555/5555 r"};
        QTest::newRow("a mask narrower than the group, a group named for nothing")
            << "user::rw-,group::rw-,group:2345:---,mask::r--,other::r--" << 0640
            << QStringList{"4321/4321 rw", "4444/4444/4321 r", "2222/2222/2345 -", "5555/5555 -"};
    }

    void copiesOntoAShareWithoutListsGiveNobodyMore() {
        QFETCH(QString, list);
        QFETCH(int, mode);
        QFETCH(QStringList, access);
        if (!FileAccessAs::possible())
            QSKIP("Files of other users need administrator rights.");
        if (!canTrace())
            QSKIP("strace is missing or may not trace a child process here.");
        ProgramFolder folder;
        folder.addTree({QStringLiteral("Smith")});
        if (!shareWithList(folder, list))
            QSKIP("The file system keeps no access lists.");
        QTemporaryDir target;
        QVERIFY(::chmod(QFile::encodeName(target.path()).constData(), 0755) == 0);
        // Setting a list is how the share says it keeps none.
        const QString said =
            runTraced(QStringLiteral("fsetxattr"), QStringLiteral("error=EOPNOTSUPP"), QString(),
                      {folder.path(), target.path(), kEarlierAccess});
        QVERIFY2(said.startsWith(QStringLiteral("The backup database filenames")),
                 qPrintable(said));
        QCOMPARE(files(target.path()), (QStringList{kDataName, kWorkgroupName}));
        for (const QString& copy : {kDataName, kWorkgroupName}) {
            const QString path = target.filePath(copy);
            struct stat made {};
            QVERIFY(::stat(QFile::encodeName(path).constData(), &made) == 0);
            QCOMPARE(int(made.st_mode & 07777), mode);
            QCOMPARE(accessOf(path, usersOf(access)), access);
        }
    }

    // A read-only catalogue is copied, whether its owner made it read-only to keep it safe and
    // copies it, or another user, who may only read it, copies it: the copies hold its rows and
    // let each user open them as they could the files they copy, nobody for writing.
    void readOnlyCataloguesAreCopied_data() {
        QTest::addColumn<bool>("startUp");
        QTest::addColumn<uint>("user");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<uint>>("readers");
        const QString forEveryone = QStringLiteral("user::r--,group::r--,other::r--");
        const QString forTwo =
            QStringLiteral("user::r--,user:1234:r--,group::---,mask::r--,other::---");
        QTest::newRow("start-up's copy, by the owner, of a file everyone may read")
            << true << 4321u << forEveryone << 0444 << QList<uint>{4321, 1234, 5555};
        QTest::newRow("backup, by the owner, of a file everyone may read")
            << false << 4321u << forEveryone << 0444 << QList<uint>{4321, 1234, 5555};
        QTest::newRow("start-up's copy, by a user of a named entry")
            << true << 1234u << forTwo << 0440 << QList<uint>{4321, 1234};
        QTest::newRow("backup, by a user of a named entry")
            << false << 1234u << forTwo << 0440 << QList<uint>{4321, 1234};
        // The copy's owner has its own rights over the file it copies.
        QTest::newRow("backup, by a user of a named entry, of a file its owner keeps no right to")
            << false << 1234u
            << QStringLiteral("user::---,user:1234:r--,group::---,mask::r--,other::---") << 0440
            << QList<uint>{1234};
    }

    void readOnlyCataloguesAreCopied() {
        QFETCH(bool, startUp);
        QFETCH(uint, user);
        QFETCH(QString, list);
        QFETCH(int, mode);
        QFETCH(QList<uint>, readers);
        if (!FileAccessAs::possible())
            QSKIP("Files of other users need administrator rights.");
        ProgramFolder folder;
        folder.addTree({QStringLiteral("Smith/Taxes"), QStringLiteral("Jones")});
        if (!shareWithList(folder, list))
            QSKIP("The file system keeps no access lists.");
        QTemporaryDir target;
        QVERIFY(::chmod(QFile::encodeName(target.path()).constData(), 0777) == 0);
        const QString said = copyAs(user, startUp, folder, target);
        QVERIFY2(startUp ? said == QLatin1String("copied")
                         : said.startsWith(QStringLiteral("The backup database filenames")),
                 qPrintable(said));
        const QStringList copies =
            startUp ? QStringList{kDataName} : QStringList{kDataName, kWorkgroupName};
        QCOMPARE(files(target.path()), copies);
        QCOMPARE(paths(target.filePath(kDataName)),
                 (QStringList{"Smith/", "Smith/Taxes", "Jones/"}));
        if (!startUp) {
            Connection workgroup(target.filePath(kWorkgroupName), true);
            QCOMPARE(workgroup.query(QStringLiteral("SELECT name FROM accounts")).rows.size(), 1);
        }
        for (const QString& copy : copies) {
            const QString path = target.filePath(copy);
            struct stat made {};
            QVERIFY(::stat(QFile::encodeName(path).constData(), &made) == 0);
            QCOMPARE(made.st_uid, uid_t(user));
            QCOMPARE(int(made.st_mode & 07777), mode);
            for (const uid_t as : {4321u, 1234u, 5555u}) {
                QVERIFY2(opensAsUser(path, O_RDONLY, as, as) == readers.contains(as),
                         qPrintable(QStringLiteral("%1 as %2").arg(copy).arg(as)));
                QVERIFY2(!opensAsUser(path, O_WRONLY, as, as),
                         qPrintable(QStringLiteral("%1 as %2").arg(copy).arg(as)));
            }
        }
    }

    // The start-up's copy of the data file before an update replaces an earlier copy of its
    // name only once the new copy is on the disk.
    void unflushedStartUpCopyKeepsTheEarlierCopy() {
        if (!canTrace())
            QSKIP("strace is missing or may not trace a child process here.");
        ProgramFolder folder;
        folder.addTree({QStringLiteral("Smith")});
        const QString copy = folder.path() + QLatin1Char('/') + kDataName;
        writeFile(copy, kEarlierData);
        const QString said =
            runTraced(QStringLiteral("fsync"), QStringLiteral("error=EIO"), QString(),
                      {QStringLiteral("--copy"), folder.dataFile(), copy});
        QCOMPARE(said, QStringLiteral("failed"));
        QCOMPARE(fileContents(copy), kEarlierData);
        QCOMPARE(files(folder.path()).filter(QRegularExpression(QStringLiteral("^~"))),
                 QStringList());
    }

    // A backup killed after it set an earlier pair aside left that pair under passing names:
    // the next backup into that folder lets it go when the killed backup's new pair was
    // complete, and otherwise gives it its names again.
    void earlierPairsSetAsideAreSettled() {
        ProgramFolder folder;
        folder.addTree({QStringLiteral("Smith")});
        QTemporaryDir target;
        const QString complete = QStringLiteral("zivazuzazo--Ver 3.1.3--01-02-2026--03-04-05");
        const QString cut = QStringLiteral("zivazuzazo--Ver 3.1--11-30-2025--23-59-59");
        const QMap<QString, QByteArray> left{
            {complete + QStringLiteral(".mdb"), "new data"},
            {complete + QStringLiteral(".mdw"), "new workgroup"},
            {QStringLiteral("~") + complete + QStringLiteral(".mdb.old"), "earlier data"},
            {QStringLiteral("~") + complete + QStringLiteral(".mdw.old"), "earlier workgroup"},
            {cut + QStringLiteral(".mdw"), "new workgroup"},
            {QStringLiteral("~") + cut + QStringLiteral(".mdb.old"), "earlier data"},
            {QStringLiteral("~") + cut + QStringLiteral(".mdw.old"), "earlier workgroup"}};
        for (auto it = left.cbegin(); it != left.cend(); ++it)
            writeFile(target.filePath(it.key()), it.value());
        FakeDesktop desktop;
        desktop.folderChoice = target.path();
        lastAccessAt(desktop, folder, QDateTime(QDate(2026, 12, 15), QTime(13, 45, 7), Qt::UTC));
        ScriptedMessages boxes;
        BackupDatabaseFiles(QStringLiteral("zivazuzazo"), QStringLiteral("zivazuzazo"), nullptr);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(files(target.path()),
                 (QStringList{cut + QStringLiteral(".mdb"), cut + QStringLiteral(".mdw"),
                              complete + QStringLiteral(".mdb"), complete + QStringLiteral(".mdw"),
                              kDataName, kWorkgroupName}));
        QCOMPARE(fileContents(target.filePath(complete + QStringLiteral(".mdb"))), "new data");
        QCOMPARE(fileContents(target.filePath(complete + QStringLiteral(".mdw"))), "new workgroup");
        QCOMPARE(fileContents(target.filePath(cut + QStringLiteral(".mdb"))), "earlier data");
        QCOMPARE(fileContents(target.filePath(cut + QStringLiteral(".mdw"))), "earlier workgroup");
    }

    void fullTargetLeavesNothingBehind_data() {
        QTest::addColumn<int>("rows");
        for (const int rows : {150, 300, 600, 1500})
            QTest::addRow("%d rows", rows) << rows;
    }

    void fullTargetLeavesNothingBehind() {
        QFETCH(int, rows);
        SmallDisk disk("64k");
        if (!disk.mounted())
            QSKIP("Mounting a small file system needs administrator rights.");
        ProgramFolder folder;
        for (int i = 0; i < rows; ++i)
            folder.addRow(QStringLiteral("Owner %1/A cabinet with a rather long name").arg(i));
        FakeDesktop desktop;
        desktop.folderChoice = disk.path();
        ScriptedMessages boxes;
        BackupDatabaseFiles(QStringLiteral("zivazuzazo"), QStringLiteral("zivazuzazo"), nullptr);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt, kNotAble);
        QCOMPARE(files(disk.path()), QStringList());
    }
};

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
