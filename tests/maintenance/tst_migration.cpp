/*
 * Exercises MigrateVersion2Data and CreateWorkgroupUser against a temporary program folder and a
 * generated version 2 source database. Each source entry is a slash-separated path whose first
 * part names an owner. Migration makes one catalogue row per level, parents before children, and
 * gives each owner a workgroup account in group Users. Failures are reported through message boxes
 * and the ok and tryAgain outputs. The helpers open the workgroup file directly to read accounts,
 * memberships and stored hashes, and changeWorkgroup alters that file beforehand so that account
 * creation fails in a chosen way.
 */
#include "maintenance/migration.h"
#include "platform/app/app.h"
#include "platform/engine/connection.h"
#include "platform/engine/dbengine.h"
#include "platform/engine/errors.h"
#include "platform/engine/workgroup.h"
#include "support/program_folder.h"
#include "support/scripted_messages.h"
#include "version2_source.h"

#include <QFile>
#include <QTest>

namespace {

const QString kTitle = QStringLiteral("Migration...");
const QString kAccountTitle = QStringLiteral("Error Adding User System Information");

// Returns every account name in the workgroup file, ordered by the database's ORDER BY name.
QStringList accounts(const ProgramFolder& folder) {
    Connection workgroup(folder.workgroupFile(), true);
    const ResultRows found =
        workgroup.query(QStringLiteral("SELECT name FROM accounts ORDER BY name"));
    QStringList names;
    for (const QVariantList& row : found.rows)
        names.append(row.first().toString());
    return names;
}

// True when the account has a row in members for the group named Users.
bool isMemberOfUsers(const ProgramFolder& folder, const QString& account) {
    Connection workgroup(folder.workgroupFile(), true);
    return !workgroup
                .query(QStringLiteral("SELECT 1 FROM members WHERE account = ? AND grp = 'Users'"),
                       {account})
                .rows.isEmpty();
}

// The column name is spliced in with arg() because a column cannot be bound, while the account is
// bound. The account must exist, since the code takes the first row and its first value without
// checking.
QString storedHash(const ProgramFolder& folder, const QString& account, const QString& column) {
    Connection workgroup(folder.workgroupFile(), true);
    return workgroup
        .query(QStringLiteral("SELECT %1 FROM accounts WHERE name = ?").arg(column), {account})
        .rows.first()
        .first()
        .toString();
}

// Closes workspace 0 of the engine before opening a second connection to change the workgroup
// file, so the statement runs while that workspace no longer holds the file.
void changeWorkgroup(const ProgramFolder& folder, const QString& statement) {
    DBEngine().Workspaces(0).Close();
    Connection workgroup(folder.workgroupFile(), false);
    workgroup.execute(statement);
}

// Builds the fixed opening of the failure prompt that MigrateVersion2Data shows, followed by the
// given reason.
QString unable(const QString& reason) {
    return QStringLiteral("Unable to migration the information due to the following:\r\n") + reason;
}

} // namespace

