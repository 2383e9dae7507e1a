/*
 * Exercises marking an entry's subtree through the Record_Marked column, clearing only the marks a
 * marking set, moving marked rows under a new parent, and deleting duplicate rows. Tests seed a
 * ProgramFolder with kSampleTree, compare rows as slash-joined paths, and read marks back through
 * markedRows. A move needs a set order of calls: mark the entry, collect the Counter values of the
 * marked rows with MarkedCounters, then pass them to MoveMarkedRecords, which moves only those
 * rows. Failures come from triggers aborting with 'refused' or from a removed data file; each must
 * show one box and leave rows and marks unchanged.
 */
#include "platform/app/app.h"
#include "record_store/database_access.h"
#include "record_store/marks_and_moves.h"
#include "sample_catalogue.h"
#include "support/program_folder.h"
#include "support/scripted_messages.h"

#include <QFile>
#include <QTest>

namespace {

// Returns the paths of rows whose Record_Marked is 1, in the order RowsWhere gives them.
QStringList markedRows(const ProgramFolder& folder) {
    return RowsWhere(folder, QStringLiteral("Record_Marked = 1"));
}

// The Counter values of the rows that hold a path exactly (no deeper name filled).
QVariantList countersOf(const ProgramFolder& folder, const QString& path) {
    const QStringList names = path.split(QLatin1Char('/'));
    QStringList terms;
    QVariantList values;
    // For "Mona/Desk" this builds Folder_Owner = ? and File_Cabinet = ?, then IS NULL for the
    // hanging folder, file folder and document, so descendants are excluded.
    for (int i = 0; i < EntryLevels().size(); ++i) {
        if (i < names.size()) {
            terms.append(EntryLevels().at(i) + QStringLiteral(" = ?"));
            values.append(names.at(i));
        } else {
            terms.append(EntryLevels().at(i) + QStringLiteral(" IS NULL"));
        }
    }
    Connection db(folder.dataFile(), true);
    const ResultRows rows =
        db.query(QStringLiteral("SELECT Counter FROM records WHERE ") +
                     terms.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY Counter"),
                 values);
    QVariantList counters;
    for (const QVariantList& row : rows.rows)
        counters.append(row.first());
    return counters;
}

} // namespace

