/*
 * Drives Cut, Copy and Paste in the main window through Ctrl keys, menu actions and the toolbar
 * over a small catalogue, then checks the rows, the Record_Marked flags, the tree, the list and
 * the Paste commands. Cut and Copy mark the chosen rows. A paste that passes the target check asks
 * Confirm Replace, then copies or moves only the rows this window marked, and the marks move to
 * the new selection. Several tests change marks, or add a trigger, directly in the data file
 * between steps, as another program on the same file would, and then check that the paste touches
 * none of that program's rows. Each test builds its own Catalogue, so the data file, settings and
 * window are fresh.
 */
#include "shown_catalogue.h"

#include "explorer/document_rows.h"
#include "platform/app/app.h"
#include "printing/frmPrint.h"
#include "record_store/database_access.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

namespace {

// Node keys name a level and then the path's names joined by '|'.
const QString kWater = QStringLiteral("File Folder: Ann|Desk|Bills|Water");
const QString kPower = QStringLiteral("File Folder: Ann|Desk|Bills|Power");
const QString kTaxes = QStringLiteral("Hanging Folder: Ann|Desk|Taxes");
// The question asked before every paste that gets past the target check, whether it copies or
// moves.
const QString kConfirmReplace =
    QStringLiteral("If the files in the existing folder have the same name as files in the "
                   "target folder, they will be replaced. Do you still want to continue?");

// The text a paste reports when the marked rows are no longer the ones this window cut or copied.
const QString kNothingToPaste =
    QStringLiteral("The entries that were cut or copied are no longer marked in their place. "
                   "Please cut or copy them again.");

// Checks every part of the Confirm Replace box: Yes and No buttons, the question icon, and Yes as
// the default.
void verifyConfirmReplace(const MessageBoxRequest& box) {
    QCOMPARE(box.prompt, kConfirmReplace);
    QCOMPARE(box.title, QStringLiteral("Confirm Replace"));
    QCOMPARE(box.buttonSet(), int(vbYesNo));
    QCOMPARE(box.icon(), int(vbQuestion));
    QCOMPARE(box.defaultButton(), int(vbDefaultButton1));
}

} // namespace

class TestClipboard : public QObject {
    Q_OBJECT

private slots:
    // Both places hold the folder afterwards; the copies left behind keep the link.
    void copyAndPasteAFileFolder() {
        Catalogue explorer({"Ann/Desk/Bills/Water", "Ann/Desk/Taxes/Old"});
        // Gives the folder a document with a link, so the test can show the link travels with the
        // copy.
        explorer.folder.addRow(QStringLiteral("Ann/Desk/Bills/Water/Jan"),
                               {{QStringLiteral("Document_Date"), QDate(2004, 1, 2)},
                                {QStringLiteral("Document_Link"), QStringLiteral("/srv/jan.pdf")}});
        explorer.press(kWater);
        // With the tree focused, Ctrl+C copies the pressed node and every row below it.
        explorer.key(Qt::Key_C);
        // Paste is enabled as soon as anything has been cut or copied.
        QVERIFY(explorer.window->mnuPaste->isEnabled());
        QCOMPARE(explorer.marked(),
                 (QStringList{"Ann/Desk/Bills/Water", "Ann/Desk/Bills/Water/Jan"}));
        explorer.press(kTaxes);
        ScriptedMessages boxes;
        // Queued before the key, so Confirm Replace is answered Yes.
        boxes.answer(vbYes);
        explorer.key(Qt::Key_V);
        QCOMPARE(boxes.count(), 1);
        verifyConfirmReplace(boxes.at(0));
        // A copy leaves Water in Bills and adds a second Water under Taxes, each with its Jan.
        QCOMPARE(explorer.sorted(QStringLiteral("File_Folder = 'Water'")),
                 (QStringList{"Ann/Desk/Bills/Water", "Ann/Desk/Bills/Water/Jan",
                              "Ann/Desk/Taxes/Water", "Ann/Desk/Taxes/Water/Jan"}));
        // Two rows share the link, and the one left in Bills still holds it.
        QCOMPARE(explorer.folder.value(QStringLiteral(
                     "SELECT count(*) FROM records WHERE Document_Link = '/srv/jan.pdf'")),
                 QVariant(2));
        QCOMPARE(explorer.folder.value(
                     QStringLiteral("SELECT Document_Link FROM records WHERE Document = 'Jan' "
                                    "AND Hanging_Folder = 'Bills'")),
                 QVariant(QStringLiteral("/srv/jan.pdf")));
        // The tree is rebuilt with the target selected; the list is empty and Paste is off.
        QCOMPARE(explorer.window->selectedNode(), explorer.node(kTaxes));
        QCOMPARE(explorer.window->mCurrentNode, kTaxes);
        // Water is added under Taxes after Old.
        QCOMPARE(explorer.children(kTaxes), (QStringList{"Old", "Water"}));
        QCOMPARE(explorer.children(QStringLiteral("Hanging Folder: Ann|Desk|Bills")),
                 QStringList{"Water"});
        QCOMPARE(explorer.window->ListView1->topLevelItemCount(), 0);
        QVERIFY(!explorer.window->mnuPaste->isEnabled());
        // The marks moved to the current selection.
        QCOMPARE(explorer.marked(),
                 (QStringList{"Ann/Desk/Taxes", "Ann/Desk/Taxes/Old", "Ann/Desk/Taxes/Water",
                              "Ann/Desk/Taxes/Water/Jan"}));
    }

