/*
 * Tests the statements that rename, move, update, delete and insert rows of the records table,
 * each run against a new ProgramFolder that mostly holds the sample tree. Most tests take
 * folder.rows() before the call, run the statement, and compare the table with rows derived from
 * that snapshot by the catalogue helpers. They also count how many rows differ, so a statement
 * that reaches too far or not far enough fails. Each statement reports through its ok argument,
 * and a failure must show exactly one message box, captured by ScriptedMessages, and leave the
 * table as it was.
 */
#include "platform/app/app.h"
#include "record_store/encoding.h"
#include "record_store/node_statements.h"
#include "sample_catalogue.h"
#include "support/program_folder.h"
#include "support/scripted_messages.h"

#include <QFile>
#include <QLocale>
#include <QTest>

namespace {

// The stored values of one row of the table, by column.
QVariant column(const ProgramFolder& folder, const QString& name, const QString& path) {
    // Matches each name of the slash path against the column of its level, so "A/B" gives the
    // terms for levels 0 and 1 joined by AND, with the names bound as values. The names must
    // already be in stored form, and the column name goes into the SQL text as given.
    const QStringList names = path.split(QLatin1Char('/'));
    QStringList terms;
    QVariantList values;
    for (int i = 0; i < names.size(); ++i) {
        terms.append(EntryLevels().at(i) + QStringLiteral(" = ?"));
        values.append(names.at(i));
    }
    return folder.value(QStringLiteral("SELECT %1 FROM records WHERE %2")
                            .arg(name, terms.join(QStringLiteral(" AND "))),
                        values);
}

} // namespace