class TestMigration : public QObject {
    Q_OBJECT

private slots:
    // Two owners with nested paths must each produce every intermediate level, keep their field
    // values, and gain an account in Users, all without any message box.
    void migratesEveryRowLevelByLevel() {
        ProgramFolder folder;
        Version2Source source;
        // The Letter entry carries a timestamp with a time of day and comments holding an
        // apostrophe and brackets, to show how dates and such characters are stored.
        source.add(QStringLiteral("Smith/Taxes/2003/Receipts/Letter"), QStringLiteral("YES"),
                   QDateTime(QDate(2003, 5, 6), QTime(14, 30)), QStringLiteral("O'Brien [paid]"));
        source.add(QStringLiteral("Smith/Taxes/2003/Receipts/Invoice"), QStringLiteral("NO"));
        source.add(QStringLiteral("Jones/Home/Deeds/House/Deed"));
        ScriptedMessages boxes;
        // tryAgain starts true so the check below proves that a successful run clears it.
        bool tryAgain = true;
        bool ok = false;
        MigrateVersion2Data(source.folder(), tryAgain, ok);
        QVERIFY(ok);
        QVERIFY(!tryAgain);
        QCOMPARE(boxes.count(), 0);
        // Rows come out owner by owner in source order, with each path's missing ancestors
        // inserted before the entry itself, and no level repeated for Invoice.
        QCOMPARE(folder.rows(), (QStringList{
                                    "Smith",
                                    "Smith/Taxes",
                                    "Smith/Taxes/2003",
                                    "Smith/Taxes/2003/Receipts",
                                    "Smith/Taxes/2003/Receipts/Letter",
                                    "Smith/Taxes/2003/Receipts/Invoice",
                                    "Jones",
                                    "Jones/Home",
                                    "Jones/Home/Deeds",
                                    "Jones/Home/Deeds/House",
                                    "Jones/Home/Deeds/House/Deed",
                                }));
        // The date keeps only its day, dropping 14:30. The apostrophe and the brackets come back
        // as "ch" followed by their character codes, so the joined value reads as shown.
        QCOMPARE(folder.value(QStringLiteral("SELECT Active_Document || ' ' || Document_Date || ' "
                                             "' || Comments FROM records WHERE Document = ?"),
                              {QStringLiteral("Letter")}),
                 QVariant(QStringLiteral("YES 2003-05-06 Och39Brien ch91paidch93")));
        QCOMPARE(folder.value(QStringLiteral("SELECT Active_Document FROM records WHERE "
                                             "Document = 'Invoice'")),
                 QVariant(QStringLiteral("NO")));

        // The expected list holds both owners plus the configured workgroup user name, sorted
        // case-insensitively.
        const QString admin = App::Config(QStringLiteral("Workgroup/UserName"));
        QStringList expected{QStringLiteral("Jones"), QStringLiteral("Smith"), admin};
        expected.sort(Qt::CaseInsensitive);
        QCOMPARE(accounts(folder), expected);
        QVERIFY(isMemberOfUsers(folder, QStringLiteral("Smith")));
        QVERIFY(isMemberOfUsers(folder, QStringLiteral("Jones")));
        // The identifier and the password are kept only as hashes.
        const QString password = storedHash(folder, QStringLiteral("Smith"), "password_hash");
        const QString pid = storedHash(folder, QStringLiteral("Smith"), "pid_hash");
        // The stored password value must not contain the plain text, yet must still verify against
        // it; the same verification holds for the identifier.
        QVERIFY(!password.contains(QStringLiteral("mulberry")));
        QVERIFY(Workgroup::VerifyPassword(password, QStringLiteral("mulberry")));
        QVERIFY(Workgroup::VerifyPassword(pid, QStringLiteral("quetzals")));
    }

    // Running twice over a source that overlaps an existing tree must add each missing row once
    // and leave the user's own rows as they were.
    void secondRunKeepsEveryDocumentOnceAndTheUserRowsUntouched() {
        ProgramFolder folder;
        // The pre-existing Letter row is given user edits, and its Counter is saved to prove the
        // row is the same one afterwards.
        folder.addTree({QStringLiteral("Smith/Taxes/2003/Receipts/Letter")});
        folder.sql(QStringLiteral("UPDATE records SET Comments = 'mine', Document_Link = "
                                  "'/home/ann/letter.pdf', Document_Link_HadDocumentLink = 1 "
                                  "WHERE Document = 'Letter'"));
        const QVariant userRow =
            folder.value(QStringLiteral("SELECT Counter FROM records WHERE Document = 'Letter'"));
        Version2Source source;
        source.add(QStringLiteral("Smith/Taxes/2003/Receipts/Letter"), QStringLiteral("NO"),
                   QDate(1999, 1, 2), QStringLiteral("from version 2"));
        source.add(QStringLiteral("Smith/Taxes/2003/Receipts/Invoice"));
        source.add(QStringLiteral("Jones/Home"));
        source.add(QStringLiteral("Smith/Car/Papers/Insurance/Policy"));
        ScriptedMessages boxes;
        // tryAgain starts false on both runs, so only ok is checked; the second run must find
        // everything already present.
        for (int run = 1; run <= 2; ++run) {
            bool tryAgain = false;
            bool ok = false;
            MigrateVersion2Data(source.folder(), tryAgain, ok);
            QVERIFY(ok);
        }
        QCOMPARE(boxes.count(), 0);
        QStringList rows = folder.rows();
        QCOMPARE(rows.removeDuplicates(), 0);
        // The 12 rows are the 5 existing rows, plus Invoice, plus Jones and Jones/Home, plus the
        // four new levels under Smith/Car.
        QCOMPARE(rows.size(), 12);
        QVERIFY(rows.contains(QStringLiteral("Smith/Car/Papers/Insurance/Policy")));
        QVERIFY(rows.contains(QStringLiteral("Jones/Home")));
        // The existing Letter row wins over the source row: its Counter, comments and link stay,
        // and Active_Document stays YES although the source says NO.
        QCOMPARE(folder.value(QStringLiteral("SELECT Counter || ' ' || Comments || ' ' || "
                                             "Active_Document || ' ' || Document_Link FROM records "
                                             "WHERE Document = 'Letter'")),
                 QVariant(userRow.toString() + QStringLiteral(" mine YES /home/ann/letter.pdf")));
    }

