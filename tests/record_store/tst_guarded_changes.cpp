/*
 * Exercises the guarded record procedures: editing a document, renaming and adding nodes, deleting
 * nodes and folder owners, and adding or renaming a folder owner. Each test seeds a temporary
 * ProgramFolder with kSampleTree and snapshots its rows as slash-joined paths. It sets up
 * ScriptedMessages to collect the message boxes shown and, where asked, to answer them, then calls
 * the procedure with its out flag set to the opposite of the expected result. It checks that flag,
 * the collected boxes, and the rows, which must equal the snapshot whenever the change is refused
 * or fails. Failures are forced by removing the data file or by SQLite triggers that RAISE(ABORT,
 * 'refused').
 */
#include "platform/app/app.h"
#include "record_store/database_access.h"
#include "record_store/encoding.h"
#include "record_store/guarded_changes.h"
#include "sample_catalogue.h"
#include "support/program_folder.h"
#include "support/scripted_messages.h"

#include <QFile>
#include <QTest>

namespace {

// Five names, one per level as the SQL columns show: owner Mona, cabinet Desk, hanging folder
// Bills, file folder Water, document Jan.
const QString kJan = QStringLiteral("Mona/Desk/Bills/Water/Jan");

// The description expected when the data file is gone; it quotes the file's full path, so it must
// be built from the same folder the test removed the file from.
QString missingFile(const ProgramFolder& folder) {
    return QStringLiteral("Could not find file '") + folder.dataFile() + QStringLiteral("'.");
}

// A refusal shows exactly one box with the given prompt, the "User Entry Error!" title, the
// critical icon and only an OK button; any extra box fails the count check.
void verifyRefusal(const ScriptedMessages& boxes, const QString& text) {
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.at(0).prompt, text);
    QCOMPARE(boxes.at(0).title, QStringLiteral("User Entry Error!"));
    QCOMPARE(boxes.at(0).icon(), int(vbCritical));
    QCOMPARE(boxes.at(0).buttonSet(), int(vbOKOnly));
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows for the slot
// of the same name, read back with QFETCH.
class TestGuardedChanges : public QObject {
    Q_OBJECT

private slots:
    // An edit whose new record equals the old one counts as a clash with itself, so it is refused
    // and nothing is written.
    void editRefusesAnIdenticalDocument() {
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        const QStringList before = folder.rows();
        ScriptedMessages boxes;
        // Starting at true means the test passes only if the procedure itself sets ok to false.
        bool ok = true;
        EditDocumentRecord(Entry(kJan), Entry(kJan), ok);
        QVERIFY(!ok);
        verifyRefusal(
            boxes, QStringLiteral("Cannot rename/edit Jan. The exact information you specified for "
                                  "Jan already exists. Please edit the information or press Cancel "
                                  "to exit."));
        QCOMPARE(folder.rows(), before);
    }

    // Name clashes ignore letter case: FEB clashes with the sibling Feb, and jan clashes with the
    // record's own name Jan.
    void editRefusesATakenName_data() {
        QTest::addColumn<QString>("newName");
        QTest::newRow("sibling's name") << "Feb";
        QTest::newRow("sibling's name in other case") << "FEB";
        QTest::newRow("own name in other case") << "jan";
    }

    // Each row changes the name and refuses it; the table must be left exactly as the snapshot.
    void editRefusesATakenName() {
        QFETCH(QString, newName);
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        const QStringList before = folder.rows();
        ScriptedMessages boxes;
        NodeRecord edited = Entry(kJan);
        edited.Document = newName;
        // Changing the comments as well means the records differ, so the refusal comes from the
        // name alone and not from an identical record.
        edited.Comments = QStringLiteral("changed too");
        bool ok = true;
        EditDocumentRecord(Entry(kJan), edited, ok);
        QVERIFY(!ok);
        // The prompt names the old document, Jan, and then the new name as typed, for example FEB
        // and not Feb.
        verifyRefusal(boxes, QStringLiteral("Cannot rename/edit Jan. The exact information you "
                                            "specified for ") +
                                 newName +
                                 QStringLiteral(" already exists. Please edit the information or "
                                                "press Cancel to exit."));
        QCOMPARE(folder.rows(), before);
    }

