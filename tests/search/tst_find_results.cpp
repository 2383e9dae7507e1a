/*
 * Drives the search window the way a user does and checks what its result rows do: delete, rename
 * and modify through the popup, the Delete key in the look-in tree, and double-click. Each slot
 * builds its own FindWindowUnderTest, so every test starts on a fresh temporary catalogue of seven
 * documents. The search helper sets the kind, text and location before Find. ScriptedMessages
 * records each message box and gives it the scripted answer. The modal script stands in for
 * whichever entry dialog a command opens, and the results are checked against the rows shown, the
 * records table and the tree keys.
 */
#include "entry_dialogs/comments_box.h"
#include "entry_dialogs/frmAddDocument.h"
#include "entry_dialogs/frmAddFileCabinet.h"
#include "explorer/explorer_under_test.h"
#include "find_window_under_test.h"
#include "support/scripted_messages.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>

namespace {

// Look-in key of Ann's 2003 file folder under Taxes, which holds five of the seven catalogue
// documents.
const QString kTaxes2003 = QStringLiteral("File Folder: Ann|Desk|Taxes|2003");

// Right-clicks a row and chooses an item of the popup that opens.
void choosePopupItem(FindWindowUnderTest& find, int row, QAction* item) {
    // Alias for the real window, since the popup, list and results are members of frmFind, not of
    // the wrapper.
    frmFind& window = *find.window;
    const QModelIndex index = window.results()->index(row, 0);
    // The right click selects nothing new by itself here; the popup then works on the rows the
    // test has already selected.
    QTest::mouseClick(window.ListView1->viewport(), Qt::RightButton, {},
                      window.ListView1->visualRect(index).center());
    // The popup opens from the event handler, so the test polls until it is visible before
    // clicking into it.
    QTRY_VERIFY(window.mnuPopup->isVisible());
    // Clicks the centre of the item's own geometry, so the chosen action is triggered through the
    // menu rather than called directly.
    QTest::mouseClick(window.mnuPopup, Qt::LeftButton, {},
                      window.mnuPopup->actionGeometry(item).center());
    // Waiting for the popup to close makes the command finish before the caller checks messages or
    // rows.
    QTRY_VERIFY(!window.mnuPopup->isVisible());
}

// Runs one search in the user's order: kind, then text, then the look-in node, then Find. An empty
// location clicks the root node.
void search(FindWindowUnderTest& find, const QString& kind, const QString& text,
            const QString& location) {
    find.chooseKind(kind);
    find.typeText(text);
    find.clickNode(location);
    find.pressFind();
}

} // namespace

// QTest runs each private slot as a test, and a slot named with _data supplies the rows for the
// slot of the same name.
class TestFindResults : public QObject {
    Q_OBJECT

private slots:
    // One question for the whole selection; No, or a deletion that fails, keeps every document.
    void deletesSelectedDocumentsAfterOneQuestion_data() {
        // Answer given to the delete question, as one of the message-box return values.
        QTest::addColumn<int>("answer");
        // When true, a trigger makes the deletion of the third selected document fail.
        QTest::addColumn<bool>("refused");
        QTest::newRow("yes") << int(vbYes) << false;
        QTest::newRow("no") << int(vbNo) << false;
        QTest::newRow("yes, the last one refused") << int(vbYes) << true;
    }