    // Two rows share the Letter path but differ in date and comments. Migration must leave both,
    // in full, and only append Jones's five rows after them.
    void rowsAlikeInTheirNamesAreTheUsersAndStay() {
        ProgramFolder folder;
        folder.addTree({QStringLiteral("Smith/Taxes/2003/Receipts/Letter")});
        folder.addRow(QStringLiteral("Smith/Taxes/2003/Receipts/Letter"),
                      {{QStringLiteral("Document_Date"), QDate(1999, 1, 2)},
                       {QStringLiteral("Comments"), QStringLiteral("the older one")}});
        const auto table = [&folder] {
            Connection db(folder.dataFile(), true);
            return db.query(QStringLiteral("SELECT * FROM records ORDER BY Counter")).rows;
        };
        const QList<QVariantList> before = table();
        Version2Source source;
        source.add(QStringLiteral("Jones/Home/Deeds/House/Deed"));
        ScriptedMessages boxes;
        bool tryAgain = false;
        bool ok = false;
        MigrateVersion2Data(source.folder(), tryAgain, ok);
        QVERIFY(ok);
        QCOMPARE(boxes.count(), 0);
        const QList<QVariantList> after = table();
        // Ordered by Counter, the existing rows must be an exact, unchanged prefix of the table
        // afterwards.
        QCOMPARE(after.mid(0, before.size()), before);
        QCOMPARE(after.size(), before.size() + 5);
    }

    // When Third arrives, Smith/A/B/C already exists from First, so only Third itself is added.
    // That gives 5 rows for Smith, 5 for Jones and 1 for Third, 11 in all, while Smith keeps a
    // single account.
    void ownerWhoseRowsAreApartKeepsOneAccountAndAllRows() {
        ProgramFolder folder;
        Version2Source source;
        source.add(QStringLiteral("Smith/A/B/C/First"));
        source.add(QStringLiteral("Jones/A/B/C/Second"));
        source.add(QStringLiteral("Smith/A/B/C/Third"));
        ScriptedMessages boxes;
        bool tryAgain = false;
        bool ok = false;
        MigrateVersion2Data(source.folder(), tryAgain, ok);
        QVERIFY(ok);
        QCOMPARE(boxes.count(), 0);
        QVERIFY(folder.rows().contains(QStringLiteral("Smith/A/B/C/Third")));
        QCOMPARE(folder.rows().size(), 11);
        QCOMPARE(accounts(folder).count(QStringLiteral("Smith")), 1);
    }

    void nullValuesAreNeverTakenFromAnEarlierRow() {
        ProgramFolder folder;
        Version2Source source;
        source.add(QStringLiteral("Smith/A/B/C/First"), QStringLiteral("YES"), QDate(2001, 2, 3),
                   QStringLiteral("first comments"));
        // All three fields of Second are given as explicit nulls.
        source.add(QStringLiteral("Smith/A/B/C/Second"), QVariant(), QVariant(), QVariant());
        source.add(QStringLiteral("Smith/Short"));
        // An entry with an empty owner produces no rows at all, while the two-level Smith/Short
        // adds only its own row under the existing Smith.
        source.add(QStringLiteral("/Orphan/B/C/D"));
        ScriptedMessages boxes;
        bool tryAgain = false;
        bool ok = false;
        MigrateVersion2Data(source.folder(), tryAgain, ok);
        QVERIFY(ok);
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(folder.rows(),
                 (QStringList{"Smith", "Smith/A", "Smith/A/B", "Smith/A/B/C", "Smith/A/B/C/First",
                              "Smith/A/B/C/Second", "Smith/Short"}));
        // quote() exposes the stored values: Second has empty text for Active_Document and
        // Comments and NULL for the date. Nothing is carried over from First's YES, date or
        // comments.
        QCOMPARE(
            folder.value(QStringLiteral("SELECT quote(Active_Document) || quote(Document_Date) "
                                        "|| quote(Comments) FROM records WHERE Document = "
                                        "'Second'")),
            QVariant(QStringLiteral("''NULL''")));
    }

