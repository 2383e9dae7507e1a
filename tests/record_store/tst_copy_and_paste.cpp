/*
 * Tests of the record store's paste, copy, move and mark-clearing calls, each run on a fresh
 * ProgramFolder filled from the sample catalogue. A test usually marks an entry with
 * SetRecordMarked, reads the marked Counters with MarkedCounters and passes them to
 * PasteMarkedRecords, or calls CopyMarkedRecords or MoveNodeRecord directly. It then compares the
 * table with a list built by the catalogue helpers (Moved, Without) or by editing an earlier
 * snapshot. Failure cases also check the message boxes caught by a ScriptedMessages object and
 * that the table did not change.
 */
#include "platform/app/app.h"
#include "platform/engine/connection.h"
#include "record_store/copy_and_paste.h"
#include "record_store/database_access.h"
#include "record_store/marks_and_moves.h"
#include "sample_catalogue.h"
#include "support/program_folder.h"
#include "support/scripted_messages.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// Every row as "path|active|date|comments|link|marked", Null shown as "~", sorted: what a row
// holds apart from its Counter.
QStringList contents(const ProgramFolder& folder) {
    Connection db(folder.dataFile(), true);
    // Record_Marked + 0 makes the mark come back as a number, so an unmarked row ends in "|0".
    const ResultRows result = db.query(QStringLiteral(
        "SELECT Folder_Owner, File_Cabinet, Hanging_Folder, File_Folder, Document, "
        "Active_Document, Document_Date, Comments, Document_Link, Document_Link_Size, "
        "Record_Marked + 0 FROM records"));
    QStringList rows;
    for (const QVariantList& row : result.rows) {
        QStringList names;
        // A Null name ends the path, so a cabinet row reads "Mona/Desk" and a document row
        // "Mona/Desk/Bills/Water/Jan".
        for (int i = 0; i < 5; ++i) {
            if (!row.at(i).isNull())
                names.append(row.at(i).toString());
        }
        QStringList fields{names.join(QLatin1Char('/'))};
        // An empty comment stays empty while Null becomes "~": addTree's Jan reads
        // "Mona/Desk/Bills/Water/Jan|YES|2004-03-04||~|~|0".
        for (int i = 5; i < row.size(); ++i)
            fields.append(row.at(i).isNull() ? QStringLiteral("~") : row.at(i).toString());
        rows.append(fields.join(QLatin1Char('|')));
    }
    // Sorting drops Counter order, so a moved or re-inserted row compares equal wherever it
    // landed.
    rows.sort();
    return rows;
}

// Paths of the rows marked now, in Counter order.
QStringList markedRows(const ProgramFolder& folder) {
    return RowsWhere(folder, QStringLiteral("Record_Marked = 1"));
}

// A document with a linked file, no active flag and no comments, so that a copy or a move
// that rebuilt it from its names would show.
void addLinkedDocument(ProgramFolder& folder, const QString& path) {
    folder.addRow(path, {{QStringLiteral("Document_Date"), QDate(2001, 2, 3)},
                         {QStringLiteral("Document_Link"), QStringLiteral("/home/ann/bill.pdf")},
                         {QStringLiteral("Document_Link_Size"), 4711},
                         {QStringLiteral("Document_Link_HadDocumentLink"), true}});
}

// The rows, with the linked document added by addLinkedDocument to Mona's Water taken to path.
QStringList withLinkedJanAt(QStringList rows, const QString& path) {
    // The pattern needs "~" as the active flag and the 2001-02-03 date, so it picks the linked Jan
    // and not addTree's Jan, which reads YES and 2004-03-04.
    const qsizetype index = rows.indexOf(
        QRegularExpression(QStringLiteral("^Mona/Desk/Bills/Water/Jan\\|~\\|2001-02-03.*")));
    // When no row matches, the list comes back only sorted.
    if (index >= 0)
        rows[index].replace(0, QStringLiteral("Mona/Desk/Bills/Water/Jan").size(), path);
    // A new path changes where the row sorts, so the list is sorted again to match contents().
    rows.sort();
    return rows;
}

} // namespace