    // One row per field; only the named field differs from the stored Jan record, and each edit
    // must be accepted.
    void editAllowsAChangeOfTheOtherFields_data() {
        QTest::addColumn<QString>("field");
        QTest::newRow("date") << "date";
        QTest::newRow("active flag") << "active";
        QTest::newRow("comments") << "comments";
        QTest::newRow("link") << "link";
        QTest::newRow("new free name") << "name";
    }

    void editAllowsAChangeOfTheOtherFields() {
        QFETCH(QString, field);
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        NodeRecord edited = Entry(kJan);
        if (field == QLatin1String("date"))
            edited.Document_Date = QDate(2010, 10, 10);
        else if (field == QLatin1String("active"))
            edited.Active_Document = QStringLiteral("NO");
        else if (field == QLatin1String("comments"))
            edited.Comments = QStringLiteral("it's paid");
        else if (field == QLatin1String("link"))
            edited.Document_Link_HadDocumentLink = true;
        else
            edited.Document = QStringLiteral("January's");
        // Starting at false means only the procedure's own success can set ok.
        bool ok = false;
        EditDocumentRecord(Entry(kJan), edited, ok);
        QVERIFY(ok);
        // Names are stored encoded, so the edited row is found by the encoded document name:
        // "January's" holds an apostrophe, which encodes as in
        // addFolderOwnerWithoutADuplicateCheck, where O'Hara is stored as Och39Hara.
        const QVariantList names{QStringLiteral("Mona"), QStringLiteral("Desk"),
                                 QStringLiteral("Water"), EncodeSpecialChars(edited.Document)};
        const QString row = QStringLiteral(
            "FROM records WHERE Folder_Owner = ? AND File_Cabinet = ? AND Hanging_Folder = "
            "'Bills' AND File_Folder = ? AND Document = ?");
        // Reading back date, flag and comments from the row with the new name proves the edit
        // updated all fields, whichever one was changed.
        QCOMPARE(folder.value(QStringLiteral("SELECT Document_Date ") + row, names),
                 QVariant(edited.Document_Date));
        QCOMPARE(folder.value(QStringLiteral("SELECT Active_Document ") + row, names),
                 QVariant(edited.Active_Document));
        // Comments are stored encoded as well, so the expected value is passed through
        // EncodeSpecialChars.
        QCOMPARE(folder.value(QStringLiteral("SELECT Comments ") + row, names),
                 QVariant(EncodeSpecialChars(edited.Comments)));
        // The sample tree holds Jan in three places (Mona's Desk and Shelf, Otto's Desk). A rename
        // leaves two; any other edit must keep three, so the edit neither adds a row nor drops
        // one.
        QCOMPARE(RowsWhere(folder, QStringLiteral("Document = 'Jan'")).size(),
                 field == QLatin1String("name") ? 2 : 3);
    }

    // With the data file removed, a rename reports the bare description under the application
    // title, while an edit that keeps the name reports it wrapped by WriterFailureMessage under
    // "Error!.".
    void editWithTheDataFileMissing() {
        ProgramFolder folder;
        QVERIFY(QFile::remove(folder.dataFile()));
        ScriptedMessages boxes;
        NodeRecord edited = Entry(kJan);
        edited.Document = QStringLiteral("February");
        // Set to true once and reused: each call must itself set ok back to false.
        bool ok = true;
        EditDocumentRecord(Entry(kJan), edited, ok);
        QVERIFY(!ok);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt, missingFile(folder));
        QCOMPARE(boxes.at(0).title, App::Title());

        edited = Entry(kJan);
        edited.Comments = QStringLiteral("note");
        EditDocumentRecord(Entry(kJan), edited, ok);
        QVERIFY(!ok);
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(boxes.at(1).prompt, WriterFailureMessage(missingFile(folder)));
        QCOMPARE(boxes.at(1).title, QStringLiteral("Error!."));
        // Neither failed attempt may recreate the removed data file.
        QVERIFY(!QFile::exists(folder.dataFile()));
    }