    void cutAndPasteACabinetToAnotherOwner() {
        Catalogue explorer({"Ann/Desk/Bills/Water/Jan", "Ann/Shelf", "Bo"});
        const QString desk = QStringLiteral("File Cabinet: Ann|Desk");
        const QString bo = QStringLiteral("Folder Owner: Bo");
        explorer.press(desk);
        // Cut is reached here through the menu action and Paste through toolbar button 9. Both
        // lead to the same outcome as the keys.
        explorer.window->mnuCut->trigger();
        explorer.press(bo);
        ScriptedMessages boxes;
        boxes.answer(vbYes);
        explorer.window->Toolbar1_ButtonClick(9);
        QCOMPARE(boxes.count(), 1);
        // The whole cabinet moves from Ann to Bo with everything below it. Ann keeps only Shelf,
        // and no Desk row is left under Ann.
        QCOMPARE(explorer.sorted(QString()),
                 (QStringList{"Ann", "Ann/Shelf", "Bo", "Bo/Desk", "Bo/Desk/Bills",
                              "Bo/Desk/Bills/Water", "Bo/Desk/Bills/Water/Jan"}));
        QCOMPARE(explorer.children(bo), QStringList{"Desk"});
        QCOMPARE(explorer.children(QStringLiteral("Folder Owner: Ann")), QStringList{"Shelf"});
        QCOMPARE(explorer.window->selectedNode(), explorer.node(bo));
        QVERIFY(!explorer.window->mnuPaste->isEnabled());
    }