class TestCopyAndPaste : public QObject {
    Q_OBJECT

private slots:
    // Only the marks of the rows named go; marks another program set after them stay.
    void clearingMarksLeavesTheRowsAlone() {
        // Each slot builds its own ProgramFolder, so no rows or marks carry over between tests.
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        bool ok = false;
        SetRecordMarked(Entry(QStringLiteral("Mona/Desk")), true, ok);
        // Taken before Otto's rows are marked, so the list holds only Mona's Desk Counters.
        const QList<qint64> counters = MarkedCounters(folder);
        SetRecordMarked(Entry(QStringLiteral("Otto/Desk")), true, ok);
        // Otto's marked rows, the ones that must stay marked.
        const QStringList others = Without(markedRows(folder), QStringLiteral("Mona/Desk"));
        const QStringList before = folder.rows();
        ClearRecordMarks(counters, ok);
        QVERIFY(ok);
        QCOMPARE(markedRows(folder), others);
        // Clearing marks must not rename, move or drop any row.
        QCOMPARE(folder.rows(), before);
    }

    // The copies stay where the marked rows were and the marked rows move: both places hold
    // the entry with every field of the source, its link included.
    void copyAndPasteKeepsEveryColumn() {
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        addLinkedDocument(folder, QStringLiteral("Mona/Desk/Bills/Water/Jan"));
        const QStringList before = contents(folder);
        bool ok = false;
        SetRecordMarked(Entry(QStringLiteral("Mona/Desk/Bills/Water")), true, ok);
        const QList<qint64> counters = MarkedCounters(folder);
        // The target is a document, Mona's Shelf Jan; the paste must fail, and the next call
        // reuses the same Counters.
        PasteMarkedRecords(Entry(QStringLiteral("Mona/Desk/Bills/Water")), counters,
                           Entry(QStringLiteral("Mona/Shelf/Bills/Water/Jan")), true, ok);
        QVERIFY(!ok);
        PasteMarkedRecords(Entry(QStringLiteral("Mona/Desk/Bills/Water")), counters,
                           Entry(QStringLiteral("Mona/Shelf/Bills")), true, ok);
        QVERIFY(ok);
        // The paste leaves no row marked, including the sources that stayed in place.
        QCOMPARE(markedRows(folder), QStringList());
        QStringList expected = before;
        // Each Water row gets a twin under Mona/Shelf/Bills: only the path prefix changes, so
        // "Mona/Desk/Bills/Water/Feb|YES|..." gives "Mona/Shelf/Bills/Water/Feb|YES|...".
        for (const QString& row : before) {
            if (row.startsWith(QLatin1String("Mona/Desk/Bills/Water")))
                expected.append(QString(row).replace(0, QStringLiteral("Mona/Desk/Bills").size(),
                                                     QStringLiteral("Mona/Shelf/Bills")));
        }
        // The Shelf's own Water folder and its Jan were replaced by the pasted ones.
        expected.removeOne(QStringLiteral("Mona/Shelf/Bills/Water|~|~|~|~|~|0"));
        // Here the Jan removed is the Shelf's own, addTree's with YES and the 2004 date.
        expected.removeOne(QStringLiteral("Mona/Shelf/Bills/Water/Jan|YES|2004-03-04||~|~|0"));
        expected.sort();
        QCOMPARE(contents(folder), expected);
        // The linked Jan reached the Shelf with its Null flag, its date, its link and its size.
        QVERIFY(contents(folder).contains(
            QStringLiteral("Mona/Shelf/Bills/Water/Jan|~|2001-02-03|~|/home/ann/bill.pdf|4711|0")));
    }

    // Cut mode (false): Moved turns "Mona/Desk/Bills/Water/Jan" into "Pia/Desk/Bills/Water/Jan",
    // since parentDepth 1 drops "Mona" and prepends "Pia".
    void cutAndPasteMovesTheCabinet() {
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        const QStringList before = folder.rows();
        bool ok = false;
        SetRecordMarked(Entry(QStringLiteral("Mona/Desk")), true, ok);
        PasteMarkedRecords(Entry(QStringLiteral("Mona/Desk")), MarkedCounters(folder),
                           Entry(QStringLiteral("Pia")), false, ok);
        QVERIFY(ok);
        QCOMPARE(folder.rows(), Moved(before, QStringLiteral("Mona/Desk"), QStringLiteral("Pia")));
        // A cut paste leaves no row marked either.
        QCOMPARE(markedRows(folder), QStringList());
    }