class TestNodeStatements : public QObject {
    Q_OBJECT

private slots:
    // changed is the number of rows that differ after the rename. It shrinks level by level
    // because a rename reaches only the renamed entry and the rows below it. The letter-case row
    // shows that names are matched regardless of case. The last row uses a name made of quotes,
    // brackets, hash, asterisks, percent and the separator.
    void renameActsOnTheSubtreeOnly_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<int>("changed");
        QTest::newRow("folder owner") << "Mona"
                                      << "Nina" << 15;
        QTest::newRow("file cabinet") << "Mona/Desk"
                                      << "Bureau" << 10;
        QTest::newRow("hanging folder") << "Mona/Desk/Bills"
                                        << "Invoices" << 6;
        QTest::newRow("file folder") << "Mona/Desk/Bills/Water"
                                     << "Gas" << 3;
        QTest::newRow("names in other letter case") << "mona/DESK/bills"
                                                    << "Invoices" << 6;
        QTest::newRow("every special character") << "Mona/Desk"
                                                 << "a'b[c]d#e*f%g|h*" << 10;
    }

    void renameActsOnTheSubtreeOnly() {
        QFETCH(QString, entry);
        QFETCH(QString, newName);
        QFETCH(int, changed);
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        const QStringList before = folder.rows();
        bool ok = false;
        RenameNodeRecord(Entry(entry), newName, ok);
        QVERIFY(ok);
        // The expected rows carry the new name in encoded form because the table stores names
        // encoded.
        const QStringList expected = Renamed(before, entry, EncodeSpecialChars(newName));
        QCOMPARE(folder.rows(), expected);
        // Counting differences against the expected list is enough, because the table has just
        // compared equal to it.
        int differing = 0;
        for (int i = 0; i < before.size(); ++i)
            differing += before.at(i) != expected.at(i);
        QCOMPARE(differing, changed);
    }

    // target is the new parent path, and changed counts the moved entry together with every row
    // below it.
    void moveActsOnTheSubtreeOnly_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("changed");
        QTest::newRow("file cabinet") << "Mona/Desk"
                                      << "Pia" << 10;
        QTest::newRow("hanging folder") << "Mona/Desk/Bills"
                                        << "Otto/Attic" << 6;
        QTest::newRow("file folder") << "Mona/Desk/Bills/Water"
                                     << "Mona/Desk/Taxes" << 3;
        QTest::newRow("document") << "Mona/Desk/Bills/Water/Jan"
                                  << "Mona/Desk/Bills/Power" << 1;
    }

    void moveActsOnTheSubtreeOnly() {
        QFETCH(QString, entry);
        QFETCH(QString, target);
        QFETCH(int, changed);
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        const QStringList before = folder.rows();
        const NodeRecord record = Entry(entry);
        // A move is an update whose new values copy the record and overwrite its leading names
        // with the target path. The entry's own name is kept, so moving Mona/Desk/Bills under
        // Otto/Attic yields Otto/Attic/Bills.
        NodeRecord newValues = record;
        const QStringList parent = target.split(QLatin1Char('/'));
        QString* fields[] = {&newValues.Folder_Owner, &newValues.File_Cabinet,
                             &newValues.Hanging_Folder, &newValues.File_Folder};
        for (int i = 0; i < parent.size(); ++i)
            *fields[i] = parent.at(i);
        bool ok = false;
        UpdateNodeRecord(record, newValues, ok);
        QVERIFY(ok);
        const QStringList expected = Moved(before, entry, target);
        QCOMPARE(folder.rows(), expected);
        int differing = 0;
        for (int i = 0; i < before.size(); ++i)
            differing += before.at(i) != expected.at(i);
        QCOMPARE(differing, changed);
    }

    // removed is the size of the subtree, counting the entry itself.
    void deleteActsOnTheSubtreeOnly_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("removed");
        QTest::newRow("folder owner") << "Mona" << 15;
        QTest::newRow("file cabinet") << "Mona/Desk" << 10;
        QTest::newRow("hanging folder") << "Mona/Desk/Bills" << 6;
        QTest::newRow("file folder") << "Mona/Desk/Bills/Water" << 3;
        QTest::newRow("document") << "Mona/Desk/Bills/Water/Jan" << 1;
    }

    void deleteActsOnTheSubtreeOnly() {
        QFETCH(QString, entry);
        QFETCH(int, removed);
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        const QStringList before = folder.rows();
        bool ok = false;
        DeleteNodeRecord(Entry(entry), ok);
        QVERIFY(ok);
        QCOMPARE(folder.rows(), Without(before, entry));
        // The size check adds to the comparison with Without, so a helper that dropped too few
        // rows would also show up here.
        QCOMPARE(before.size() - folder.rows().size(), removed);
    }

    // One update moves the document to the Power folder and replaces its name, date, active flag
    // and comments. Names and comments are stored encoded, so the row is found by its encoded path
    // and the comments are compared in encoded form.
    void documentUpdateRewritesAllItsColumns() {
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        NodeRecord changed = Entry(QStringLiteral("Mona/Desk/Bills/Water/Jan"));
        changed.File_Folder = QStringLiteral("Power");
        changed.Document = QStringLiteral("Jan #1 'paid'");
        changed.Document_Date = QDate(2005, 12, 31);
        changed.Active_Document = QStringLiteral("NO");
        changed.Comments = QStringLiteral("50% [late] | *sigh*");
        bool ok = false;
        UpdateNodeRecord(Entry(QStringLiteral("Mona/Desk/Bills/Water/Jan")), changed, ok);
        QVERIFY(ok);
        const QString path = QStringLiteral("Mona/Desk/Bills/Power/Jan ch351 ch39paidch39");
        QCOMPARE(column(folder, QStringLiteral("Document_Date"), path),
                 QVariant(QDate(2005, 12, 31)));
        QCOMPARE(column(folder, QStringLiteral("Active_Document"), path), QVariant("NO"));
        QCOMPARE(column(folder, QStringLiteral("Comments"), path),
                 QVariant("50ch37 ch91latech93 ch124 ch42sigh*"));
        // Documents named Jan in other folders keep their rows; only the rewritten one stops
        // matching Document = 'Jan'.
        QCOMPARE(RowsWhere(folder, QStringLiteral("Document = 'Jan'")),
                 (QStringList{"Mona/Shelf/Bills/Water/Jan", "Otto/Desk/Bills/Water/Jan"}));
    }

    // An invalid QDate is stored as SQL NULL, and the query shows that the rewritten row is the
    // only document left without a date.
    void documentUpdateWithoutADateStoresNull() {
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        NodeRecord changed = Entry(QStringLiteral("Mona/Desk/Bills/Water/Jan"));
        changed.Document_Date = QDate();
        bool ok = false;
        UpdateNodeRecord(Entry(QStringLiteral("Mona/Desk/Bills/Water/Jan")), changed, ok);
        QVERIFY(ok);
        QCOMPARE(
            RowsWhere(folder, QStringLiteral("Document IS NOT NULL AND Document_Date IS NULL")),
            QStringList{"Mona/Desk/Bills/Water/Jan"});
    }

    void sameDocumentTwiceIsRewrittenAndDeletedTogether() {
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        // A second row with the same path, flag and date is added, so two rows match the record.
        // The update must rewrite both, and the delete that follows, given the updated record,
        // must remove both.
        folder.addRow(QStringLiteral("Mona/Desk/Bills/Water/Jan"),
                      {{QStringLiteral("Active_Document"), QStringLiteral("YES")},
                       {QStringLiteral("Document_Date"), kSampleDate}});
        NodeRecord changed = Entry(QStringLiteral("Mona/Desk/Bills/Water/Jan"));
        changed.Comments = QStringLiteral("both");
        bool ok = false;
        UpdateNodeRecord(Entry(QStringLiteral("Mona/Desk/Bills/Water/Jan")), changed, ok);
        QVERIFY(ok);
        QCOMPARE(
            folder.value(QStringLiteral("SELECT count(*) FROM records WHERE Comments = 'both'"))
                .toInt(),
            2);
        DeleteNodeRecord(changed, ok);
        QVERIFY(ok);
        QCOMPARE(RowsWhere(folder, QStringLiteral("Document = 'Jan'")),
                 (QStringList{"Mona/Shelf/Bills/Water/Jan", "Otto/Desk/Bills/Water/Jan"}));
    }

    // A document delete matches the date, active flag and comments as well as the names. A change
    // in any one of them leaves the row in place, while comments that differ only in letter case
    // still match.
    void documentDeleteMatchesEveryField_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("same fields") << "" << true;
        QTest::newRow("other date") << "date" << false;
        QTest::newRow("other active flag") << "active" << false;
        QTest::newRow("other comments") << "comments" << false;
        QTest::newRow("comments in other letter case") << "case" << true;
    }

    void documentDeleteMatchesEveryField() {
        QFETCH(QString, field);
        QFETCH(bool, deleted);
        ProgramFolder folder;
        // The stored comments are encoded, while the record carries them plain, so the delete has
        // to encode them before comparing.
        folder.addRow(
            QStringLiteral("A/B/C/D/Doc"),
            {{QStringLiteral("Active_Document"), QStringLiteral("YES")},
             {QStringLiteral("Document_Date"), kSampleDate},
             {QStringLiteral("Comments"), EncodeSpecialChars(QStringLiteral("Paid 'in full'"))}});
        NodeRecord record = Entry(QStringLiteral("A/B/C/D/Doc"));
        record.Comments = QStringLiteral("Paid 'in full'");
        if (field == QLatin1String("date"))
            record.Document_Date = kSampleDate.addDays(1);
        else if (field == QLatin1String("active"))
            record.Active_Document = QStringLiteral("NO");
        else if (field == QLatin1String("comments"))
            record.Comments = QStringLiteral("Paid");
        else if (field == QLatin1String("case"))
            record.Comments = QStringLiteral("PAID 'IN FULL'");
        bool ok = false;
        DeleteNodeRecord(record, ok);
        QVERIFY(ok);
        QCOMPARE(folder.rows().isEmpty(), deleted);
    }

    // Each row stores NULL in one or more columns, and the record carries the empty value for
    // each: a default QVariant becomes an empty string, and a null QDate is invalid. The delete
    // must treat those empty values as matching NULL.
    void documentWithoutCommentsOrDateIsDeleted_data() {
        QTest::addColumn<QVariant>("storedDate");
        QTest::addColumn<QDate>("recordDate");
        QTest::addColumn<QVariant>("storedComments");
        QTest::addColumn<QVariant>("storedActive");
        QTest::newRow("Null comments")
            << QVariant(kSampleDate) << kSampleDate << QVariant() << QVariant("YES");
        QTest::newRow("Null date") << QVariant() << QDate() << QVariant("x") << QVariant("YES");
        QTest::newRow("Null active flag")
            << QVariant(kSampleDate) << kSampleDate << QVariant("x") << QVariant();
        QTest::newRow("nothing but names") << QVariant() << QDate() << QVariant() << QVariant();
    }

    void documentWithoutCommentsOrDateIsDeleted() {
        QFETCH(QVariant, storedDate);
        QFETCH(QDate, recordDate);
        QFETCH(QVariant, storedComments);
        QFETCH(QVariant, storedActive);
        ProgramFolder folder;
        folder.addRow(QStringLiteral("A/B/C/D/Doc"),
                      {{QStringLiteral("Active_Document"), storedActive},
                       {QStringLiteral("Document_Date"), storedDate},
                       {QStringLiteral("Comments"), storedComments}});
        // A second document with the same path but other values must survive, which shows that the
        // delete does not match on names alone.
        folder.addRow(QStringLiteral("A/B/C/D/Doc"),
                      {{QStringLiteral("Active_Document"), QStringLiteral("YES")},
                       {QStringLiteral("Document_Date"), QDate(1999, 1, 1)},
                       {QStringLiteral("Comments"), QStringLiteral("other")}});
        NodeRecord record = Entry(QStringLiteral("A/B/C/D/Doc"));
        record.Document_Date = recordDate;
        // The record copies the stored flag and comments, so only the NULL handling decides
        // whether the first row matches.
        record.Active_Document = storedActive.toString();
        record.Comments = storedComments.toString();
        bool ok = false;
        DeleteNodeRecord(record, ok);
        QVERIFY(ok);
        QCOMPARE(folder.value(QStringLiteral("SELECT Comments FROM records")), QVariant("other"));
        QCOMPARE(folder.rows().size(), 1);
    }

    void dateIsMatchedWhateverTheLocale() {
        ProgramFolder folder;
        folder.addTree({QStringLiteral("A/B/C/D/Doc")});
        // The default locale is switched to German only around the delete and is restored before
        // any check, so a failing check cannot leave it changed. The document must still be found,
        // leaving only the folder rows that addTree created above it.
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        bool ok = false;
        DeleteNodeRecord(Entry(QStringLiteral("A/B/C/D/Doc")), ok);
        QLocale::setDefault(previous);
        QVERIFY(ok);
        QCOMPARE(folder.rows(), (QStringList{"A", "A/B", "A/B/C", "A/B/C/D"}));
    }

    // The last row is a two-name file cabinet path whose owner name holds each special character.
    void insertFillsTheColumnsOfItsLevel_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("folder owner") << "Mona";
        QTest::newRow("file cabinet") << "Mona/Desk";
        QTest::newRow("hanging folder") << "Mona/Desk/Bills";
        QTest::newRow("file folder") << "Mona/Desk/Bills/Water";
        QTest::newRow("document") << "Mona/Desk/Bills/Water/Jan";
        QTest::newRow("every special character") << "a'b[c]d#e*f%g|h*/x";
    }

    // Comments are set for every level, but only a document row stores them along with its date
    // and active flag. Rows of other levels leave those columns NULL, and every inserted row
    // starts unmarked with no link.
    void insertFillsTheColumnsOfItsLevel() {
        QFETCH(QString, path);
        ProgramFolder folder;
        NodeRecord record = Entry(path);
        record.Comments = QStringLiteral("100% 'kept'");
        bool ok = false;
        InsertNodeRecord(record, ok);
        QVERIFY(ok);
        // Each name is encoded on its own and then joined, because a slash is not part of any name
        // here.
        QStringList stored;
        for (const QString& name : path.split(QLatin1Char('/')))
            stored.append(EncodeSpecialChars(name));
        QCOMPARE(folder.rows(), QStringList{stored.join(QLatin1Char('/'))});
        const bool document = record.NodeLevel == NodeLevels::Document;
        QCOMPARE(folder.value(QStringLiteral("SELECT Comments FROM records")),
                 document ? QVariant("100ch37 ch39keptch39") : QVariant());
        QCOMPARE(folder.value(QStringLiteral("SELECT Document_Date FROM records")),
                 document ? QVariant(kSampleDate) : QVariant());
        QCOMPARE(folder.value(QStringLiteral("SELECT Active_Document FROM records")),
                 document ? QVariant("YES") : QVariant());
        QCOMPARE(folder.value(QStringLiteral("SELECT Record_Marked FROM records")),
                 QVariant(false));
        QCOMPARE(folder.value(QStringLiteral("SELECT Document_Link FROM records")), QVariant());
    }

    // Ten quotes are stored as 40 encoded characters, and eleven would need 44. The second insert
    // is refused, which shows the width is counted on the encoded name rather than the typed one.
    // The refusal shows one critical box under the app title and adds no row.
    void nameWidthIsCountedEncoded() {
        ProgramFolder folder;
        ScriptedMessages boxes;
        NodeRecord record = Entry(QStringLiteral("Mona"));
        record.Folder_Owner = QString(10, QLatin1Char('\''));
        bool ok = false;
        InsertNodeRecord(record, ok);
        QVERIFY(ok);
        record.Folder_Owner = QString(10, QLatin1Char('\'')) + QLatin1Char('x');
        InsertNodeRecord(record, ok);
        QVERIFY(!ok);
        QCOMPARE(folder.rows(), QStringList{QStringLiteral("ch39").repeated(10)});
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).title, App::Title());
        QCOMPARE(boxes.at(0).icon(), int(vbCritical));
        QCOMPARE(boxes.at(0).prompt,
                 QStringLiteral("The program encountered the following error:\n\rThe field is too "
                                "small to accept the amount of data you attempted to add. Try "
                                "inserting or pasting less data.\n\rThe transaction is canceled."));
    }

    // Each row pairs a statement with a level it has no statement for; the root appears once for
    // every statement.
    void levelsWithoutAStatementRunNothing_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("level");
        QTest::newRow("update of a folder owner") << "update"
                                                  << "Mona" << NodeLevels::FolderOwner;
        QTest::newRow("rename of a document")
            << "rename"
            << "Mona/Desk/Bills/Water/Jan" << NodeLevels::Document;
        QTest::newRow("update of the root") << "update"
                                            << "Mona" << NodeLevels::Root;
        QTest::newRow("rename of the root") << "rename"
                                            << "Mona" << NodeLevels::Root;
        QTest::newRow("insert of the root") << "insert"
                                            << "Mona" << NodeLevels::Root;
        QTest::newRow("delete of the root") << "delete"
                                            << "Mona" << NodeLevels::Root;
    }

    void levelsWithoutAStatementRunNothing() {
        QFETCH(QString, procedure);
        QFETCH(QString, path);
        QFETCH(QString, level);
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        const QStringList before = folder.rows();
        NodeRecord record = Entry(path);
        record.NodeLevel = level;
        NodeRecord other = record;
        other.Folder_Owner = QStringLiteral("Otto");
        // ok starts true, so the check below fails unless the statement clears it, and the table
        // must not change.
        bool ok = true;
        if (procedure == QLatin1String("update"))
            UpdateNodeRecord(record, other, ok);
        else if (procedure == QLatin1String("rename"))
            RenameNodeRecord(record, QStringLiteral("New"), ok);
        else if (procedure == QLatin1String("insert"))
            InsertNodeRecord(record, ok);
        else
            DeleteNodeRecord(record, ok);
        QVERIFY(!ok);
        QCOMPARE(folder.rows(), before);
    }

    // A statement that matches no row is not an error: ok comes back true and the table stays as
    // it was.
    void statementMatchingNoRowSucceeds() {
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        const QStringList before = folder.rows();
        bool ok = false;
        RenameNodeRecord(Entry(QStringLiteral("Nobody/Desk")), QStringLiteral("X"), ok);
        QVERIFY(ok);
        DeleteNodeRecord(Entry(QStringLiteral("Mona/Nothing")), ok);
        QVERIFY(ok);
        QCOMPARE(folder.rows(), before);
    }

    // Update reports under its own title, while rename, delete and insert use the app title.
    void refusedStatementLeavesTheTableUnchanged_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("title");
        QTest::newRow("update") << "update"
                                << "Error!.";
        QTest::newRow("rename") << "rename" << App::Title();
        QTest::newRow("delete") << "delete" << App::Title();
        QTest::newRow("insert") << "insert" << App::Title();
    }

    void refusedStatementLeavesTheTableUnchanged() {
        QFETCH(QString, procedure);
        QFETCH(QString, title);
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        // The last row of the hanging folder refuses every change.
        for (const QString& event : QStringList{"UPDATE", "DELETE"})
            folder.sql(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON records WHEN "
                                      "OLD.Document = 'Mar' BEGIN SELECT RAISE(ABORT, 'refused'); "
                                      "END")
                           .arg(event));
        // Every insert is refused outright, so the new file folder under Bills cannot be added.
        folder.sql(QStringLiteral("CREATE TRIGGER refuse_insert BEFORE INSERT ON records BEGIN "
                                  "SELECT RAISE(ABORT, 'refused'); END"));
        // The snapshot is taken after the triggers exist, so it holds the rows before any
        // statement runs. An update, rename or delete of Bills reaches the row whose document is
        // Mar, aborts, and must leave every row intact.
        const QStringList before = folder.rows();
        ScriptedMessages boxes;
        const NodeRecord bills = Entry(QStringLiteral("Mona/Desk/Bills"));
        bool ok = true;
        if (procedure == QLatin1String("update")) {
            NodeRecord moved = bills;
            moved.File_Cabinet = QStringLiteral("Shelf");
            UpdateNodeRecord(bills, moved, ok);
        } else if (procedure == QLatin1String("rename")) {
            RenameNodeRecord(bills, QStringLiteral("Invoices"), ok);
        } else if (procedure == QLatin1String("delete")) {
            DeleteNodeRecord(bills, ok);
        } else {
            InsertNodeRecord(Entry(QStringLiteral("Mona/Desk/Bills/Gas")), ok);
        }
        // The prompt wraps the database message between a fixed lead-in and a closing line, joined
        // by "\n\r", in an OK-only critical box.
        QVERIFY(!ok);
        QCOMPARE(folder.rows(), before);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).title, title);
        QCOMPARE(boxes.at(0).buttonSet(), int(vbOKOnly));
        QCOMPARE(boxes.at(0).icon(), int(vbCritical));
        QCOMPARE(boxes.at(0).prompt, QStringLiteral("The program encountered the following "
                                                    "error:\n\rrefused\n\rThe transaction is "
                                                    "canceled."));
    }

    // As with refused statements, update reports under its own title and the others use the app
    // title.
    void missingDataFile_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("title");
        QTest::newRow("update") << "update"
                                << "Error!.";
        QTest::newRow("rename") << "rename" << App::Title();
        QTest::newRow("insert") << "insert" << App::Title();
        QTest::newRow("delete") << "delete" << App::Title();
    }

    void missingDataFile() {
        QFETCH(QString, procedure);
        QFETCH(QString, title);
        ProgramFolder folder;
        // With the data file removed, each statement must fail without creating it again. The
        // message names the missing file's path between the same lead-in and closing line.
        QVERIFY(QFile::remove(folder.dataFile()));
        ScriptedMessages boxes;
        const NodeRecord cabinet = Entry(QStringLiteral("Mona/Desk"));
        bool ok = true;
        if (procedure == QLatin1String("update"))
            UpdateNodeRecord(cabinet, Entry(QStringLiteral("Otto/Desk")), ok);
        else if (procedure == QLatin1String("rename"))
            RenameNodeRecord(cabinet, QStringLiteral("Bureau"), ok);
        else if (procedure == QLatin1String("insert"))
            InsertNodeRecord(cabinet, ok);
        else
            DeleteNodeRecord(cabinet, ok);
        QVERIFY(!ok);
        QVERIFY(!QFile::exists(folder.dataFile()));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).title, title);
        QCOMPARE(boxes.at(0).prompt,
                 QStringLiteral("The program encountered the following error:\n\rCould not find "
                                "file '") +
                     folder.dataFile() + QStringLiteral("'.\n\rThe transaction is canceled."));
    }
};

// Generates main, which runs each private slot with the rows of its _data slot.
QTEST_MAIN(TestNodeStatements)
#include "tst_node_statements.moc"
