/*
 * Checks UpdateDatabaseNames, which rewrites the name columns of the records table into the
 * current encoding, against a fresh ProgramFolder seeded with rows as older releases stored them.
 * Each test seeds rows (raw through addRaw, or through the folder's own helpers), creates a
 * ScriptedMessages to collect the message boxes, runs the update with a status string, and then
 * reads the stored values back with stored. The tests cover success with no boxes and an empty
 * status, the width limits of the columns, the empty table, the missing data file, and a refused
 * row that must roll back every earlier change.
 */
#include "maintenance/update_names.h"
#include "platform/engine/connection.h"
#include "support/program_folder.h"
#include "support/scripted_messages.h"

#include <QFile>
#include <QTest>

namespace {

// Title every message box from the update is expected to carry.
const QString kTitle = QStringLiteral("Tessaleaf 3 - QZ - Updating");

// Reads one column of the row whose Counter is given; the column name is put into the SQL text,
// while the counter is bound as a parameter.
QVariant stored(ProgramFolder& folder, const QString& column, int counter) {
    return folder.value(QStringLiteral("SELECT %1 FROM records WHERE Counter = ?").arg(column),
                        {counter});
}

// Inserts one raw row as an older release would have stored it.
int addRaw(ProgramFolder& folder, const QVariantMap& columns) {
    // Names and values are built from the same key list, so the Nth placeholder always gets the
    // Nth column's value.
    QStringList names = columns.keys();
    QVariantList values;
    for (const QString& name : names)
        values.append(columns.value(name));
    // Values too long for today's columns came from older files: the width rule is lifted here.
    Connection db(folder.dataFile(), false);
    // Lifting the check constraints on this connection only lets the insert below store over-width
    // values that the update must then cut or replace.
    db.execute(QStringLiteral("PRAGMA ignore_check_constraints = 1"));
    db.execute(QStringLiteral("INSERT INTO records (%1) VALUES (%2)")
                   .arg(names.join(','), QStringList(names.size(), QStringLiteral("?")).join(',')),
               values);
    // The new row's counter is taken as the largest Counter, which holds because nothing else
    // writes to the folder during the test.
    return folder.value(QStringLiteral("SELECT max(Counter) FROM records")).toInt();
}

} // namespace