    // The three rows found are Smith, Smithers and Blacksmith, as the checks after a full delete
    // show. All three are selected with Ctrl-clicks before the popup opens.
    void deletesSelectedDocumentsAfterOneQuestion() {
        QFETCH(int, answer);
        QFETCH(bool, refused);
        FindWindowUnderTest find;
        find.open();
        search(find, QStringLiteral("Document"), QStringLiteral("*smith"), kTaxes2003);
        QCOMPARE(find.rowCount(), 3);
        find.clickRow(0);
        find.clickRow(1, Qt::ControlModifier);
        find.clickRow(2, Qt::ControlModifier);
        if (refused) {
            // Row order is not known, so the name of the third row is read from its shown text.
            // QStringList::contains matches whole elements, so "Smith" does not match a row named
            // Smithers.
            const QStringList last = find.rowText(2).split(QLatin1Char('\\'));
            for (const QString name : {"Smith", "Smithers", "Blacksmith"}) {
                if (last.contains(name))
                    find.folder.sql(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON records "
                                                   "WHEN OLD.Document = '%1' BEGIN SELECT "
                                                   "RAISE(ABORT, 'refused'); END")
                                        .arg(name));
            }
        }
        ScriptedMessages boxes;
        boxes.answer(answer);
        choosePopupItem(find, 1, find.window->mnuPopupDelete);
        // A refused deletion adds a second box, the critical error, after the one question.
        QCOMPARE(boxes.count(), refused ? 2 : 1);
        QCOMPARE(boxes.at(0).prompt,
                 QStringLiteral("Are you sure you want to delete the selected document(s)?"));
        QCOMPARE(boxes.at(0).title, QStringLiteral("Confirm Document Delete"));
        QCOMPARE(boxes.at(0).buttonSet(), int(vbYesNo));
        if (refused)
            QCOMPARE(boxes.at(1).icon(), int(vbCritical));
        // Each document row in the table. The catalogue has seven, so a full delete leaves 7 - 3 =
        // 4.
        const QStringList left = find.folder.rows(QStringLiteral("Document IS NOT NULL"));
        if (answer == vbYes && !refused) {
            QCOMPARE(find.rowCount(), 0);
            QCOMPARE(left.size(), 4);
            for (const char* gone : {"Smith", "Smithers", "Blacksmith"})
                QVERIFY(
                    !left.contains(QStringLiteral("Ann/Desk/Taxes/2003/") + QLatin1String(gone)));
            QVERIFY(left.contains(QStringLiteral("Ann/Desk/Taxes/2003/Smi")));
        } else {
            // On No, or when any deletion fails, no document is removed: the three rows stay and
            // so do all seven table rows.
            QCOMPARE(find.rowCount(), 3);
            QCOMPARE(left.size(), 7);
        }
    }

    // A folder kind lets one row be selected, so the question names what is deleted.
    void deletesOneCabinetWithEverythingBelowIt() {
        // A cabinet search over the whole catalogue finds Ann\Desk and Bo\Shelf.
        FindWindowUnderTest find;
        find.open();
        search(find, QStringLiteral("File Cabinet"), QStringLiteral("*"), QString());
        QCOMPARE(find.paths(2), (QStringList{"Ann\\Desk", "Bo\\Shelf"}));
        // Locates the Shelf row by its text, since the two rows may come in either order.
        const int shelf = find.rowText(0).startsWith(QLatin1String("Bo")) ? 0 : 1;
        find.clickRow(shelf);
        // A Ctrl-click on the other row still leaves one row selected, because folder kinds allow
        // only a single selection.
        find.clickRow(1 - shelf, Qt::ControlModifier);
        QCOMPARE(find.window->ListView1->selectionModel()->selectedRows().size(), 1);
        // Selects the Shelf row alone again before deleting it.
        find.clickRow(shelf);
        ScriptedMessages boxes;
        boxes.answer(vbYes);
        choosePopupItem(find, shelf, find.window->mnuPopupDelete);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt,
                 QStringLiteral("Are you sure you want to delete Shelf, with all its contents?"));
        QCOMPARE(boxes.at(0).title, QStringLiteral("Confirm Folder Delete"));
        QCOMPARE(find.paths(2), QStringList{"Ann\\Desk"});
        // The cabinet and all below it are gone, but the owner row Bo stays.
        QCOMPARE(find.folder.rows(QStringLiteral("Folder_Owner = 'Bo'")), QStringList{"Bo"});
        // The search location in the tree is left alone by a delete.
        QCOMPARE(find.window->mSearchLocation->text(), QStringLiteral("My Folders"));
    }

    // Rename opens the cabinet dialog on the row; the row, the table and the tree follow, and
    // the location box still names the place that Find searches.
    void renamesACabinetThroughItsDialog() {
        // Double-clicking the row opens frmAddFileCabinet in modify mode, with the owner fixed and
        // the cabinet name editable.
        FindWindowUnderTest find;
        frmFind& window = find.open();
        search(find, QStringLiteral("File Cabinet"), QStringLiteral("Desk"),
               QStringLiteral("Folder Owner: Ann"));
        QCOMPARE(find.rowCount(), 1);
        find.modal.script = [](QDialog& shown) {
            auto& dialog = dynamic_cast<frmAddFileCabinet&>(shown);
            QCOMPARE(dialog.mFolder_Owner->text(), QStringLiteral("Ann"));
            QVERIFY(!dialog.mFolder_Owner->isEnabled());
            QCOMPARE(dialog.mFile_Cabinet->text(), QStringLiteral("Desk"));
            QVERIFY(gModifyMode);
            dialog.mFile_Cabinet->setText(QStringLiteral("Bob's Office"));
            dialog.cmdSave_Click();
        };
        find.clickRow(0);
        QTest::mouseDClick(window.ListView1->viewport(), Qt::LeftButton, {},
                           window.ListView1->visualRect(window.results()->index(0, 0)).center());
        QCOMPARE(find.modal.shown, QStringList{QStringLiteral("frmAddFileCabinet")});
        QCOMPARE(find.rowText(0), QStringLiteral("Ann\\Bob's Office"));
        QCOMPARE(find.folder.rows(QStringLiteral("File_Cabinet = 'Desk'")), QStringList{});
        // The table keeps the new name in its stored, encoded form, not the shown text. Eleven
        // rows carry it: the cabinet, Taxes and Bills, their two 2003 file folders, and six
        // documents.
        QCOMPARE(find.folder.rows(QStringLiteral("File_Cabinet = 'Bobch39s Office'")).size(), 11);
        // The tree keys are rebuilt from the stored name, and the old key is gone.
        QVERIFY(window.nodeByKey(QStringLiteral("File Cabinet: Ann|Bobch39s Office")));
        QVERIFY(!window.nodeByKey(QStringLiteral("File Cabinet: Ann|Desk")));
        // The owner location still exists, so the search location is kept.
        QCOMPARE(window.mSearchLocation->text(), QStringLiteral("Ann"));
        find.typeText(QStringLiteral("*"));
        find.pressFind();
        QCOMPARE(find.paths(2), QStringList{"Ann\\Bob's Office"});

        // The renamed row's stored values serve the next command.
        find.clickRow(0);
        // The delete question uses the shown name, and No leaves the cabinet in place.
        ScriptedMessages boxes;
        boxes.answer(vbNo);
        choosePopupItem(find, 0, window.mnuPopupDelete);
        QCOMPARE(
            boxes.at(0).prompt,
            QStringLiteral("Are you sure you want to delete Bob's Office, with all its contents?"));
    }

    // Modify opens the document dialog with the row's stored values; Cancel leaves the row as
    // it was, a saved change shows in it, and the search location stays.
    void modifiesADocumentThroughItsDialog() {
        // The Rename item of the popup opens frmAddDocument for a document row.
        FindWindowUnderTest find;
        frmFind& window = find.open();
        search(find, QStringLiteral("Document"), QStringLiteral("Smith"), kTaxes2003);
        find.clickRow(0);
        const QString before = find.rowText(0);
        // A cancelled dialog must leave the shown row exactly as it was, even after a field was
        // edited.
        find.modal.script = [](QDialog& shown) {
            auto& dialog = dynamic_cast<frmAddDocument&>(shown);
            dialog.mComments->setText(QStringLiteral("not kept"));
            dialog.cmdCancel_Click();
        };
        choosePopupItem(find, 0, window.mnuPopupRename);
        QCOMPARE(find.rowText(0), before);

        find.modal.script = [](QDialog& shown) {
            auto& dialog = dynamic_cast<frmAddDocument&>(shown);
            QCOMPARE(dialog.mDocument->text(), QStringLiteral("Smith"));
            QVERIFY(!dialog.mFile_Folder->isEnabled());
            QVERIFY(dialog.mDocument->isEnabled());
            // The dialog shows the stored date 2004-03-31 as month/day/year, and the stored NO as
            // an unchecked box.
            QCOMPARE(dialog.mDocumentDate->text(), QStringLiteral("03/31/2004"));
            QVERIFY(!dialog.mChkActive->isChecked());
            QCOMPARE(dialog.mComments->toPlainText(), QStringLiteral("Invoice 7"));
            dialog.mChkActive->setChecked(true);
            dialog.mComments->setText(QStringLiteral("Invoice 7, paid"));
            dialog.cmdSave_Click();
        };
        choosePopupItem(find, 0, window.mnuPopupRename);
        // The row's columns are path, active flag, date and comments, joined with "\".
        QCOMPARE(find.rowText(0),
                 QStringLiteral("Ann\\Desk\\Taxes\\2003\\Smith\\YES\\03/31/2004\\Invoice 7, paid"));
        // The query names the hanging folder and the owner because the catalogue has three
        // documents named Smith.
        QCOMPARE(find.folder
                     .value(QStringLiteral("SELECT Comments FROM records WHERE Document = 'Smith' "
                                           "AND Hanging_Folder = 'Taxes' AND Folder_Owner = 'Ann'"))
                     .toString(),
                 QStringLiteral("Invoice 7, paid"));
        QCOMPARE(window.mSearchLocation->text(), QStringLiteral("Ann\\Desk\\Taxes\\2003"));
        QCOMPARE(window.selectedNode()->data(0, kLookInKeyRole).toString(), kTaxes2003);
    }

    // Each action with no usable row must give a message and never open a dialog.
    void refusesActionsWithoutAnAvailableRow() {
        FindWindowUnderTest find;
        frmFind& window = find.open();
        find.chooseKind(QStringLiteral("File Folder"));
        ScriptedMessages boxes;
        // An empty list: the right button shows nothing.
        QTest::mouseClick(window.ListView1->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        QCOMPARE(boxes.count(), 0);
        find.typeText(QStringLiteral("2003"));
        find.pressFind();
        // Now rows exist but none is selected, so the right click gives a critical message instead
        // of the popup.
        QTest::mouseClick(window.ListView1->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt, QStringLiteral("Please select a record."));
        QCOMPARE(boxes.at(0).title, QStringLiteral("User Error."));
        QCOMPARE(boxes.at(0).icon(), int(vbCritical));
        QVERIFY(!window.mnuPopup->isVisible());

        // The Delete key in the tree works on the result rows.
        window.tv1->setFocus();
        // With no selection, the Delete key in the tree gives an information message, not a
        // question.
        QTest::keyClick(window.tv1, Qt::Key_Delete);
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(boxes.at(1).prompt, QStringLiteral("Please select record(s)."));
        QCOMPARE(boxes.at(1).title, QStringLiteral("User Error."));
        QCOMPARE(boxes.at(1).icon(), int(vbInformation));
        // The double-click lands near the bottom of the viewport, below the rows, so no row is
        // hit.
        QTest::mouseDClick(window.ListView1->viewport(), Qt::LeftButton, {},
                           QPoint(5, window.ListView1->viewport()->height() - 3));
        QCOMPARE(boxes.count(), 3);
        QCOMPARE(boxes.at(2).prompt, QStringLiteral("Please select an entry."));
        QCOMPARE(boxes.at(2).icon(), int(vbInformation));
        QCOMPARE(find.modal.shown, QStringList{});
    }

    // The rows' stored values find the documents: an encoded name, no date, no comments.
    void theDeleteKeyInTheTreeDeletesTheSelectedRows() {
        // The search finds 50%, which has no date, and Blacksmith, which has no comments. Deleting
        // both shows that the stored values, nulls included, still match their records.
        FindWindowUnderTest find;
        frmFind& window = find.open();
        search(find, QStringLiteral("Document"), QStringLiteral("[5B]"), kTaxes2003);
        QCOMPARE(find.paths(5), (QStringList{"Ann\\Desk\\Taxes\\2003\\50%",
                                             "Ann\\Desk\\Taxes\\2003\\Blacksmith"}));
        find.clickRow(0);
        find.clickRow(1, Qt::ControlModifier);
        window.tv1->setFocus();
        ScriptedMessages boxes;
        boxes.answer(vbYes);
        // The Delete key in the tree acts on the two selected result rows and asks once.
        QTest::keyClick(window.tv1, Qt::Key_Delete);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(find.rowCount(), 0);
        // The tree node of the location survives, since only documents were deleted.
        QVERIFY(window.nodeByKey(kTaxes2003));
        QCOMPARE(find.folder.rows(QStringLiteral("Document IN ('50ch37', 'Blacksmith')")),
                 QStringList{});
        // Seven documents less the two deleted leaves five.
        QCOMPARE(find.folder.rows(QStringLiteral("Document IS NOT NULL")).size(), 5);
    }

    // A location that the rename took away falls back to the whole catalogue.
    void aRenamedLocationFallsBackToMyFolders() {
        // Renames the hanging folder that is itself the search location.
        FindWindowUnderTest find;
        frmFind& window = find.open();
        search(find, QStringLiteral("Hanging Folder"), QStringLiteral("Bills"),
               QStringLiteral("Hanging Folder: Ann|Desk|Bills"));
        find.clickRow(0);
        find.modal.script = [](QDialog& shown) {
            auto& dialog = dynamic_cast<EntryDialog&>(shown);
            QCOMPARE(dialog.mHanging_Folder->text(), QStringLiteral("Bills"));
            QVERIFY(!dialog.mFile_Cabinet->isEnabled());
            dialog.mHanging_Folder->setText(QStringLiteral("Paid"));
            dialog.cmdSave_Click();
        };
        choosePopupItem(find, 0, window.mnuPopupRename);
        QCOMPARE(find.modal.shown, QStringList{QStringLiteral("frmAddHangingFolder")});
        QCOMPARE(find.rowText(0), QStringLiteral("Ann\\Desk\\Paid"));
        // The location's key no longer exists after the rename, so the location falls back to the
        // root.
        QCOMPARE(window.mSearchLocation->text(), QStringLiteral("My Folders"));
        find.typeText(QStringLiteral("*"));
        find.pressFind();
        // A search of the root now finds all three hanging folders, the renamed one included.
        QCOMPARE(find.paths(3),
                 (QStringList{"Ann\\Desk\\Paid", "Ann\\Desk\\Taxes", "Bo\\Shelf\\Taxes"}));
    }

    // Tools > Find Files: after the search window has deleted the selected cabinet's sibling,
    // the main window's tree is rebuilt and its node selected again.
    void theMainWindowRebuildsItsTreeAfterASearch() {
        // Here frmFind is shown modally from the main window, so the explorer's modal script
        // drives it.
        ExplorerUnderTest explorer;
        AddSearchCatalogue(explorer.folder);
        frmDatabaseExplorer& main = explorer.start();
        explorer.click(QStringLiteral("File Cabinet: Ann|Desk"));
        explorer.modal.script = [](QDialog& shown) {
            auto& window = dynamic_cast<frmFind&>(shown);
            // Setting the index in code does not run the click handler, so the handler is called
            // directly.
            window.cmbFolderType->setCurrentIndex(3);
            window.cmbFolderType_Click();
            window.mlocate->setText(QStringLiteral("Shelf"));
            window.cmdRun->click();
            QCOMPARE(window.results()->rowCount(), 1);
            // Selects the single row through the selection model, with no mouse event.
            window.ListView1->selectionModel()->select(window.results()->index(0, 0),
                                                       QItemSelectionModel::Select |
                                                           QItemSelectionModel::Rows);
            // The messages are scoped to the script, so only the delete question inside the search
            // window is answered.
            ScriptedMessages boxes;
            boxes.answer(vbYes);
            window.mnuPopupDelete->trigger();
            window.cmdReturn->click();
        };
        // Blocks until the script clicks Return; the main window then rebuilds its tree.
        main.mnuFindFiles->trigger();
        QCOMPARE(explorer.modal.shown, QStringList{QStringLiteral("frmFind")});
        // The deleted cabinet has no node, and the previously selected node is found again by its
        // key.
        QVERIFY(!explorer.node(QStringLiteral("File Cabinet: Bo|Shelf")));
        QCOMPARE(main.selectedNode(), explorer.node(QStringLiteral("File Cabinet: Ann|Desk")));
        QCOMPARE(main.mCurrentNode, QStringLiteral("File Cabinet: Ann|Desk"));

        // The toolbar button and the popup's Find item open the same window.
        explorer.modal.script = [](QDialog& shown) {
            dynamic_cast<frmFind&>(shown).cmdReturn->click();
        };
        // Each of these also runs the short script, so three search windows are recorded in all.
        main.toolbarButton(12)->trigger();
        main.mnuPopupFind->trigger();
        QCOMPARE(explorer.modal.shown.size(), 3);
    }
};

// QTEST_MAIN makes the application and runs every slot. The moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestFindResults)
#include "tst_find_results.moc"