    // Names clash only among siblings of the same level: Taxes is a sibling of Bills under Desk,
    // "shelf" matches the cabinet Shelf in another letter case, and Power is a sibling of Water.
    void renameRefusesATakenName_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("newName");
        QTest::newRow("sibling's name") << "Mona/Desk/Bills"
                                        << "Taxes";
        QTest::newRow("current name") << "Mona/Desk/Bills"
                                      << "Bills";
        QTest::newRow("current name in other case") << "Mona/Desk/Bills"
                                                    << "BILLS";
        QTest::newRow("cabinet") << "Mona/Desk"
                                 << "shelf";
        QTest::newRow("file folder") << "Mona/Desk/Bills/Water"
                                     << "Power";
    }

    void renameRefusesATakenName() {
        QFETCH(QString, entry);
        QFETCH(QString, newName);
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        const QStringList before = folder.rows();
        ScriptedMessages boxes;
        bool ok = true;
        RenameNodeChecked(Entry(entry), newName, ok);
        QVERIFY(!ok);
        // The old name in the prompt is the last part of the entry path, for example Bills from
        // "Mona/Desk/Bills".
        verifyRefusal(boxes, QStringLiteral("Cannot rename ") +
                                 entry.section(QLatin1Char('/'), -1) +
                                 QStringLiteral(". The new name you specified, ") + newName +
                                 QStringLiteral(", already exists. Please specify a different "
                                                "name."));
        QCOMPARE(folder.rows(), before);
    }

    void renameToAFreeName() {
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        const QStringList before = folder.rows();
        bool ok = false;
        // Taxes is taken in the Desk cabinet only.
        RenameNodeChecked(Entry(QStringLiteral("Mona/Shelf/Bills")), QStringLiteral("Taxes"), ok);
        QVERIFY(ok);
        // Renamed gives the expected rows: the snapshot with the Shelf hanging folder and every
        // row beneath it carrying Taxes.
        QCOMPARE(folder.rows(),
                 Renamed(before, QStringLiteral("Mona/Shelf/Bills"), QStringLiteral("Taxes")));
    }

    // A rename that cannot read the data file reports it through ReaderFailureMessage under the
    // application title and sets ok to false.
    void renameWithTheDataFileMissing() {
        ProgramFolder folder;
        QVERIFY(QFile::remove(folder.dataFile()));
        ScriptedMessages boxes;
        bool ok = true;
        RenameNodeChecked(Entry(QStringLiteral("Mona/Desk")), QStringLiteral("Bureau"), ok);
        QVERIFY(!ok);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt, ReaderFailureMessage(missingFile(folder)));
        QCOMPARE(boxes.at(0).title, App::Title());
    }

    // Each path ends in a name that a sibling under the same parent already has; dESK and OTTO
    // show that the check ignores letter case, for owners too.
    void addRefusesATakenName_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("cabinet") << "Mona/Desk";
        QTest::newRow("cabinet in other case") << "Mona/dESK";
        QTest::newRow("hanging folder") << "Mona/Shelf/Bills";
        QTest::newRow("file folder") << "Otto/Desk/Bills/Water";
        QTest::newRow("document") << "Mona/Desk/Bills/Power/Mar";
        QTest::newRow("owner") << "OTTO";
    }

    void addRefusesATakenName() {
        QFETCH(QString, path);
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        const QStringList before = folder.rows();
        ScriptedMessages boxes;
        // The new name is the path's last part, for example Mar from "Mona/Desk/Bills/Power/Mar";
        // the entry and the name are passed separately.
        const QString name = path.section(QLatin1Char('/'), -1);
        bool ok = true;
        AddNodeChecked(Entry(path), name, ok);
        QVERIFY(!ok);
        verifyRefusal(boxes, QStringLiteral("Cannot add ") + name +
                                 QStringLiteral(". The name already exists. Please specify a "
                                                "different name."));
        QCOMPARE(folder.rows(), before);
    }

    // Names taken only under another parent are free: Desk belongs to Mona and not to Pia, and
    // Bills exists under Desk but not under Otto's Attic.
    void addAFreeName_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("cabinet another owner has") << "Pia/Desk";
        QTest::newRow("hanging folder another cabinet has") << "Otto/Attic/Bills";
        QTest::newRow("document") << "Mona/Desk/Bills/Power/Apr";
        // Ten apostrophes, each encoded as four characters (the ch39 seen in Och39Hara), give
        // forty stored characters, which still fit. addATooLongName uses eleven (forty-four) and
        // is refused.
        QTest::newRow("forty encoded characters") << "Mona/''''''''''";
        QTest::newRow("every special character") << "Mona/a'b[c]d#e*f%g|h*";
    }

    void addAFreeName() {
        QFETCH(QString, path);
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        const QStringList before = folder.rows();
        bool ok = false;
        AddNodeChecked(Entry(path), path.section(QLatin1Char('/'), -1), ok);
        QVERIFY(ok);
        // Rows are stored with each name encoded, so the expected new row is every path part
        // encoded and joined with '/'.
        QStringList stored;
        for (const QString& name : path.split(QLatin1Char('/')))
            stored.append(EncodeSpecialChars(name));
        // Exactly one row is appended and every earlier row stays as it was.
        QCOMPARE(folder.rows(), before + QStringList{stored.join(QLatin1Char('/'))});
    }

    // Eleven apostrophes encode to forty-four characters; the insert is refused with a single box
    // under the application title whose text mentions the field being too small.
    void addATooLongName() {
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        const QStringList before = folder.rows();
        ScriptedMessages boxes;
        bool ok = true;
        AddNodeChecked(Entry(QStringLiteral("Mona/'''''''''''")), QStringLiteral("'''''''''''"),
                       ok);
        QVERIFY(!ok);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).title, App::Title());
        QVERIFY(boxes.at(0).prompt.contains(QStringLiteral("too small")));
        QCOMPARE(folder.rows(), before);
    }

    // Adding needs a read for the duplicate check; with the file gone that read fails through
    // ReaderFailureMessage, and the file must not be recreated.
    void addWithTheDataFileMissing() {
        ProgramFolder folder;
        QVERIFY(QFile::remove(folder.dataFile()));
        ScriptedMessages boxes;
        bool ok = true;
        AddNodeChecked(Entry(QStringLiteral("Mona/Desk")), QStringLiteral("Desk"), ok);
        QVERIFY(!ok);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt, ReaderFailureMessage(missingFile(folder)));
        QVERIFY(!QFile::exists(folder.dataFile()));
    }

    // The node rows go through DeleteNodeConfirmed, the owner rows through
    // DeleteFolderOwnerConfirmed. Documents get a generic question, folders and owners one that
    // names them; answer, question and title are unused when ask is false.
    void deleteQuestions_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("ask");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("title");
        const QString document = QStringLiteral("Are you sure you want to delete the selected "
                                                "document(s)?");
        const QString folder = QStringLiteral("Are you sure you want to delete Bills, with all its "
                                              "contents?");
        const QString owner = QStringLiteral("Are you sure you want to delete Mona with all its "
                                             "related contents?");
        const QString documentTitle = QStringLiteral("Confirm Document Delete");
        const QString folderTitle = QStringLiteral("Confirm Folder Delete");
        const QString ownerTitle = QStringLiteral("Confirm Folder Owner Delete");
        const QString jan = kJan;
        const QString bills = QStringLiteral("Mona/Desk/Bills");
        const QString mona = QStringLiteral("Mona");
        QTest::newRow("document, Yes")
            << "node" << jan << true << int(vbYes) << document << documentTitle;
        QTest::newRow("document, No")
            << "node" << jan << true << int(vbNo) << document << documentTitle;
        QTest::newRow("document, not asked") << "node" << jan << false << 0 << ""
                                             << "";
        QTest::newRow("folder, Yes")
            << "node" << bills << true << int(vbYes) << folder << folderTitle;
        QTest::newRow("folder, No")
            << "node" << bills << true << int(vbNo) << folder << folderTitle;
        QTest::newRow("folder, not asked") << "node" << bills << false << 0 << ""
                                           << "";
        QTest::newRow("owner, Yes") << "owner" << mona << true << int(vbYes) << owner << ownerTitle;
        QTest::newRow("owner, No") << "owner" << mona << true << int(vbNo) << owner << ownerTitle;
        QTest::newRow("owner, not asked") << "owner" << mona << false << 0 << ""
                                          << "";
    }

    // Every row must delete the entry's rows exactly when the question is skipped or answered Yes,
    // and must ask at most once.
    void deleteQuestions() {
        QFETCH(QString, procedure);
        QFETCH(QString, entry);
        QFETCH(bool, ask);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(QString, title);
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        const QStringList before = folder.rows();
        ScriptedMessages boxes;
        // An answer is scripted only when a question is expected, so an unexpected box shows up in
        // the count.
        if (ask)
            boxes.answer(answer);
        // Deletion must happen when no question is asked, or when the answer is Yes.
        const bool yes = !ask || answer == vbYes;
        // Starts at the value the procedure must not leave.
        bool deleted = !yes;
        if (procedure == QLatin1String("node"))
            DeleteNodeConfirmed(Entry(entry), ask, deleted);
        else
            DeleteFolderOwnerConfirmed(Entry(entry), ask, deleted);
        // A skipped question must show no box at all.
        QCOMPARE(boxes.count(), ask ? 1 : 0);
        if (ask) {
            QCOMPARE(boxes.at(0).prompt, question);
            QCOMPARE(boxes.at(0).title, title);
            QCOMPARE(boxes.at(0).buttonSet(), int(vbYesNo));
            // A Yes/No question with no icon and the first button, Yes, as default.
            QCOMPARE(boxes.at(0).icon(), 0);
            QCOMPARE(boxes.at(0).defaultButton(), int(vbDefaultButton1));
        }
        QCOMPARE(deleted, yes);
        // Without removes from the snapshot the entry's row and every row beneath it.
        QCOMPARE(folder.rows(), yes ? Without(before, entry) : before);
    }

    // The third row scripts Yes but makes the last entry's deletion fail, so the whole action must
    // be undone.
    void deleteOfSeveralEntriesIsOneAction_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("refused");
        QTest::newRow("Yes") << int(vbYes) << false;
        QTest::newRow("No") << int(vbNo) << false;
        QTest::newRow("the last one refused") << int(vbYes) << true;
    }

    // The first entry's question speaks for all; all of them go, or none.
    void deleteOfSeveralEntriesIsOneAction() {
        QFETCH(int, answer);
        QFETCH(bool, refused);
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        // The trigger aborts deleting any row whose document is Mar; Mona/Desk/Bills/Power/Mar
        // lies under the third entry, so the failure comes after the two documents were handled.
        if (refused)
            folder.sql(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON records WHEN "
                                      "OLD.Document = 'Mar' BEGIN SELECT RAISE(ABORT, "
                                      "'refused'); END"));
        const QStringList before = folder.rows();
        // Two documents of Water and the file folder Power: the expected rows drop all three
        // subtrees.
        const QStringList entries{kJan, QStringLiteral("Mona/Desk/Bills/Water/Feb"),
                                  QStringLiteral("Mona/Desk/Bills/Power")};
        QList<NodeRecord> records;
        QStringList after = before;
        for (const QString& entry : entries) {
            records.append(Entry(entry));
            after = Without(after, entry);
        }
        ScriptedMessages boxes;
        boxes.answer(answer);
        // Starts at the opposite of the expected outcome, so only the procedure can make the
        // comparison pass.
        bool deleted = refused || answer != vbYes;
        DeleteNodesConfirmed(records, true, deleted);
        // A refused deletion adds a second box: the trigger's message wrapped by
        // WriterFailureMessage under the application title.
        QCOMPARE(boxes.count(), refused ? 2 : 1);
        QCOMPARE(boxes.at(0).prompt,
                 QStringLiteral("Are you sure you want to delete the selected document(s)?"));
        if (refused) {
            QCOMPARE(boxes.at(1).prompt, WriterFailureMessage(QStringLiteral("refused")));
            QCOMPARE(boxes.at(1).title, App::Title());
        }
        const bool yes = answer == vbYes && !refused;
        QCOMPARE(deleted, yes);
        // After a refusal even the two documents deleted before Mar must be back, since the rows
        // must equal the snapshot.
        QCOMPARE(folder.rows(), yes ? after : before);
    }

    // The stored date carries a time of day as text; deletion must still find the row from the
    // record that Entry builds.
    void deleteOfADocumentWhoseDateHoldsATimeOfDay() {
        ProgramFolder folder;
        // Only the file folder chain is seeded, so the added row is the only Jan in the table.
        folder.addTree({QStringLiteral("Mona/Desk/Bills/Water")});
        folder.addRow(kJan,
                      {{QStringLiteral("Active_Document"), QStringLiteral("YES")},
                       {QStringLiteral("Document_Date"), QStringLiteral("2004-03-04T10:30:00")},
                       {QStringLiteral("Comments"), QString()}});
        bool deleted = false;
        DeleteNodeConfirmed(Entry(kJan), false, deleted);
        QVERIFY(deleted);
        QVERIFY(!folder.rows().contains(kJan));
    }

    // A document stored without comments (Null) is the document of a record without comments;
    // a record with an empty comment text names another one and deletes nothing.
    void deleteOfADocumentWithoutComments() {
        ProgramFolder folder;
        folder.addTree({QStringLiteral("Mona/Desk/Bills/Water")});
        folder.addRow(kJan, {{QStringLiteral("Active_Document"), QStringLiteral("YES")},
                             {QStringLiteral("Document_Date"), kSampleDate},
                             {QStringLiteral("Comments"), QVariant()}});
        bool deleted = false;
        DeleteNodeConfirmed(Entry(kJan), false, deleted);
        QVERIFY(deleted);
        // Four chain rows plus Jan are still present: the record from Entry matched no row, yet
        // deleted is true.
        QCOMPARE(folder.rows().size(), 5);
        NodeRecord withoutComments = Entry(kJan);
        // clear() leaves the comments empty, and this record now matches the row stored with Null
        // comments, which the next call removes.
        withoutComments.Comments.clear();
        DeleteNodeConfirmed(withoutComments, false, deleted);
        QVERIFY(deleted);
        QCOMPARE(folder.rows().size(), 4);
    }

    // Deleting an owner writes without a read first, so the missing file is reported as a writer
    // failure under the application title, and deleted becomes false.
    void deleteWithTheDataFileMissing() {
        ProgramFolder folder;
        QVERIFY(QFile::remove(folder.dataFile()));
        ScriptedMessages boxes;
        bool deleted = true;
        DeleteFolderOwnerConfirmed(Entry(QStringLiteral("Mona")), false, deleted);
        QVERIFY(!deleted);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt, WriterFailureMessage(missingFile(folder)));
        QCOMPARE(boxes.at(0).title, App::Title());
    }

    // Adding Mona again succeeds and adds a second Mona row. O'Hara is stored encoded as
    // Och39Hara, in a row where every other level and field checked here is NULL.
    void addFolderOwnerWithoutADuplicateCheck() {
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        const QStringList before = folder.rows();
        bool ok = false;
        AddFolderOwnerRecord(QStringLiteral("Mona"), ok);
        QVERIFY(ok);
        AddFolderOwnerRecord(QStringLiteral("O'Hara"), ok);
        QVERIFY(ok);
        QCOMPARE(folder.rows(), before + QStringList({"Mona", "Och39Hara"}));
        QCOMPARE(folder.value(QStringLiteral("SELECT count(*) FROM records WHERE Folder_Owner = "
                                             "'Och39Hara' AND File_Cabinet IS NULL AND "
                                             "Document_Date IS NULL AND Comments IS NULL AND "
                                             "Active_Document IS NULL")),
                 QVariant(1));
    }

    void renameFolderOwner() {
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        const QStringList before = folder.rows();
        bool ok = false;
        RenameFolderOwner(Entry(QStringLiteral("Mona")), QStringLiteral("Nina"), ok);
        QVERIFY(ok);
        // The expected rows are the snapshot with Mona and her whole tree renamed to Nina, plus
        // one more bare Nina owner row.
        QCOMPARE(folder.rows(), Renamed(before, QStringLiteral("Mona"), QStringLiteral("Nina")) +
                                    QStringList{"Nina"});
    }

    // The owner's own name is refused like another owner's, and pia matches Pia whatever the
    // letter case.
    void renameFolderOwnerRefusesAnotherOwnersName_data() {
        QTest::addColumn<QString>("newName");
        QTest::newRow("another owner's name") << "Otto";
        QTest::newRow("in other letter case") << "pia";
        QTest::newRow("own name") << "Mona";
    }

    void renameFolderOwnerRefusesAnotherOwnersName() {
        QFETCH(QString, newName);
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        const QStringList before = folder.rows();
        ScriptedMessages boxes;
        bool ok = true;
        RenameFolderOwner(Entry(QStringLiteral("Mona")), newName, ok);
        QVERIFY(!ok);
        verifyRefusal(boxes, QStringLiteral("Cannot rename Mona. The new name you specified, ") +
                                 newName +
                                 QStringLiteral(", already exists. Please specify a different "
                                                "name."));
        QCOMPARE(folder.rows(), before);
    }

    // Each row lists trigger conditions; together they make the insert, the update of Mar, or both
    // the update and any deletion fail.
    void renameFolderOwnerFailures_data() {
        QTest::addColumn<QStringList>("triggers");
        QTest::newRow("insertion refused") << QStringList{"BEFORE INSERT ON records"};
        QTest::newRow("rename refused")
            << QStringList{"BEFORE UPDATE ON records WHEN OLD.Document = 'Mar'"};
        // As after a crash between the two steps: nothing can be taken back by a later write.
        QTest::newRow("rename refused, no deletion possible") << QStringList{
            "BEFORE UPDATE ON records WHEN OLD.Document = 'Mar'", "BEFORE DELETE ON records"};
    }

    void renameFolderOwnerFailures() {
        QFETCH(QStringList, triggers);
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        // Triggers are named refuse0, refuse1 and so on, so several can exist at once; each aborts
        // with the text 'refused'.
        for (qsizetype i = 0; i < triggers.size(); ++i)
            folder.sql(QStringLiteral("CREATE TRIGGER refuse%1 %2 BEGIN SELECT RAISE(ABORT, "
                                      "'refused'); END")
                           .arg(i)
                           .arg(triggers.at(i)));
        const QStringList before = folder.rows();
        ScriptedMessages boxes;
        bool ok = true;
        RenameFolderOwner(Entry(QStringLiteral("Mona")), QStringLiteral("Nina"), ok);
        QVERIFY(!ok);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt, WriterFailureMessage(QStringLiteral("refused")));
        QCOMPARE(boxes.at(0).title, App::Title());
        // Whichever step fails, one writer-failure box appears and the table must equal the
        // snapshot, even when no deletion is possible.
        QCOMPARE(folder.rows(), before);
    }

    // Renaming an owner reads first, so a missing file gives a ReaderFailureMessage and the file
    // stays absent.
    void renameFolderOwnerWithTheDataFileMissing() {
        ProgramFolder folder;
        QVERIFY(QFile::remove(folder.dataFile()));
        ScriptedMessages boxes;
        bool ok = true;
        RenameFolderOwner(Entry(QStringLiteral("Mona")), QStringLiteral("Nina"), ok);
        QVERIFY(!ok);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt, ReaderFailureMessage(missingFile(folder)));
        QVERIFY(!QFile::exists(folder.dataFile()));
    }
};

// QTEST_MAIN supplies main(); the .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestGuardedChanges)
#include "tst_guarded_changes.moc"