class TestMarksAndMoves : public QObject {
    Q_OBJECT

private slots:
    // Counts of rows within each entry: 10 under the Desk cabinet, 6 under Bills, 3 under Water, 1
    // for Jan; the mixed-case row shows that names match regardless of letter case.
    void markActsOnTheSubtreeOnly_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("marked");
        QTest::newRow("file cabinet") << "Mona/Desk" << 10;
        QTest::newRow("hanging folder") << "Mona/Desk/Bills" << 6;
        QTest::newRow("file folder") << "Mona/Desk/Bills/Water" << 3;
        QTest::newRow("document") << "Mona/Desk/Bills/Water/Jan" << 1;
        QTest::newRow("names in other letter case") << "MONA/desk/bills" << 6;
    }

    void markActsOnTheSubtreeOnly() {
        QFETCH(QString, entry);
        QFETCH(int, marked);
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        const QStringList all = folder.rows();
        bool ok = false;
        SetRecordMarked(Entry(entry), true, ok);
        QVERIFY(ok);
        QStringList expected;
        // IsWithin picks the entry's own row and every row beneath it, so marks outside the
        // subtree fail the comparison.
        for (const QString& row : all) {
            if (IsWithin(row, entry))
                expected.append(row);
        }
        QCOMPARE(markedRows(folder), expected);
        // Checks the count too, so a change to the sample tree cannot silently shrink what is
        // tested.
        QCOMPARE(expected.size(), marked);

        // Unmarking the same entry must clear every mark the marking set.
        SetRecordMarked(Entry(entry), false, ok);
        QVERIFY(ok);
        QCOMPARE(markedRows(folder), QStringList());
    }

    // Unmarking Bills inside a marked Desk leaves Desk itself and its Taxes branch marked.
    void unmarkLeavesOtherMarks() {
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        bool ok = false;
        SetRecordMarked(Entry(QStringLiteral("Mona/Desk")), true, ok);
        SetRecordMarked(Entry(QStringLiteral("Mona/Desk/Bills")), false, ok);
        QVERIFY(ok);
        QCOMPARE(markedRows(folder),
                 (QStringList{"Mona/Desk", "Mona/Desk/Taxes", "Mona/Desk/Taxes/2003",
                              "Mona/Desk/Taxes/2003/Return"}));
    }

    // Whether the record comes from Entry or is forced to the Root level, an owner cannot be
    // marked: ok becomes false and no row gets a mark.
    void folderOwnerIsNeverMarked() {
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        bool ok = true;
        SetRecordMarked(Entry(QStringLiteral("Mona")), true, ok);
        QVERIFY(!ok);
        NodeRecord root = Entry(QStringLiteral("Mona"));
        root.NodeLevel = NodeLevels::Root;
        ok = true;
        SetRecordMarked(root, true, ok);
        QVERIFY(!ok);
        QCOMPARE(markedRows(folder), QStringList());
    }

    // Stored values that a plain QDate or QString does not equal directly: Null comments, a Null
    // date, and a date written as text with a time of day.
    void documentWithoutCommentsOrDateIsMarked_data() {
        QTest::addColumn<QVariant>("storedDate");
        QTest::addColumn<QVariant>("storedComments");
        QTest::newRow("Null comments") << QVariant(kSampleDate) << QVariant();
        QTest::newRow("Null date") << QVariant() << QVariant("x");
        QTest::newRow("date with a time of day")
            << QVariant(QStringLiteral("2004-03-04 10:30:00")) << QVariant("x");
    }

    void documentWithoutCommentsOrDateIsMarked() {
        QFETCH(QVariant, storedDate);
        QFETCH(QVariant, storedComments);
        ProgramFolder folder;
        folder.addTree({QStringLiteral("Mona/Desk/Bills/Water")});
        const QString jan = QStringLiteral("Mona/Desk/Bills/Water/Jan");
        folder.addRow(jan, {{QStringLiteral("Active_Document"), QStringLiteral("YES")},
                            {QStringLiteral("Document_Date"), storedDate},
                            {QStringLiteral("Comments"), storedComments}});
        // A second Jan row with a different date and comments must stay unmarked, so marking
        // matches on date and comments and not on the path alone.
        folder.addRow(jan, {{QStringLiteral("Active_Document"), QStringLiteral("YES")},
                            {QStringLiteral("Document_Date"), QDate(1999, 9, 9)},
                            {QStringLiteral("Comments"), QStringLiteral("other")}});
        NodeRecord record = Entry(jan);
        // The record's date is the first ten characters of the stored text, for example 2004-03-04
        // from "2004-03-04 10:30:00"; a Null date gives an invalid QDate.
        record.Document_Date = storedDate.isNull()
                                   ? QDate()
                                   : QDate::fromString(storedDate.toString().left(10), Qt::ISODate);
        // A Null QVariant converts to an empty QString, which must still find the row with Null
        // comments.
        record.Comments = storedComments.toString();
        bool ok = false;
        SetRecordMarked(record, true, ok);
        QVERIFY(ok);
        QCOMPARE(folder.value(QStringLiteral("SELECT count(*) FROM records WHERE Record_Marked")),
                 QVariant(1));
        // The marked row is the one with the stored comments, Null or "x", not the "other" row.
        QCOMPARE(folder.value(QStringLiteral("SELECT Comments FROM records WHERE Record_Marked")),
                 storedComments.isNull() ? QVariant() : storedComments);
    }

    // A marking remembers every row of its entry and, of them, the rows whose mark it set:
    // clearing takes those marks only and forgets the rows, so that marks another program set
    // on them before, beside them, or on them afterwards all stay.
    void aMarkingClearsOnlyTheMarksItSet() {
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        const QString bills = QStringLiteral("Mona/Desk/Bills");
        // Mar is marked beforehand, as if by another program, before the marking of Bills starts.
        folder.sql(QStringLiteral("UPDATE records SET Record_Marked = 1 WHERE Document = 'Mar'"));
        RowMarks marks;
        bool ok = false;
        MarkEntryRows(Entry(bills), marks, ok);
        QVERIFY(ok);
        // The six rows under Bills are all taken, but only five marks are set, because Mar was
        // already marked.
        QCOMPARE(marks.taken.size(), 6);
        QCOMPARE(marks.set.size(), 5);
        QCOMPARE(markedRows(folder).size(), 6);
        // Marks set beside the marking, on the Shelf cabinet, must also survive the clear.
        folder.sql(QStringLiteral("UPDATE records SET Record_Marked = 1 WHERE File_Cabinet = "
                                  "'Shelf'"));
        ClearRecordMarks(marks, ok);
        QVERIFY(ok);
        QVERIFY(marks.taken.isEmpty() && marks.set.isEmpty());
        // Only the five marks the marking set are gone; Mar's earlier mark and the Shelf marks
        // remain.
        const QStringList kept{"Mona/Desk/Bills/Power/Mar", "Mona/Shelf", "Mona/Shelf/Bills",
                               "Mona/Shelf/Bills/Water", "Mona/Shelf/Bills/Water/Jan"};
        QCOMPARE(markedRows(folder), kept);
        // Bills rows marked again after the clear are not the marking's, and the remembered lists
        // are now empty, so a second clear leaves them.
        folder.sql(QStringLiteral("UPDATE records SET Record_Marked = 1 WHERE Hanging_Folder = "
                                  "'Bills' AND File_Cabinet = 'Desk' AND Folder_Owner = 'Mona'"));
        const QStringList markedLater = markedRows(folder);
        ClearRecordMarks(marks, ok);
        QVERIFY(ok);
        QCOMPARE(markedRows(folder), markedLater);
    }

    // A marking that fails leaves the table and what was remembered as they were.
    void aFailedMarkingRemembersNothing() {
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        // The trigger aborts any update of a Mar row. Water holds no Mar, so its marking succeeds;
        // Bills contains Power/Mar, so marking it fails.
        folder.sql(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON records WHEN "
                                  "OLD.Document = 'Mar' BEGIN SELECT RAISE(ABORT, 'refused'); "
                                  "END"));
        RowMarks marks;
        bool ok = false;
        MarkEntryRows(Entry(QStringLiteral("Mona/Desk/Bills/Water")), marks, ok);
        QVERIFY(ok);
        const RowMarks before = marks;
        ScriptedMessages boxes;
        MarkEntryRows(Entry(QStringLiteral("Mona/Desk/Bills")), marks, ok);
        QVERIFY(!ok);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt, WriterFailureMessage(QStringLiteral("refused")));
        QCOMPARE(boxes.at(0).title, QStringLiteral("Error!."));
        // The failed marking adds nothing to what is remembered from the Water marking.
        QCOMPARE(marks.taken, before.taken);
        QCOMPARE(marks.set, before.set);
        // Only the three Water rows stay marked, so the Bills marking took back every mark it had
        // set before the abort.
        QCOMPARE(markedRows(folder),
                 (QStringList{"Mona/Desk/Bills/Water", "Mona/Desk/Bills/Water/Jan",
                              "Mona/Desk/Bills/Water/Feb"}));
    }

    // Each row moves an entry under a parent one level above the entry's own level.
    void moveMarkedRows_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("target");
        QTest::newRow("document to a file folder") << "Mona/Desk/Bills/Water/Jan"
                                                   << "Mona/Desk/Bills/Power";
        QTest::newRow("file folder to a hanging folder") << "Mona/Desk/Taxes/2003"
                                                         << "Otto/Desk/Bills";
        QTest::newRow("hanging folder to a cabinet") << "Mona/Desk/Bills"
                                                     << "Otto/Attic";
        QTest::newRow("cabinet to an owner") << "Mona/Desk"
                                             << "Pia";
    }

    void moveMarkedRows() {
        QFETCH(QString, entry);
        QFETCH(QString, target);
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        const QStringList before = folder.rows();
        bool ok = false;
        SetRecordMarked(Entry(entry), true, ok);
        QVERIFY(ok);
        // MarkedCounters reads the counters right after marking, while the entry's rows are the
        // only marked ones.
        MoveMarkedRecords(Entry(entry), MarkedCounters(folder), Entry(target), ok);
        QVERIFY(ok);
        QCOMPARE(folder.rows(), Moved(before, entry, target));
        // A successful move also clears the marks on the moved rows.
        QCOMPARE(markedRows(folder), QStringList());
    }

    // Marks of other entries, left by another program or an earlier run, are not the entry's:
    // their rows neither move nor lose their marks. Nor are marks set after the entry's, even
    // on a sibling document or on the file folder's own row.
    void moveTakesOnlyTheEntrysMarkedRows_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("elsewhere");
        QTest::newRow("file folder") << "Mona/Desk/Bills/Water"
                                     << "Otto/Desk/Bills"
                                     << "Mona/Shelf";
        QTest::newRow("cabinet") << "Mona/Desk"
                                 << "Pia"
                                 << "Otto/Desk";
        QTest::newRow("documents of a file folder") << "Mona/Desk/Bills/Water/Jan"
                                                    << "Otto/Desk/Bills/Water"
                                                    << "Mona/Desk/Bills/Power";
        QTest::newRow("a sibling document") << "Mona/Desk/Bills/Water/Jan"
                                            << "Otto/Desk/Bills/Water"
                                            << "Mona/Desk/Bills/Water/Feb";
        QTest::newRow("the file folder's own row") << "Mona/Desk/Bills/Water/Jan"
                                                   << "Mona/Desk/Bills/Power"
                                                   << "Mona/Desk/Bills/Water";
    }

    void moveTakesOnlyTheEntrysMarkedRows() {
        QFETCH(QString, entry);
        QFETCH(QString, target);
        QFETCH(QString, elsewhere);
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        const QStringList before = folder.rows();
        bool ok = false;
        SetRecordMarked(Entry(entry), true, ok);
        // Counters are read before the other entry is marked, which is what keeps its rows out of
        // the move.
        const QList<qint64> counters = MarkedCounters(folder);
        SetRecordMarked(Entry(elsewhere), true, ok);
        // The marks expected to remain: every marked row outside the moved entry.
        const QStringList stale = Without(markedRows(folder), entry);
        NodeRecord clipboard = Entry(entry);
        if (clipboard.NodeLevel == NodeLevels::Document) {
            // Documents cut from the list: the record names their file folder only.
            clipboard = Entry(entry.section(QLatin1Char('/'), 0, 3));
            clipboard.NodeLevel = NodeLevels::Document;
        }
        MoveMarkedRecords(clipboard, counters, Entry(target), ok);
        QVERIFY(ok);
        QCOMPARE(folder.rows(), Moved(before, entry, target));
        // The other entry's rows neither moved nor lost their marks.
        QCOMPARE(markedRows(folder), stale);
    }

    // An empty counter list moves nothing and still counts as success.
    void moveWithoutMarkedRows() {
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        const QStringList before = folder.rows();
        bool ok = false;
        MoveMarkedRecords(Entry(QStringLiteral("Mona/Desk")), {}, Entry(QStringLiteral("Pia")), ok);
        QVERIFY(ok);
        QCOMPARE(folder.rows(), before);
    }

    // Targets at these levels cannot hold children.
    void moveToALevelWithoutChildrenRunsNothing_data() {
        QTest::addColumn<QString>("level");
        QTest::newRow("document") << NodeLevels::Document;
        QTest::newRow("root") << NodeLevels::Root;
    }

    void moveToALevelWithoutChildrenRunsNothing() {
        QFETCH(QString, level);
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        bool ok = false;
        SetRecordMarked(Entry(QStringLiteral("Mona/Desk/Bills/Water/Jan")), true, ok);
        const QStringList before = folder.rows();
        NodeRecord target = Entry(QStringLiteral("Otto/Desk/Bills/Water/Jan"));
        // Only the level is overridden; the path still names an existing document.
        target.NodeLevel = level;
        ok = true;
        MoveMarkedRecords(Entry(QStringLiteral("Mona/Desk/Bills/Water/Jan")),
                          MarkedCounters(folder), target, ok);
        // The move is refused before any write: rows and the Jan mark stay as they were.
        QVERIFY(!ok);
        QCOMPARE(folder.rows(), before);
        QCOMPARE(markedRows(folder), QStringList{"Mona/Desk/Bills/Water/Jan"});
    }

    void refusedMoveLeavesTheTableUnchanged() {
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        bool ok = false;
        // Marking happens before the trigger exists, so all six Bills rows are marked.
        SetRecordMarked(Entry(QStringLiteral("Mona/Desk/Bills")), true, ok);
        folder.sql(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON records WHEN "
                                  "OLD.Document = 'Mar' BEGIN SELECT RAISE(ABORT, 'refused'); "
                                  "END"));
        const QStringList before = folder.rows();
        ScriptedMessages boxes;
        MoveMarkedRecords(Entry(QStringLiteral("Mona/Desk/Bills")), MarkedCounters(folder),
                          Entry(QStringLiteral("Otto/Attic")), ok);
        QVERIFY(!ok);
        QCOMPARE(folder.rows(), before);
        // The aborted move keeps all six marks as well as the rows.
        QCOMPARE(markedRows(folder).size(), 6);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt, WriterFailureMessage(QStringLiteral("refused")));
        QCOMPARE(boxes.at(0).title, App::Title());
        QCOMPARE(boxes.at(0).icon(), int(vbCritical));
    }

    // Both operations must fail without recreating the file; the marking reports a writer failure
    // under "Error!.".
    void markAndMoveWithTheDataFileMissing() {
        ProgramFolder folder;
        QVERIFY(QFile::remove(folder.dataFile()));
        const QString description =
            QStringLiteral("Could not find file '") + folder.dataFile() + QStringLiteral("'.");
        ScriptedMessages boxes;
        bool ok = true;
        SetRecordMarked(Entry(QStringLiteral("Mona/Desk")), true, ok);
        QVERIFY(!ok);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt, WriterFailureMessage(description));
        QCOMPARE(boxes.at(0).title, QStringLiteral("Error!."));
        ok = true;
        // Arbitrary counters: the move fails opening the data file before the values matter, and
        // its box carries the application title.
        MoveMarkedRecords(Entry(QStringLiteral("Mona/Desk")), {1, 2}, Entry(QStringLiteral("Pia")),
                          ok);
        QVERIFY(!ok);
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(boxes.at(1).title, App::Title());
        QVERIFY(!QFile::exists(folder.dataFile()));
    }

    // Duplicate removal keeps, for each path, the row with the highest Counter and deletes the
    // others, even when their document fields differ.
    void duplicateRemovalKeepsTheHighestCounter() {
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        // Doubles at every level, one in other letter case; documents differ in their fields.
        folder.addRow(QStringLiteral("Mona"));
        folder.addRow(QStringLiteral("mona/desk"));
        folder.addRow(QStringLiteral("Mona/Desk/Bills"));
        folder.addRow(QStringLiteral("Mona/Desk/Bills/Water"));
        folder.addRow(QStringLiteral("Mona/Desk/Bills/Water/Jan"),
                      {{QStringLiteral("Document_Date"), QDate(2011, 1, 1)},
                       {QStringLiteral("Comments"), QStringLiteral("newer")}});
        folder.addRow(QStringLiteral("Mona/Desk/Bills/Water/Feb"));
        folder.addRow(QStringLiteral("Mona/Desk/Bills/Water/Feb"));
        const QStringList paths{"Mona",
                                "Mona/Desk",
                                "Mona/Desk/Bills",
                                "Mona/Desk/Bills/Water",
                                "Mona/Desk/Bills/Water/Jan",
                                "Mona/Desk/Bills/Water/Feb"};
        // Taken before the removal: the highest counter of each doubled path, to which exactly one
        // row must be left.
        QList<QVariant> highest;
        for (const QString& path : paths)
            highest.append(countersOf(folder, path).last());
        // Paths that share names with the doubled ones but lie under another owner, cabinet or
        // hanging folder must keep every row.
        const QStringList controls{"Mona/Shelf/Bills/Water/Jan", "Otto/Desk/Bills/Water/Jan",
                                   "Otto/Desk", "Mona/Shelf/Bills"};
        QList<QVariantList> controlCounters;
        for (const QString& path : controls)
            controlCounters.append(countersOf(folder, path));

        bool ok = false;
        DeleteDuplicateRecords(ok);
        QVERIFY(ok);
        for (int i = 0; i < paths.size(); ++i)
            QCOMPARE(countersOf(folder, paths.at(i)), QVariantList{highest.at(i)});
        for (int i = 0; i < controls.size(); ++i)
            QCOMPARE(countersOf(folder, controls.at(i)), controlCounters.at(i));
        QCOMPARE(folder.rows().size(), 22);
        // The kept Jan is the later-added row carrying "newer", so the highest counter wins over
        // the earlier row's fields.
        QCOMPARE(folder.value(QStringLiteral("SELECT Comments FROM records WHERE Document = "
                                             "'Jan' AND File_Cabinet = 'Desk' AND "
                                             "Folder_Owner = 'Mona'")),
                 QVariant("newer"));
    }

    // A table with no doubles must come out unchanged.
    void duplicateRemovalLeavesDistinctRows() {
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        const QStringList before = folder.rows();
        bool ok = false;
        DeleteDuplicateRecords(ok);
        QVERIFY(ok);
        QCOMPARE(folder.rows(), before);
    }

    // Removal goes level by level; the trigger refuses deleting hanging-folder rows
    // (Hanging_Folder set, File_Folder NULL), so it stops there.
    void duplicateRemovalStopsAtTheFirstFailure() {
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        folder.addRow(QStringLiteral("Mona"));
        folder.addRow(QStringLiteral("Mona/Desk"));
        folder.addRow(QStringLiteral("Mona/Desk/Bills"));
        folder.addRow(QStringLiteral("Mona/Desk/Bills/Water"));
        folder.sql(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON records WHEN "
                                  "OLD.Hanging_Folder IS NOT NULL AND OLD.File_Folder IS NULL "
                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        ScriptedMessages boxes;
        bool ok = true;
        // One box with the wrapped trigger message and the "Error!." title, and ok false.
        DeleteDuplicateRecords(ok);
        QVERIFY(!ok);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt, WriterFailureMessage(QStringLiteral("refused")));
        QCOMPARE(boxes.at(0).title, QStringLiteral("Error!."));
        // Owners and cabinets were cleaned up; hanging and file folders were not reached.
        QCOMPARE(countersOf(folder, QStringLiteral("Mona")).size(), 1);
        QCOMPARE(countersOf(folder, QStringLiteral("Mona/Desk")).size(), 1);
        QCOMPARE(countersOf(folder, QStringLiteral("Mona/Desk/Bills")).size(), 2);
        QCOMPARE(countersOf(folder, QStringLiteral("Mona/Desk/Bills/Water")).size(), 2);
    }

    // Removal with no data file fails with one "Error!." box and must not recreate the file.
    void duplicateRemovalWithTheDataFileMissing() {
        ProgramFolder folder;
        QVERIFY(QFile::remove(folder.dataFile()));
        ScriptedMessages boxes;
        bool ok = true;
        DeleteDuplicateRecords(ok);
        QVERIFY(!ok);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).title, QStringLiteral("Error!."));
        QVERIFY(!QFile::exists(folder.dataFile()));
    }
};

// Generates main() for this test class; the moc include follows because Q_OBJECT is declared in
// this .cpp file.
QTEST_MAIN(TestMarksAndMoves)
#include "tst_marks_and_moves.moc"