    // Cut documents show dimmed; pasted on another file folder they move, the list shows
    // the target's documents, and the tree is not rebuilt.
    void cutAndPasteTwoDocuments() {
        const QString water = QStringLiteral("Ann/Desk/Bills/Water/");
        Catalogue explorer(
            {water + "Jan", water + "Feb", water + "Mar", "Ann/Desk/Bills/Power/Apr"});
        explorer.press(kWater);
        // Selecting rows focuses the list, so Ctrl+X cuts those documents, not the folder pressed
        // in the tree.
        explorer.selectRows({"Jan", "Mar"});
        explorer.key(Qt::Key_X);
        // Only the cut documents show dimmed, and the uncut Feb does not.
        QCOMPARE(explorer.ghosted(), (QStringList{"Jan", "Mar"}));
        QCOMPARE(explorer.marked(), (QStringList{water + "Jan", water + "Mar"}));
        // Held so the test can show afterwards that the same item still exists, meaning the tree
        // was not rebuilt.
        QTreeWidgetItem* power = explorer.node(kPower);
        explorer.press(kPower);
        ScriptedMessages boxes;
        boxes.answer(vbYes);
        explorer.key(Qt::Key_V);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(explorer.sorted(QStringLiteral("File_Folder = 'Power' AND Document IS NOT NULL")),
                 (QStringList{"Ann/Desk/Bills/Power/Apr", "Ann/Desk/Bills/Power/Jan",
                              "Ann/Desk/Bills/Power/Mar"}));
        QCOMPARE(explorer.listed(), (QStringList{"Apr", "Jan", "Mar"}));
        QCOMPARE(explorer.node(kPower), power);
        // The status panel's count includes the two pasted documents.
        QCOMPARE(explorer.window->statusPanelText(1), QStringLiteral(" 3 documents found."));
        // The paste is spent: the Edit menu, the popup menu and the toolbar all say so.
        QVERIFY(!explorer.window->mnuPaste->isEnabled());
        QVERIFY(!explorer.window->mnuPopupPaste->isEnabled());
        QVERIFY(!explorer.window->toolbarButton(9)->isEnabled());
    }

    // Answering No leaves the rows and the marks as the cut set them, and Paste stays enabled for
    // another try.
    void answeringNoChangesNothing() {
        Catalogue explorer({"Ann/Desk/Bills/Water/Jan", "Ann/Desk/Taxes"});
        explorer.press(kWater);
        explorer.key(Qt::Key_X);
        explorer.press(kTaxes);
        const QStringList rows = explorer.folder.rows();
        ScriptedMessages boxes;
        boxes.answer(vbNo);
        explorer.key(Qt::Key_V);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(explorer.folder.rows(), rows);
        QCOMPARE(explorer.marked(),
                 (QStringList{"Ann/Desk/Bills/Water", "Ann/Desk/Bills/Water/Jan"}));
        QVERIFY(explorer.window->mnuPaste->isEnabled());
        // The list title is empty once the paste is declined.
        QCOMPARE(explorer.window->lblMediaContent->text(), QString());
    }

    // Pasting documents onto their own folder: with the tree focused the paste is refused
    // with a box and nothing changes; with a document of the list selected it is cancelled.
    void pasteOnARefusedTarget() {
        const QString water = QStringLiteral("Ann/Desk/Bills/Water/");
        Catalogue explorer({water + "Jan", water + "Feb"});
        explorer.press(kWater);
        explorer.selectRows({"Jan"});
        explorer.key(Qt::Key_X);
        // With the tree focused, the target is Water itself, the documents' own folder. The paste
        // is refused with an OK-only box and no Confirm Replace.
        explorer.window->tv1->setFocus(Qt::MouseFocusReason);
        ScriptedMessages boxes;
        explorer.key(Qt::Key_V);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt,
                 QStringLiteral("Cannot perform the paste operation on this node.\r\nYou must "
                                "selected a corresponding node in order to paste the data."));
        QCOMPARE(boxes.at(0).title, QStringLiteral("User Error."));
        QCOMPARE(boxes.at(0).icon(), int(vbCritical));
        QCOMPARE(boxes.at(0).buttonSet(), int(vbOKOnly));
        QCOMPARE(explorer.marked(), QStringList{water + "Jan"});
        QCOMPARE(explorer.ghosted(), QStringList{"Jan"});
        QVERIFY(explorer.window->mnuPaste->isEnabled());

        // With the list focused but nothing selected the paste ends silently.
        explorer.selectRows({});
        explorer.key(Qt::Key_V);
        QCOMPARE(explorer.marked(), QStringList{water + "Jan"});
        QVERIFY(explorer.window->mnuPaste->isEnabled());