    // An old program padded its fields of a fixed width with zero characters: they come in as
    // blanks do when a name is typed, trimmed away, and a name of nothing but padding is none.
    void zeroPaddingIsTrimmed() {
        ProgramFolder folder;
        Version2Source source;
        const QChar zero(0);
        // Zero characters surround the path parts and trail the Active_Document and Comments
        // values.
        source.add(QStringLiteral("Smith%1%1/%1Taxes/2003%1/Receipts/Letter%1%1").arg(zero),
                   QStringLiteral("NO") + zero, QDate(2003, 5, 6),
                   QStringLiteral("Paid in full") + QString(3, zero));
        // The second level is nothing but zeros, so it counts as no name. The entry stops at
        // Jones, and no row is made for Deeds.
        source.add(QStringLiteral("Jones/") + QString(4, zero) + QStringLiteral("/Deeds"));
        ScriptedMessages boxes;
        bool tryAgain = false;
        bool ok = false;
        MigrateVersion2Data(source.folder(), tryAgain, ok);
        QVERIFY(ok);
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(folder.rows(), (QStringList{"Smith", "Smith/Taxes", "Smith/Taxes/2003",
                                             "Smith/Taxes/2003/Receipts",
                                             "Smith/Taxes/2003/Receipts/Letter", "Jones"}));
        // hex() shows the exact stored bytes, so any zero left behind would appear as 00. Only the
        // leaf row has a Document, which is why the filter picks out Letter.
        QCOMPARE(folder.value(QStringLiteral("SELECT hex(Document) || ' ' || hex(Active_Document) "
                                             "|| ' ' || hex(Comments) FROM records WHERE "
                                             "Document IS NOT NULL")),
                 QVariant(QStringLiteral("4C6574746572 4E4F 5061696420696E2066756C6C")));
    }