    // Marks of another cabinet are not those of the entry pasted: nothing moves, and a message
    // asks for a new cut or copy.
    void pastingAnEntryWithoutMarkedRowsChangesNothing() {
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        bool ok = false;
        SetRecordMarked(Entry(QStringLiteral("Otto/Desk")), true, ok);
        const QStringList before = contents(folder);
        // The checks below expect exactly one box here, with the failure prompt, the program title
        // and the critical icon.
        ScriptedMessages boxes;
        // Otto's Counters are passed as if they were Mona's Desk marks.
        PasteMarkedRecords(Entry(QStringLiteral("Mona/Desk")), MarkedCounters(folder),
                           Entry(QStringLiteral("Pia")), false, ok);
        QVERIFY(!ok);
        // contents() includes the mark column, so Otto's rows must also still be marked.
        QCOMPARE(contents(folder), before);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt,
                 WriterFailureMessage(QStringLiteral("The entries that were cut or copied are no "
                                                     "longer marked in their place. Please cut or "
                                                     "copy them again.")));
        QCOMPARE(boxes.at(0).title, App::Title());
        QCOMPARE(boxes.at(0).icon(), int(vbCritical));
    }

    // What shares a path with a pasted row is replaced by it; the rest of the target stays,
    // and same-named documents elsewhere, or among the pasted ones, are all kept.
    void pastingReplacesOnlyWhatThePasteDoubled() {
        ProgramFolder folder;
        folder.addTree({QStringLiteral("Ann/Desk/Bills/Water/Jan"),
                        QStringLiteral("Ann/Desk/Bills/Water/Feb"),
                        QStringLiteral("Ann/Desk/Taxes/Water/Mar"),
                        QStringLiteral("Ann/Desk/Taxes/Power/Apr")});
        // Shares its path with the pasted Water/Feb and is missing from the expected list, so the
        // paste replaced it.
        folder.addRow(QStringLiteral("Ann/Desk/Taxes/Water/Feb"),
                      {{QStringLiteral("Comments"), QStringLiteral("replaced")}});
        // Kept on purpose under one name: two dated Feb in Bills, two Notes in Power.
        folder.addRow(QStringLiteral("Ann/Desk/Bills/Water/Feb"),
                      {{QStringLiteral("Document_Date"), QDate(2005, 5, 5)}});
        // Two Notes under one parent; no pasted row is named Notes, so both stay.
        folder.addRow(QStringLiteral("Ann/Desk/Taxes/Power/Notes"),
                      {{QStringLiteral("Document_Date"), QDate(2001, 1, 1)}});
        folder.addRow(QStringLiteral("Ann/Desk/Taxes/Power/Notes"),
                      {{QStringLiteral("Document_Date"), QDate(2002, 2, 2)}});
        bool ok = false;
        SetRecordMarked(Entry(QStringLiteral("Ann/Desk/Bills/Water")), true, ok);
        // Cut mode: Bills/Water goes under Taxes, where a Water folder already exists.
        PasteMarkedRecords(Entry(QStringLiteral("Ann/Desk/Bills/Water")), MarkedCounters(folder),
                           Entry(QStringLiteral("Ann/Desk/Taxes")), false, ok);
        QVERIFY(ok);
        // Bills/Water has no rows left, Taxes/Water/Mar stays, and both Bills Feb rows (YES and
        // 2005-05-05) arrive side by side.
        QStringList expected{"Ann|~|~|~|~|~|0",
                             "Ann/Desk|~|~|~|~|~|0",
                             "Ann/Desk/Bills|~|~|~|~|~|0",
                             "Ann/Desk/Taxes|~|~|~|~|~|0",
                             "Ann/Desk/Taxes/Power|~|~|~|~|~|0",
                             "Ann/Desk/Taxes/Power/Apr|YES|2004-03-04||~|~|0",
                             "Ann/Desk/Taxes/Power/Notes|~|2001-01-01|~|~|~|0",
                             "Ann/Desk/Taxes/Power/Notes|~|2002-02-02|~|~|~|0",
                             "Ann/Desk/Taxes/Water|~|~|~|~|~|0",
                             "Ann/Desk/Taxes/Water/Jan|YES|2004-03-04||~|~|0",
                             "Ann/Desk/Taxes/Water/Feb|YES|2004-03-04||~|~|0",
                             "Ann/Desk/Taxes/Water/Feb|~|2005-05-05|~|~|~|0",
                             "Ann/Desk/Taxes/Water/Mar|YES|2004-03-04||~|~|0"};
        expected.sort();
        QCOMPARE(contents(folder), expected);
    }

    // Each row gives a statement clause that a trigger will refuse, whether the paste copies, and
    // the title the one message box must carry.
    void aFailedStepUndoesTheWholePaste_data() {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<bool>("copyMode");
        QTest::addColumn<QString>("title");
        QTest::newRow("the copy fails") << "BEFORE INSERT ON records" << true << "Error!.";
        QTest::newRow("the replaced rows cannot go")
            << "BEFORE DELETE ON records" << false << "Error!.";
        // The only row whose expected title is the program's own rather than "Error!.".
        QTest::newRow("the move fails after the copy")
            << "BEFORE UPDATE OF Hanging_Folder ON records" << true << App::Title();
    }

    // Copy never turns into Move, and no copy is left behind by a failed move.
    void aFailedStepUndoesTheWholePaste() {
        QFETCH(QString, trigger);
        QFETCH(bool, copyMode);
        QFETCH(QString, title);
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        bool ok = false;
        SetRecordMarked(Entry(QStringLiteral("Mona/Desk/Bills/Water")), true, ok);
        // Created after the marking, so only the paste meets it; RAISE(ABORT, 'refused') fails the
        // statement with the text the prompt check expects.
        folder.sql(QStringLiteral("CREATE TRIGGER refuse ") + trigger +
                   QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        // Taken with the trigger in place and the marks set, so the comparison below also proves
        // the marks survived.
        const QStringList before = contents(folder);
        ScriptedMessages boxes;
        PasteMarkedRecords(Entry(QStringLiteral("Mona/Desk/Bills/Water")), MarkedCounters(folder),
                           Entry(QStringLiteral("Mona/Shelf/Bills")), copyMode, ok);
        QVERIFY(!ok);
        QCOMPARE(contents(folder), before);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt, WriterFailureMessage(QStringLiteral("refused")));
        QCOMPARE(boxes.at(0).title, title);
    }

    // Another entry's marks are neither copied nor cleared.
    void copyMarkedRecordsCopiesOneEntry() {
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        addLinkedDocument(folder, QStringLiteral("Mona/Desk/Bills/Water/Jan"));
        bool ok = false;
        SetRecordMarked(Entry(QStringLiteral("Otto/Desk")), true, ok);
        const QStringList others = markedRows(folder);
        QStringList expected = contents(folder);
        // Active flag and comments cleared and the date set to 2001-02-03, to describe the linked
        // Jan rather than addTree's Jan of the same name.
        NodeRecord linked = Entry(QStringLiteral("Mona/Desk/Bills/Water/Jan"));
        linked.Active_Document.clear();
        linked.Comments.clear();
        linked.Document_Date = QDate(2001, 2, 3);
        CopyMarkedRecords(linked, Entry(QStringLiteral("Mona/Desk/Bills/Power")), ok);
        QVERIFY(ok);
        // Otto's marks are neither copied into Power nor cleared.
        QCOMPARE(markedRows(folder), others);
        // Only one row is added: the linked Jan, link included, and not addTree's Jan.
        expected.append(
            QStringLiteral("Mona/Desk/Bills/Power/Jan|~|2001-02-03|~|/home/ann/bill.pdf|4711|0"));
        expected.sort();
        QCOMPARE(contents(folder), expected);
    }

    void copyMarkedRecordsRefusesAnIllegalTarget() {
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        // ok starts true, so the false checked below can only come from CopyMarkedRecords.
        bool ok = true;
        SetRecordMarked(Entry(QStringLiteral("Otto/Desk")), true, ok);
        const QStringList others = markedRows(folder);
        const QStringList before = folder.rows();
        // Mona/Desk is already Bills' parent; the call must change neither the rows nor Otto's
        // marks.
        CopyMarkedRecords(Entry(QStringLiteral("Mona/Desk/Bills")),
                          Entry(QStringLiteral("Mona/Desk")), ok);
        QVERIFY(!ok);
        QCOMPARE(folder.rows(), before);
        QCOMPARE(markedRows(folder), others);
    }

    // The dropped document keeps its Null values and its link; its same-named sibling of
    // another date stays where it was.
    void movingADocumentKeepsItsFields() {
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        addLinkedDocument(folder, QStringLiteral("Mona/Desk/Bills/Water/Jan"));
        const QStringList before = contents(folder);
        NodeRecord linked = Entry(QStringLiteral("Mona/Desk/Bills/Water/Jan"));
        linked.Active_Document.clear();
        linked.Comments.clear();
        linked.Document_Date = QDate(2001, 2, 3);
        bool ok = false;
        // Otto's Water already holds addTree's Jan under the same name.
        MoveNodeRecord(linked, Entry(QStringLiteral("Otto/Desk/Bills/Water")), ok);
        QVERIFY(ok);
        QStringList expected = withLinkedJanAt(before, QStringLiteral("Otto/Desk/Bills/Water/Jan"));
        // Otto's own Jan is gone, replaced by the dropped one; Mona's addTree Jan stays in Mona's
        // Water.
        expected.removeOne(QStringLiteral("Otto/Desk/Bills/Water/Jan|YES|2004-03-04||~|~|0"));
        QCOMPARE(contents(folder), expected);
    }

    void movingAFolderTakesItsSubtree() {
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        const QStringList before = folder.rows();
        bool ok = false;
        // Moved traces "Mona/Desk/Taxes/2003/Return" with parentDepth 2 to
        // "Otto/Attic/Taxes/2003/Return".
        MoveNodeRecord(Entry(QStringLiteral("Mona/Desk/Taxes")),
                       Entry(QStringLiteral("Otto/Attic")), ok);
        QVERIFY(ok);
        QCOMPARE(folder.rows(),
                 Moved(before, QStringLiteral("Mona/Desk/Taxes"), QStringLiteral("Otto/Attic")));
        // Reset so the next false shows that call's own outcome.
        ok = true;
        // Taxes is asked to move onto Otto/Attic, the parent it already has, and must be refused.
        MoveNodeRecord(Entry(QStringLiteral("Otto/Attic/Taxes")),
                       Entry(QStringLiteral("Otto/Attic")), ok);
        QVERIFY(!ok);
    }

    void actionsWithTheDataFileMissing() {
        ProgramFolder folder;
        // Each call below runs with no data file at all.
        QVERIFY(QFile::remove(folder.dataFile()));
        ScriptedMessages boxes;
        bool ok = true;
        // The Counter list {1} is never checked against rows; the missing file stops the paste
        // first.
        PasteMarkedRecords(Entry(QStringLiteral("Mona/Desk")), {1}, Entry(QStringLiteral("Pia")),
                           true, ok);
        QVERIFY(!ok);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt,
                 WriterFailureMessage(QStringLiteral("Could not find file '") + folder.dataFile() +
                                      QStringLiteral("'.")));
        // This failure is titled "Error!." and not with the program's title.
        QCOMPARE(boxes.at(0).title, QStringLiteral("Error!."));
        MoveNodeRecord(Entry(QStringLiteral("Mona/Desk")), Entry(QStringLiteral("Pia")), ok);
        QVERIFY(!ok);
        // MoveNodeRecord shows a second message box.
        QCOMPARE(boxes.count(), 2);
        // Neither call created the data file again.
        QVERIFY(!QFile::exists(folder.dataFile()));
    }
};

// QTEST_MAIN supplies main, which runs each private slot in turn, with every _data slot feeding
// its namesake one row at a time.
QTEST_MAIN(TestCopyAndPaste)
#include "tst_copy_and_paste.moc"