        // Pasting onto Feb, a document in the same folder, cancels the paste. The marks and
        // dimming are cleared and Paste is turned off, all without a box.
        explorer.selectRows({"Feb"});
        explorer.key(Qt::Key_V);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(explorer.marked(), QStringList());
        QCOMPARE(explorer.ghosted(), QStringList());
        QVERIFY(!explorer.window->mnuPaste->isEnabled());
    }

    // A failed copy reports itself and never goes on to move the originals.
    void aFailedCopyMovesNothing() {
        Catalogue explorer({"Ann/Desk/Bills/Water/Jan", "Ann/Desk/Taxes"});
        explorer.press(kWater);
        explorer.key(Qt::Key_C);
        // The trigger is added after the copy marked its rows, so only the paste's inserts abort.
        explorer.folder.sql(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON records BEGIN "
                                           "SELECT RAISE(ABORT, 'disk full'); END"));
        explorer.press(kTaxes);
        const QStringList rows = explorer.folder.rows();
        QTreeWidgetItem* taxes = explorer.node(kTaxes);
        ScriptedMessages boxes;
        boxes.answer(vbYes);
        explorer.key(Qt::Key_V);
        // The first box is Confirm Replace and the second reports the writer's failure with the
        // trigger's text.
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(boxes.at(1).prompt, WriterFailureMessage(QStringLiteral("disk full")));
        QCOMPARE(boxes.at(1).title, QStringLiteral("Error!."));
        QCOMPARE(explorer.folder.rows(), rows);
        // Paste stays enabled and the tree keeps the same Taxes item, so nothing was rebuilt and
        // the paste can be retried.
        QVERIFY(explorer.window->mnuPaste->isEnabled());
        QCOMPARE(explorer.node(kTaxes), taxes);
    }

    // Answered No, a paste onto a file folder leaves its documents listed under an empty title.
    void answeringNoEmptiesTheListTitle() {
        Catalogue explorer({"Ann/Desk/Bills/Water/Jan", "Ann/Desk/Bills/Power/Apr"});
        explorer.press(kWater);
        explorer.selectRows({"Jan"});
        explorer.window->mnuCut->trigger();
        explorer.press(kPower);
        // Pressing a file folder titles the list with its path, written with backslashes.
        QCOMPARE(explorer.window->lblMediaContent->text(),
                 QStringLiteral("Contents of: Ann\\Desk\\Bills\\Power"));
        const QStringList rows = explorer.folder.rows();
        ScriptedMessages boxes;
        boxes.answer(vbNo);
        explorer.window->mnuPaste->trigger();
        QCOMPARE(boxes.count(), 1);
        verifyConfirmReplace(boxes.at(0));
        QCOMPARE(explorer.folder.rows(), rows);
        QCOMPARE(explorer.window->lblMediaContent->text(), QString());
        // Both the list title and the status text above the list are cleared by the No, while
        // Power's document stays listed.
        QCOMPARE(explorer.window->StatusBarListViewTop->text(), QString());
        QCOMPARE(explorer.listed(), QStringList{"Apr"});
        QVERIFY(explorer.window->mnuPaste->isEnabled());
    }

    // Another program on the same data file cut a whole cabinet after this window cut one
    // document: what is marked is no longer this window's clipboard, so the paste moves
    // nothing and says so.
    void aPasteOfMarksThatAreNotTheClipboardsMovesNothing() {
        Catalogue explorer({"Ann/Desk/Bills/Water/Jan", "Ann/Desk/Bills/Power/Apr",
                            "Ann/Shelf/Old/Notes/Minutes", "Ann/Shelf/Old/Notes/Agenda"});
        explorer.press(kWater);
        explorer.selectRows({"Jan"});
        explorer.key(Qt::Key_X);
        // Clears this window's marks and marks the Shelf cabinet instead, as another program's cut
        // would.
        explorer.folder.sql(QStringLiteral("UPDATE records SET Record_Marked = 0"));
        explorer.folder.sql(QStringLiteral("UPDATE records SET Record_Marked = 1 WHERE "
                                           "Folder_Owner = 'Ann' AND File_Cabinet = 'Shelf'"));
        const QStringList marked = explorer.marked();
        explorer.press(kPower);
        const QStringList rows = explorer.folder.rows();
        ScriptedMessages boxes;
        boxes.answer(vbYes);
        explorer.key(Qt::Key_V);
        QCOMPARE(boxes.count(), 2);
        verifyConfirmReplace(boxes.at(0));
        // The second box comes after Yes to Confirm Replace, carries the program's title, and
        // reports that nothing is left to paste.
        QCOMPARE(boxes.at(1).prompt, WriterFailureMessage(kNothingToPaste));
        QCOMPARE(boxes.at(1).title, App::Title());
        QCOMPARE(boxes.at(1).icon(), int(vbCritical));
        QCOMPARE(boxes.at(1).buttonSet(), int(vbOKOnly));
        QCOMPARE(explorer.folder.rows(), rows);
        // Neither the rows nor the other program's marks on Shelf change.
        QCOMPARE(explorer.marked(), marked);
        QCOMPARE(explorer.listed(), QStringList{"Apr"});
    }

    void aPasteTakesOnlyTheClipboardsOwnMarks_data() {
        QTest::addColumn<int>("command");
        QTest::newRow("Cut") << int(Qt::Key_X);
        QTest::newRow("Copy") << int(Qt::Key_C);
    }

    // A mark left on another cabinet (by a crash, or another program) is not pasted along
    // with the folder that was cut or copied: that cabinet stays where it is, uncopied.
    void aPasteTakesOnlyTheClipboardsOwnMarks() {
        QFETCH(int, command);
        Catalogue explorer(
            {"Ann/Desk/Bills/Water/Jan", "Ann/Desk/Taxes/Old", "Ann/Shelf/Bills/Gas/Feb"});
        explorer.press(kWater);
        explorer.key(command);
        // A Shelf mark is set after the cut or copy, as one left over from elsewhere.
        explorer.folder.sql(QStringLiteral("UPDATE records SET Record_Marked = 1 WHERE "
                                           "File_Cabinet = 'Shelf'"));
        explorer.press(kTaxes);
        ScriptedMessages boxes;
        boxes.answer(vbYes);
        explorer.key(Qt::Key_V);
        QCOMPARE(boxes.count(), 1);
        // Shelf keeps all its rows and Water ends up under Taxes. A cut leaves nothing in Bills
        // but Bills itself.
        QStringList expected{"Ann",
                             "Ann/Desk",
                             "Ann/Desk/Bills",
                             "Ann/Desk/Taxes",
                             "Ann/Desk/Taxes/Old",
                             "Ann/Desk/Taxes/Water",
                             "Ann/Desk/Taxes/Water/Jan",
                             "Ann/Shelf",
                             "Ann/Shelf/Bills",
                             "Ann/Shelf/Bills/Gas",
                             "Ann/Shelf/Bills/Gas/Feb"};
        // A copy also leaves the original Water and its Jan in place.
        if (command == Qt::Key_C)
            expected << "Ann/Desk/Bills/Water"
                     << "Ann/Desk/Bills/Water/Jan";
        expected.sort();
        QCOMPARE(explorer.sorted(QString()), expected);
    }

    void aPasteTakesTheDocumentsThisWindowMarkedOnly_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("markedLater");
        // Two cases for each command: one marks the sibling Feb, the other marks the file folder's
        // own row.
        for (const auto& [name, command] :
             {std::pair{"Cut", int(Qt::Key_X)}, std::pair{"Copy", int(Qt::Key_C)}}) {
            QTest::addRow("%s, a sibling marked later", name) << command << "Document = 'Feb'";
            QTest::addRow("%s, the file folder's row marked later", name)
                << command << "Document IS NULL";
        }
    }

    // Another program marks a row in the file folder of the documents cut or copied here: the
    // paste takes the documents this window marked and no other, and the other program's mark
    // stays where it is.
    void aPasteTakesTheDocumentsThisWindowMarkedOnly() {
        QFETCH(int, command);
        QFETCH(QString, markedLater);
        const QString water = QStringLiteral("Ann/Desk/Bills/Water/");
        Catalogue explorer({water + "Jan", water + "Feb", "Ann/Desk/Bills/Power/Apr"});
        explorer.press(kWater);
        explorer.selectRows({"Jan"});
        explorer.key(command);
        // The mark goes on rows of the same file folder that this window left unmarked.
        explorer.folder.sql(QStringLiteral("UPDATE records SET Record_Marked = 1 WHERE "
                                           "File_Folder = 'Water' AND ") +
                            markedLater);
        // IFNULL matters for the folder's own row. There Document = 'Jan' is NULL, IFNULL turns it
        // into 0 and NOT 0 is true, so that row counts as marked elsewhere.
        const QStringList markedElsewhere = explorer.sorted(
            QStringLiteral("Record_Marked = 1 AND NOT IFNULL(Document = 'Jan', 0)"));
        explorer.press(kPower);
        ScriptedMessages boxes;
        boxes.answer(vbYes);
        explorer.key(Qt::Key_V);
        QCOMPARE(boxes.count(), 1);
        // Only Jan reaches Power. Feb and the Water row stay where they were.
        QStringList expected{"Ann",
                             "Ann/Desk",
                             "Ann/Desk/Bills",
                             "Ann/Desk/Bills/Power",
                             "Ann/Desk/Bills/Power/Apr",
                             "Ann/Desk/Bills/Power/Jan",
                             "Ann/Desk/Bills/Water",
                             "Ann/Desk/Bills/Water/Feb"};
        // A copy keeps Jan in Water as well.
        if (command == Qt::Key_C)
            expected << "Ann/Desk/Bills/Water/Jan";
        expected.sort();
        QCOMPARE(explorer.sorted(QString()), expected);
        // Power's list now holds its own Apr and the pasted Jan.
        QCOMPARE(explorer.listed(), (QStringList{"Apr", "Jan"}));
        // This window's marks moved to its selection; the other program's are untouched.
        QCOMPARE(explorer.sorted(QStringLiteral("Record_Marked = 1 AND File_Folder = 'Water'")),
                 markedElsewhere);
    }

    // A new Cut gives up the marks of this window's last one, and no other.
    void aNewCutClearsThisWindowsMarksOnly() {
        Catalogue explorer({"Ann/Desk/Bills/Water/Jan", "Ann/Desk/Taxes", "Ann/Shelf/Old"});
        explorer.press(kWater);
        explorer.key(Qt::Key_X);
        explorer.folder.sql(QStringLiteral("UPDATE records SET Record_Marked = 1 WHERE "
                                           "File_Cabinet = 'Shelf'"));
        explorer.press(kTaxes);
        explorer.key(Qt::Key_X);
        // The second cut drops the Water marks of the first cut but leaves the Shelf marks set
        // later, next to its own Taxes marks.
        QCOMPARE(explorer.marked(), (QStringList{"Ann/Desk/Taxes", "Ann/Shelf", "Ann/Shelf/Old"}));
    }

    void thePrintWindowLeavesACutWaitingForItsPaste_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Cancel") << false;
        QTest::newRow("the close box") << true;
    }

    // The print window, opened and closed between a Cut and its Paste, clears no mark it did
    // not set: the paste goes through, and another program's marks stay.
    void thePrintWindowLeavesACutWaitingForItsPaste() {
        QFETCH(bool, closeBox);
        Catalogue explorer({"Ann/Desk/Bills/Water/Jan", "Ann/Desk/Taxes/Old", "Ann/Shelf/Old"});
        explorer.press(kWater);
        explorer.key(Qt::Key_X);
        explorer.folder.sql(QStringLiteral("UPDATE records SET Record_Marked = 1 WHERE "
                                           "File_Cabinet = 'Shelf'"));
        // Runs when the print window is opened modally and closes it either by its close box or by
        // Cancel.
        explorer.modal.script = [closeBox](QDialog& dialog) {
            auto* window = qobject_cast<frmPrint*>(&dialog);
            QVERIFY(window);
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            if (closeBox)
                window->close();
            else
                window->cmdCancel->click();
        };
        explorer.window->mnuPrint->trigger();
        // Only the print window was opened.
        QCOMPARE(explorer.modal.shown, QStringList{"frmPrint"});
        // Reactivated so that the Ctrl keys reach the main window again.
        explorer.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(explorer.window.get()));
        // The print window cleared none of the marks, neither the cut's nor Shelf's.
        QCOMPARE(explorer.marked(), (QStringList{"Ann/Desk/Bills/Water", "Ann/Desk/Bills/Water/Jan",
                                                 "Ann/Shelf", "Ann/Shelf/Old"}));
        explorer.press(kTaxes);
        ScriptedMessages boxes;
        boxes.answer(vbYes);
        explorer.key(Qt::Key_V);
        QCOMPARE(boxes.count(), 1);
        verifyConfirmReplace(boxes.at(0));
        // Water moved under Taxes, so the cut survived the print window.
        QCOMPARE(explorer.sorted(QStringLiteral("File_Folder = 'Water'")),
                 (QStringList{"Ann/Desk/Taxes/Water", "Ann/Desk/Taxes/Water/Jan"}));
        QCOMPARE(explorer.sorted(QStringLiteral("Record_Marked = 1 AND File_Cabinet = 'Shelf'")),
                 (QStringList{"Ann/Shelf", "Ann/Shelf/Old"}));
    }

    // Each Cut forgets the rows of the one before: marks another program sets on them later
    // are its own, and the next Cut leaves them.
    void aCutForgetsTheRowsOfTheCutBefore() {
        Catalogue explorer({"Ann/Desk/Bills/Water/Jan", "Ann/Desk/Taxes/Old", "Ann/Shelf/Old"});
        explorer.press(kWater);
        explorer.key(Qt::Key_X);
        explorer.press(kTaxes);
        explorer.key(Qt::Key_X);
        // Water was unmarked by the second cut. The marks set on it now belong to the other
        // program.
        explorer.folder.sql(QStringLiteral("UPDATE records SET Record_Marked = 1 WHERE "
                                           "File_Folder = 'Water'"));
        explorer.press(QStringLiteral("File Cabinet: Ann|Shelf"));
        explorer.key(Qt::Key_X);
        // The third cut drops only the Taxes marks of the cut before it, so Water stays marked.
        QCOMPARE(explorer.marked(), (QStringList{"Ann/Desk/Bills/Water", "Ann/Desk/Bills/Water/Jan",
                                                 "Ann/Shelf", "Ann/Shelf/Old"}));
    }

    // A paste that fails leaves no transaction behind: once the cause is gone, the next paste
    // is in the data file for every other program to see.
    void aFailedPasteLeavesLaterChangesSaved() {
        Catalogue explorer({"Ann/Desk/Bills/Water/Jan", "Ann/Desk/Taxes"});
        explorer.press(kWater);
        explorer.key(Qt::Key_X);
        // Aborts any update that changes Hanging_Folder, which the paste needs here, so it fails
        // after Confirm Replace.
        explorer.folder.sql(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF Hanging_Folder "
                                           "ON records BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        explorer.press(kTaxes);
        const QStringList rows = explorer.folder.rows();
        ScriptedMessages boxes;
        boxes.answer(vbYes);
        explorer.key(Qt::Key_V);
        QCOMPARE(boxes.count(), 2);
        // The second box carries the trigger's text, and no row moved.
        QCOMPARE(boxes.at(1).prompt, WriterFailureMessage(QStringLiteral("refused")));
        QCOMPARE(explorer.folder.rows(), rows);
        explorer.folder.sql(QStringLiteral("DROP TRIGGER refuse"));
        boxes.answer(vbYes);
        explorer.key(Qt::Key_V);
        // The second paste asks Confirm Replace once more, so the total is three boxes, and this
        // time it succeeds.
        QCOMPARE(boxes.count(), 3);
        QVERIFY(!explorer.window->mnuPaste->isEnabled());
        QCOMPARE(explorer.sorted(QStringLiteral("File_Folder = 'Water'")),
                 (QStringList{"Ann/Desk/Taxes/Water", "Ann/Desk/Taxes/Water/Jan"}));
    }

    // Of two documents that differ only in Null against empty comments, the one cut is the
    // one pasted.
    void aCutOfOneOfTwoDocumentsThatDifferOnlyInNullPastesThatOne() {
        Catalogue explorer({"Ann/Desk/Bills/Water", "Ann/Desk/Bills/Power/Apr"});
        // Two Jan rows that are the same except that Comments is NULL in one and empty in the
        // other.
        for (const QVariant& comments : {QVariant(), QVariant(QStringLiteral(""))})
            explorer.folder.addRow(QStringLiteral("Ann/Desk/Bills/Water/Jan"),
                                   {{QStringLiteral("Active_Document"), QStringLiteral("YES")},
                                    {QStringLiteral("Document_Date"), QDate(2004, 1, 2)},
                                    {QStringLiteral("Comments"), comments}});
        explorer.press(kWater);
        QTreeWidget* list = explorer.window->ListView1;
        list->setFocus(Qt::MouseFocusReason);
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = list->topLevelItem(i);
            // Selects the list row whose stored Comments value is null, read from the row's
            // kDocumentRowRole map.
            row->setSelected(
                row->data(0, kDocumentRowRole).toMap().value(QStringLiteral("Comments")).isNull());
        }
        explorer.key(Qt::Key_X);
        // Both rows share one path, and it appears once because only the cut row is marked.
        QCOMPARE(explorer.marked(), QStringList{"Ann/Desk/Bills/Water/Jan"});
        explorer.press(kPower);
        ScriptedMessages boxes;
        boxes.answer(vbYes);
        explorer.key(Qt::Key_V);
        QCOMPARE(boxes.count(), 1);
        // The null-comment Jan moved to Power, and the empty-comment Jan stayed in Water.
        QCOMPARE(explorer.sorted(QStringLiteral("Document = 'Jan' AND Comments IS NULL")),
                 QStringList{"Ann/Desk/Bills/Power/Jan"});
        QCOMPARE(explorer.sorted(QStringLiteral("Document = 'Jan' AND Comments = ''")),
                 QStringList{"Ann/Desk/Bills/Water/Jan"});
    }

    // Documents kept on purpose under one name elsewhere are both still there after a paste.
    void aPasteLeavesSameNamedDocumentsElsewhere() {
        Catalogue explorer({"Ann/Desk/Bills/Water/Jan", "Ann/Desk/Taxes/Water/Jan",
                            "Ann/Desk/Taxes/Water/Feb", "Ann/Shelf/Old/Notes"});
        // Two Minutes rows that differ only in their dates, kept in an unrelated file folder.
        for (const QDate& date : {QDate(2001, 1, 1), QDate(2002, 2, 2)})
            explorer.folder.addRow(QStringLiteral("Ann/Shelf/Old/Notes/Minutes"),
                                   {{QStringLiteral("Document_Date"), date}});
        explorer.press(kWater);
        explorer.key(Qt::Key_X);
        explorer.press(kTaxes);
        ScriptedMessages boxes;
        boxes.answer(vbYes);
        explorer.key(Qt::Key_V);
        // Both Minutes rows survive the paste elsewhere.
        QCOMPARE(explorer.folder.rows(QStringLiteral("Document = 'Minutes'")).size(), 2);
        // The cut Jan replaces Taxes' own Jan, so each path appears once, while Feb stays.
        QCOMPARE(explorer.sorted(QStringLiteral("Hanging_Folder = 'Taxes'")),
                 (QStringList{"Ann/Desk/Taxes", "Ann/Desk/Taxes/Water", "Ann/Desk/Taxes/Water/Feb",
                              "Ann/Desk/Taxes/Water/Jan"}));
    }
};

// Builds the QApplication that the window and its key presses need, then runs every private slot
// in turn.
QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
