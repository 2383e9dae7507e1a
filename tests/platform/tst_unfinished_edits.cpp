// An edit of one user's program that ends without its commit, and the next open of the data
// file by another user who may write it.
#include "support/file_access_as.h"
#include "support/file_contents.h"
#include "support/process_as_user.h"
#include "support/program_folder.h"
#include "support/protected_files.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <acl/libacl.h>
#include <optional>
#include <sys/acl.h>
#include <sys/stat.h>

namespace {

constexpr uid_t kOwner = 4321;
constexpr uid_t kOther = 1234;
constexpr gid_t kShared = 2468;

// Runs unfinished_edit_child as the user of ids, with a runtime folder of that user's own;
// returns what it wrote, or why it did not end well.
QString runAs(uid_t user, gid_t group, const QList<gid_t>& others, const QStringList& arguments) {
    QTemporaryDir runtime;
    if (::chown(QFile::encodeName(runtime.path()).constData(), user, group) != 0)
        return QStringLiteral("(no runtime folder)");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    QProcess child;
    child.setProcessEnvironment(environment);
    runAsUser(child, user, group, others);
    child.start(QStringLiteral(TESSALEAF_UNFINISHED_EDIT_CHILD), arguments);
    if (!child.waitForFinished(120000))
        return QStringLiteral("(did not end)");
    return QString::fromUtf8(child.readAllStandardOutput());
}

} // namespace

class TestUnfinishedEdits : public QObject {
    Q_OBJECT

private slots:
    // The data file's owner, or any other user who may write it, opens it after another user's
    // program ended during an edit, when the edit had already written pages into the data file:
    // the rows are as they were before that edit, and the file takes a new one. The journal
    // that the cut-off edit left had the data file's access.
    // In a shared folder with the sticky bit, which lets only a file's owner remove it, the
    // other user's journal stays, emptied: it holds no change. Where the system also protects
    // its users' files there, as desktops have it, that journal is still written through.
    void anotherUsersCutOffEditIsRolledBack_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<gid_t>("group");
        QTest::addColumn<QList<gid_t>>("othersGroups");
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<bool>("emptyJournalLeft");
        QTest::addColumn<bool>("protectedFiles");
        QTest::newRow("a named entry for the other user")
            << "user::rw-,user:1234:rw-,group::---,mask::rw-,other::---" << gid_t(kOwner)
            << QList<gid_t>() << 0777 << false << false;
        QTest::newRow("a group that both users are in")
            << "user::rw-,group::rw-,other::---" << kShared << QList<gid_t>{kShared} << 0777
            << false << false;
        QTest::newRow("a named entry, in a sticky shared folder")
            << "user::rw-,user:1234:rw-,group::---,mask::rw-,other::---" << gid_t(kOwner)
            << QList<gid_t>() << 01777 << true << false;
        QTest::newRow("a named entry, in a sticky shared folder that protects its users' files")
            << "user::rw-,user:1234:rw-,group::---,mask::rw-,other::---" << gid_t(kOwner)
            << QList<gid_t>() << 01777 << true << true;
    }

    void anotherUsersCutOffEditIsRolledBack() {
        QFETCH(QString, list);
        QFETCH(gid_t, group);
        QFETCH(QList<gid_t>, othersGroups);
        QFETCH(int, folderMode);
        QFETCH(bool, emptyJournalLeft);
        QFETCH(bool, protectedFiles);
        if (!FileAccessAs::possible())
            QSKIP("Files of other users need administrator rights.");
        std::optional<ProtectedFiles> protection;
        if (protectedFiles && !protection.emplace().set())
            QSKIP("The system's protection of files in shared folders cannot be set here.");
        ProgramFolder folder;
        folder.addTree({QStringLiteral("Smith/Taxes"), QStringLiteral("Jones")});
        const QByteArray data = QFile::encodeName(folder.dataFile());
        QVERIFY(::chown(data.constData(), kOwner, group) == 0);
        const acl_t given = acl_from_text(list.toLatin1().constData());
        QVERIFY(given);
        const int set = acl_set_file(data.constData(), ACL_TYPE_ACCESS, given);
        acl_free(given);
        if (set != 0)
            QSKIP("The file system keeps no access lists.");
        QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), mode_t(folderMode)) == 0);
        const QByteArray before = fileContents(folder.dataFile());

        QCOMPARE(
            runAs(kOther, kOther, othersGroups, {QStringLiteral("--cut-off"), folder.dataFile()}),
            QStringLiteral("cut off"));
        struct stat journal {};
        QVERIFY(::stat(data + "-journal", &journal) == 0);
        QCOMPARE(journal.st_uid, kOther);
        QVERIFY(journal.st_size > 0);
        // Pages of the edit are in the data file: only the journal can undo them.
        QVERIFY(fileContents(folder.dataFile()) != before);

        QCOMPARE(
            runAs(kOwner, kOwner, {group}, {QStringLiteral("--read-and-write"), folder.dataFile()}),
            QStringLiteral("Smith/\nSmith/Taxes\nJones/\nwritten"));
        QCOMPARE(folder.rows(),
                 (QStringList{QStringLiteral("Smith"), QStringLiteral("Smith/Taxes"),
                              QStringLiteral("Jones"), QStringLiteral("Written after")}));
        const QFileInfo left(folder.dataFile() + QStringLiteral("-journal"));
        QCOMPARE(left.exists(), emptyJournalLeft);
        QCOMPARE(left.size(), 0);
    }
};

QTEST_MAIN(TestUnfinishedEdits)
#include "tst_unfinished_edits.moc"