    // The 41-character second level does not fit its column. The engine's field-too-small error
    // appears once, under the application title, and no row below Smith from the Lost entry
    // remains. The Kept entry still migrates in full.
    void overLongNameStopsOnlyItsOwnRow() {
        ProgramFolder folder;
        Version2Source source;
        source.add(QStringLiteral("Smith/") + QString(41, QLatin1Char('x')) +
                   QStringLiteral("/B/C/Lost"));
        source.add(QStringLiteral("Smith/A/B/C/Kept"));
        ScriptedMessages boxes;
        bool tryAgain = false;
        bool ok = false;
        MigrateVersion2Data(source.folder(), tryAgain, ok);
        QVERIFY(ok);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).title, App::Title());
        QCOMPARE(boxes.at(0).icon(), int(vbCritical));
        QCOMPARE(boxes.at(0).prompt,
                 QStringLiteral("The program encountered the following error:\n\r") +
                     EngineErrors::description(errFieldTooSmall) +
                     QStringLiteral("\n\rThe transaction is canceled."));
        QCOMPARE(folder.rows(),
                 (QStringList{"Smith", "Smith/A", "Smith/A/B", "Smith/A/B/C", "Smith/A/B/C/Kept"}));
    }

    // The trigger refuses only inserts whose File_Cabinet is NULL, which here means just the
    // owner-level Smith row. Its error text reaches the box, while the lower levels and the
    // account still go in.
    void failedOwnerRowDoesNotStopTheRestOfItsRow() {
        ProgramFolder folder;
        folder.sql(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON records WHEN "
                                  "NEW.File_Cabinet IS NULL BEGIN SELECT RAISE(ABORT, 'owner "
                                  "refused'); END"));
        Version2Source source;
        source.add(QStringLiteral("Smith/A/B/C/D"));
        ScriptedMessages boxes;
        bool tryAgain = false;
        bool ok = false;
        MigrateVersion2Data(source.folder(), tryAgain, ok);
        QVERIFY(ok);
        QCOMPARE(boxes.count(), 1);
        QVERIFY(boxes.at(0).prompt.contains(QStringLiteral("owner refused")));
        QCOMPARE(folder.rows(),
                 (QStringList{"Smith/A", "Smith/A/B", "Smith/A/B/C", "Smith/A/B/C/D"}));
        QVERIFY(accounts(folder).contains(QStringLiteral("Smith")));
    }

    // Without a Users group the account cannot be created. One box under the account-error title
    // reports this, and all five catalogue rows are still written.
    void failedAccountDoesNotStopTheCatalogueRows() {
        ProgramFolder folder;
        changeWorkgroup(folder, QStringLiteral("DELETE FROM groups WHERE name = 'Users'"));
        Version2Source source;
        source.add(QStringLiteral("Smith/A/B/C/D"));
        ScriptedMessages boxes;
        bool tryAgain = false;
        bool ok = false;
        MigrateVersion2Data(source.folder(), tryAgain, ok);
        QVERIFY(ok);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).title, kAccountTitle);
        QCOMPARE(folder.rows().size(), 5);
        QVERIFY(!accounts(folder).contains(QStringLiteral("Smith")));
    }

    // An existing account counts as created and is kept. A refused insert and a missing Users
    // group each report through one box and leave no Smith account.
    void createWorkgroupUser_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("created");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("kept");
        QTest::newRow("new account") << QString() << true << QString() << true;
        QTest::newRow("existing account counts as created")
            << QStringLiteral("INSERT INTO accounts VALUES ('Smith', 'x', 'y')") << true
            << QString() << true;
        QTest::newRow("account refused")
            << QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON accounts BEGIN SELECT "
                              "RAISE(ABORT, 'accounts refused'); END")
            << false << QStringLiteral("Error: 3317-accounts refused") << false;
        QTest::newRow("no group Users")
            << QStringLiteral("DELETE FROM groups WHERE name = 'Users'") << false
            << EngineErrors::description(errItemNotFound) << false;
    }

    void createWorkgroupUser() {
        QFETCH(QString, change);
        QFETCH(bool, created);
        QFETCH(QString, message);
        QFETCH(bool, kept);
        ProgramFolder folder;
        if (!change.isEmpty())
            changeWorkgroup(folder, change);
        ScriptedMessages boxes;
        // result starts opposite the expected value, so the test fails unless CreateWorkgroupUser
        // writes it in every case.
        bool result = !created;
        CreateWorkgroupUser(QStringLiteral("Smith"), QStringLiteral("mulberry"), result);
        QCOMPARE(result, created);
        QCOMPARE(boxes.count(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(boxes.at(0).prompt, message);
            QCOMPARE(boxes.at(0).title, kAccountTitle);
            QCOMPARE(boxes.at(0).buttons, int(vbOKOnly + vbCritical));
        }
        QCOMPARE(accounts(folder).contains(QStringLiteral("Smith")), kept);
    }

    // The answer to the try-again question is passed straight back through tryAgain.
    void emptySourceAsksToTryAgain_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("tryAgain");
        QTest::newRow("yes") << int(vbYes) << true;
        QTest::newRow("no") << int(vbNo) << false;
    }

    void emptySourceAsksToTryAgain() {
        QFETCH(int, answer);
        QFETCH(bool, tryAgain);
        ProgramFolder folder;
        Version2Source source;
        ScriptedMessages boxes;
        boxes.answer(answer);
        // again starts opposite the expected value and ok starts true, so both outputs must be
        // written. A No also brings a second box saying the migration is complete.
        bool again = !tryAgain;
        bool ok = true;
        MigrateVersion2Data(source.folder(), again, ok);
        QVERIFY(!ok);
        QCOMPARE(again, tryAgain);
        QCOMPARE(boxes.at(0).prompt,
                 QStringLiteral("The data file, folders.mdb, has no information in it.\r\nDo you "
                                "want to try again?"));
        QCOMPARE(boxes.at(0).buttons, int(vbYesNo + vbQuestion));
        QCOMPARE(boxes.at(0).title, kTitle);
        QCOMPARE(boxes.count(), tryAgain ? 1 : 2);
        if (!tryAgain) {
            QCOMPARE(boxes.at(1).prompt, QStringLiteral("Migration complete."));
            QCOMPARE(boxes.at(1).buttons, int(vbOKOnly + vbInformation));
            QCOMPARE(boxes.at(1).title, kTitle);
        }
        QCOMPARE(folder.rows(), QStringList());
    }

    // A missing folders.mdb gives one information box built with unable(), and ok is set false.
    void missingSource() {
        ProgramFolder folder;
        Version2Source source;
        QFile::remove(source.file());
        ScriptedMessages boxes;
        bool tryAgain = false;
        bool ok = true;
        MigrateVersion2Data(source.folder(), tryAgain, ok);
        QVERIFY(!ok);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt,
                 unable(QStringLiteral("The data file, folders.mdb, was not found. Please locate "
                                       "the file and try again using the Tool menu.")));
        QCOMPARE(boxes.at(0).buttons, int(vbOKOnly + vbInformation));
        QCOMPARE(boxes.at(0).title, kTitle);
    }

    // The source is renamed to an upper-case FOLDERS.MDB and must still be opened and migrated.
    void sourceFoundWhateverItsLetterCase() {
        ProgramFolder folder;
        Version2Source source;
        source.add(QStringLiteral("Smith"));
        QVERIFY(QFile::rename(source.file(), source.folder() + QStringLiteral("/FOLDERS.MDB")));
        ScriptedMessages boxes;
        bool tryAgain = false;
        bool ok = false;
        MigrateVersion2Data(source.folder(), tryAgain, ok);
        QVERIFY(ok);
        QCOMPARE(folder.rows(), QStringList{QStringLiteral("Smith")});
    }

    // Four kinds of broken source, each paired with the engine error number expected in the
    // prompt: bytes that are no database, an empty file, a missing records table, and a missing
    // Comments column.
    void sourceThatIsNoVersion2File_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("number");
        QTest::newRow("not a database")
            << QByteArray(8192, 'Z') << QString() << int(errUnrecognizedFormat);
        QTest::newRow("empty file") << QByteArray("") << QString() << int(errUnrecognizedFormat);
        QTest::newRow("no table Records")
            << QByteArray() << QStringLiteral("DROP TABLE records") << int(errTableNotFound);
        QTest::newRow("no column Comments")
            << QByteArray() << QStringLiteral("ALTER TABLE records DROP COLUMN Comments")
            << int(errItemNotFound);
    }

    void sourceThatIsNoVersion2File() {
        QFETCH(QByteArray, contents);
        QFETCH(QString, statement);
        QFETCH(int, number);
        ProgramFolder folder;
        Version2Source source;
        source.add(QStringLiteral("Smith/A/B/C/D"));
        // A statement edits the source through a writable connection; otherwise the file's bytes
        // are replaced with the row's contents.
        if (!statement.isEmpty()) {
            Connection db(source.file(), false);
            db.execute(statement);
        } else {
            QFile file(source.file());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(contents);
        }
        // The file's bytes are captured before the run, so the check at the end proves migration
        // writes nothing to the source.
        const QByteArray before = [&] {
            QFile file(source.file());
            file.open(QIODevice::ReadOnly);
            return file.readAll();
        }();
        ScriptedMessages boxes;
        bool tryAgain = false;
        bool ok = true;
        MigrateVersion2Data(source.folder(), tryAgain, ok);
        QVERIFY(!ok);
        QCOMPARE(boxes.count(), 1);
        // The prompt opens with the unable() prefix, a space, the error number and " - ". QVERIFY2
        // prints the whole prompt if this check fails.
        QVERIFY2(boxes.at(0).prompt.startsWith(
                     unable(QLatin1Char(' ') + QString::number(number) + QStringLiteral(" - "))),
                 qPrintable(boxes.at(0).prompt));
        QVERIFY(boxes.at(0).prompt.endsWith(
            QStringLiteral("\r\n Please fix the problem and try again using the Tool menu.")));
        QCOMPARE(boxes.at(0).buttons, int(vbOKOnly + vbInformation));
        QCOMPARE(boxes.at(0).title, App::Title());
        // A rejected source leaves the catalogue empty, and the prompt names the application title
        // rather than the migration title.
        QCOMPARE(folder.rows(), QStringList());
        // The source is only read.
        QFile file(source.file());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }
};

QTEST_MAIN(TestMigration)
#include "tst_migration.moc"