class TestUpdateNames : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a column, the value an older release stored, and the value expected after the
    // update.
    void rewritesIntoTheCurrentEncoding_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("older apostrophe") << "Folder_Owner"
                                          << "O& Chr(39) &Brien"
                                          << "Och39Brien";
        QTest::newRow("older 78 upper case") << "File_Cabinet"
                                             << "O& CHR(78) &B"
                                             << "Och39B";
        QTest::newRow("CH78") << "Document"
                              << "xCH78y"
                              << "xch39y";
        QTest::newRow("already current") << "File_Folder"
                                         << "Och39Brien"
                                         << "Och39Brien";
        // Each bare special character becomes "ch" followed by its character code; for example '
        // becomes ch39 and | becomes ch124.
        QTest::newRow("bare characters") << "Document"
                                         << "a'b[c]#d*e%f|g*"
                                         << "ach39bch91cch93ch35dch42ech37fch124g*";
        QTest::newRow("CH124 upper case") << "File_Folder"
                                          << "aCH124b"
                                          << "ach124b";
        QTest::newRow("plain words stay") << "Comments"
                                          << "Archived Chapter, 3 & 4"
                                          << "Archived Chapter, 3 & 4";
        QTest::newRow("empty stays empty") << "Hanging_Folder"
                                           << ""
                                           << "";
        // The marker "& Chr(39) &" becomes "ch39", so the result is 4 + 36 = 40 characters, which
        // the test expects to be kept whole.
        QTest::newRow("40 encoded fits")
            << "Document"
            << "& Chr(39) &" + QString(36, 'a') << "ch39" + QString(36, 'a');
        // With 37 letters the encoded text would be 41 characters, so the test expects the marker
        // to be dropped and only the 37 letters kept.
        QTest::newRow("41 encoded is stripped")
            << "Document"
            << "& Chr(39) &" + QString(37, 'a') << QString(37, 'a');
        // The same limit applies to Comments at 255: 4 + 251 fits, while 4 + 252 = 256 in the next
        // row does not.
        QTest::newRow("255 comment fits")
            << "Comments"
            << "& Chr(35) &" + QString(251, 'c') << "ch35" + QString(251, 'c');
        QTest::newRow("256 comment is stripped")
            << "Comments"
            << "& Chr(35) &" + QString(252, 'c') << QString(252, 'c');
    }

    void rewritesIntoTheCurrentEncoding() {
        QFETCH(QString, column);
        QFETCH(QString, before);
        QFETCH(QString, after);
        ProgramFolder folder;
        // Folder_Owner is set so that the row is not empty apart from the tested column.
        const int row = addRaw(
            folder, {{QStringLiteral("Folder_Owner"), QStringLiteral("Mona")}, {column, before}});
        // Created before the update runs so that every message box the update shows is collected;
        // a successful update is expected to show none.
        ScriptedMessages boxes;
        QString status;
        QVERIFY(UpdateDatabaseNames(status));
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(stored(folder, column, row).toString(), after);
        QVERIFY(status.isEmpty());
    }

    void nullStaysNullAndOtherColumnsStay() {
        ProgramFolder folder;
        folder.addRow(QStringLiteral("A"));
        // The second row fills all five path names plus a date, an active flag and a mark, so the
        // update can be seen to leave the non-name columns alone.
        folder.addRow(QStringLiteral("A/B/C/D/E"),
                      {{QStringLiteral("Document_Date"), QDate(2004, 3, 4)},
                       {QStringLiteral("Active_Document"), QStringLiteral("YES")},
                       {QStringLiteral("Record_Marked"), true}});
        ScriptedMessages boxes;
        QString status;
        QVERIFY(UpdateDatabaseNames(status));
        // A name column that was never set must stay Null and not become an empty string.
        QVERIFY(stored(folder, QStringLiteral("File_Cabinet"), 1).isNull());
        QVERIFY(stored(folder, QStringLiteral("Comments"), 2).isNull());
        QCOMPARE(stored(folder, QStringLiteral("Document_Date"), 2).toDate(), QDate(2004, 3, 4));
        QCOMPARE(stored(folder, QStringLiteral("Record_Marked"), 2).toBool(), true);
    }

    void onlySpecialCharactersGetOneReplacementPerValue() {
        ProgramFolder folder;
        // Eleven apostrophes, which the encoding would turn into 44 characters.
        const QString owner = QString(11, '\'');
        addRaw(folder, {{QStringLiteral("Folder_Owner"), owner}});
        addRaw(folder, {{QStringLiteral("Folder_Owner"), owner},
                        {QStringLiteral("File_Cabinet"), QStringLiteral("B")}});
        ScriptedMessages boxes;
        QString status;
        QVERIFY(UpdateDatabaseNames(status));
        const QString first = stored(folder, QStringLiteral("Folder_Owner"), 1).toString();
        // Such a value is expected to become "FieldReplaced" and a number from 1 to 10000000, with
        // no leading zero.
        QVERIFY2(QRegularExpression(QStringLiteral("^FieldReplaced ([1-9][0-9]{0,6}|10000000)$"))
                     .match(first)
                     .hasMatch(),
                 qPrintable(first));
        // A second row holding the same value must get the very same replacement text, not a new
        // number.
        QCOMPARE(stored(folder, QStringLiteral("Folder_Owner"), 2).toString(), first);
    }

    void emptyTable() {
        ProgramFolder folder;
        ScriptedMessages boxes;
        QString status;
        // With no rows the update reports failure, sets status to "No Data" and shows one
        // information box.
        QVERIFY(!UpdateDatabaseNames(status));
        QCOMPARE(status, QStringLiteral("No Data"));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt, QStringLiteral("The data file is empty."));
        QCOMPARE(boxes.at(0).title, kTitle);
        QCOMPARE(boxes.at(0).icon(), int(vbInformation));
    }

    void missingDataFile() {
        ProgramFolder folder;
        // Removing the data file makes the update fail before it opens anything; the last check
        // below requires that it does not create a new empty file.
        QFile::remove(folder.dataFile());
        ScriptedMessages boxes;
        QString status;
        QVERIFY(!UpdateDatabaseNames(status));
        QVERIFY(status.isEmpty());
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt,
                 QStringLiteral("Unable to update the information due to the following:\r\n"
                                "The data file, quirewell.mdb, was not found."));
        QVERIFY(!QFile::exists(folder.dataFile()));
    }

    void failureInTheMiddleRollsEverythingBack() {
        ProgramFolder folder;
        folder.addRow(QStringLiteral("O& Chr(39) &Brien"));
        folder.addRow(QStringLiteral("Refused"));
        folder.addRow(QStringLiteral("Zed& Chr(39) &"));
        // The trigger aborts any update of the middle row, so the failure comes after the first
        // row has already been rewritten.
        folder.sql(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE UPDATE ON records WHEN old.Folder_Owner = 'Refused' "
            "BEGIN SELECT RAISE(ABORT, 'refused by trigger'); END"));
        // Snapshot taken before the update so that a full rollback can be checked by comparing the
        // rows as a whole.
        const QStringList before = folder.rows();
        ScriptedMessages boxes;
        QString status;
        QVERIFY(!UpdateDatabaseNames(status));
        QCOMPARE(folder.rows(), before);
        QCOMPARE(boxes.count(), 1);
        // The error text from the trigger is expected inside the message, after the fixed lead-in
        // and a CR LF pair.
        QCOMPARE(boxes.at(0).prompt,
                 QStringLiteral("Unable to update the information due to the following:\r\n"
                                " 3317 - refused by trigger"));
        QVERIFY(status.isEmpty());
    }

    // A table of many pages: every row is rewritten, or, when the last row is refused, none.
    void everyRowOfALargeTableOrNone_data() {
        // Selects whether a trigger refuses the row with the highest Counter, which the update
        // reaches last.
        QTest::addColumn<bool>("refuseTheLast");
        QTest::newRow("all rewritten") << false;
        QTest::newRow("last row refused") << true;
    }

    void everyRowOfALargeTableOrNone() {
        QFETCH(bool, refuseTheLast);
        ProgramFolder folder;
        // The 3000 rows are inserted in one transaction so that seeding the table stays quick.
        Connection db(folder.dataFile(), false);
        db.begin();
        constexpr int kRows = 3000;
        for (int i = 0; i < kRows; ++i)
            db.execute(QStringLiteral("INSERT INTO records (Folder_Owner, Comments) VALUES (?, ?)"),
                       {QStringLiteral("O& Chr(39) &%1").arg(i), QStringLiteral("ch35 %1").arg(i)});
        db.commit();
        // Counters start at 1 in the fresh table, so Counter 3000 is the row seeded with i = 2999.
        if (refuseTheLast)
            folder.sql(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON records WHEN "
                                      "old.Counter = %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                           .arg(kRows));
        const QStringList before = folder.rows();
        ScriptedMessages boxes;
        QString status;
        // The update must succeed exactly when nothing is refused, and a refusal shows exactly one
        // box.
        QCOMPARE(UpdateDatabaseNames(status), !refuseTheLast);
        QCOMPARE(boxes.count(), refuseTheLast ? 1 : 0);
        const QStringList after = folder.rows();
        QCOMPARE(after.size(), kRows);
        for (int i = 0; i < kRows; ++i)
            QCOMPARE(after.at(i), refuseTheLast ? before.at(i) : QStringLiteral("Och39%1").arg(i));
        // Comments already in the current encoding ("ch35 2999" on Counter 3000) must come through
        // either case unchanged.
        QCOMPARE(stored(folder, QStringLiteral("Comments"), kRows).toString(),
                 QStringLiteral("ch35 %1").arg(kRows - 1));
    }
};

QTEST_MAIN(TestUpdateNames)
#include "tst_update_names.moc"
