/*
 * Drives the explorer window's drag and drop through its tree and document list, then checks the
 * records left in the catalogue. Each test builds its own Catalogue, selects a source, turns the
 * view's own mime data for that selection into a drag, and sends drag enter, move, drop and leave
 * events straight to the tree's viewport through TreeDrag instead of running a real drag loop.
 * ScriptedMessages queues the answers to the question and error boxes, which appear only once
 * processEvents runs the work the drop put off. Checks read rows back through SQL filters, the
 * marks, the listed documents and the selected node. Other tests call DropRecords,
 * TreeScrollDirection and the scroll timer's slot directly.
 */
#include "shown_catalogue.h"

#include "explorer/catalogue_view.h"
#include "explorer/document_row_record.h"
#include "explorer/document_rows.h"
#include "explorer/tree_item_node.h"
#include "explorer/tree_scroll_zones.h"
#include "platform/engine/connection.h"
#include "record_store/database_access.h"
#include "record_store/fill_node_record.h"

#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

namespace {

// Node keys are a kind label, a colon, then owner, cabinet, hanging folder and file folder joined
// by bars, as passed to press and node.
const QString kWater = QStringLiteral("File Folder: Ann|Desk|Bills|Water");
const QString kPower = QStringLiteral("File Folder: Ann|Desk|Bills|Power");
const QString kBills = QStringLiteral("Hanging Folder: Ann|Desk|Bills");
const QString kTaxes = QStringLiteral("Hanging Folder: Ann|Desk|Taxes");

// The data of a drag that starts in a view with its current selection, as the view makes it.
std::unique_ptr<QMimeData> dragFrom(QTreeWidget* view) {
    // The caller owns the returned data, and it must outlive every TreeDrag built on it, since
    // TreeDrag keeps only a raw pointer; the data reflects the selection at the moment of the
    // call.
    return std::unique_ptr<QMimeData>(
        view->model()->mimeData(view->selectionModel()->selectedIndexes()));
}

// The tree's drag events, sent where the window's event loop would send them.
struct TreeDrag {
    QTreeWidget* tree;
    // Not owned: the unique_ptr from dragFrom or a local QMimeData must stay alive while this
    // TreeDrag is used.
    const QMimeData* data;

    // The centre of the node's row in viewport coordinates, where all the events are aimed.
    QPoint at(QTreeWidgetItem* node) const { return tree->visualItemRect(node).center(); }

    // A drag entering the tree and moving to position; true when a drop there is accepted.
    bool moveTo(const QPoint& position, Qt::KeyboardModifiers keys = {}) const {
        // The enter event's own acceptance is ignored; it only readies the view so the move is
        // judged as part of a drag. Both events offer CopyAction alone, so a refusal shows as an
        // ignored move or as a different drop action.
        QDragEnterEvent enter(position, Qt::CopyAction, data, Qt::LeftButton, keys);
        QApplication::sendEvent(tree->viewport(), &enter);
        QDragMoveEvent move(position, Qt::CopyAction, data, Qt::LeftButton, keys);
        QApplication::sendEvent(tree->viewport(), &move);
        return move.isAccepted() && move.dropAction() == Qt::CopyAction;
    }
    bool moveTo(QTreeWidgetItem* node) const { return moveTo(at(node)); }

    // Drops at position; the question and the work follow once the drag has ended.
    bool dropAt(const QPoint& position, Qt::KeyboardModifiers keys = {}) const {
        // Sends the drop alone; every caller in this file moves to the same point first. It
        // returns only whether the view took the drop, not whether the records changed.
        QDropEvent drop(position, Qt::CopyAction, data, Qt::LeftButton, keys);
        QApplication::sendEvent(tree->viewport(), &drop);
        return drop.isAccepted();
    }

    // Drags to node and drops there with keys held; true when the drop was taken.
    bool dropOn(QTreeWidgetItem* node, Qt::KeyboardModifiers keys = {}) const {
        // The move's result is ignored here: a refused target shows up as a drop that is not
        // accepted.
        moveTo(at(node), keys);
        const bool taken = dropAt(at(node), keys);
        // Runs the work the drop queued, so the question is answered and the records are written
        // before the caller checks them.
        QCoreApplication::processEvents();
        return taken;
    }

    // Tells the tree the drag has left its viewport; the scroll test relies on this to stop the
    // scroll timer.
    void leave() const {
        QDragLeaveEvent leave;
        QApplication::sendEvent(tree->viewport(), &leave);
    }
};

// The documents named Jan in a file folder whose column is Null (or holds a value).
// Drags the selection of from onto node of tree with Ctrl held, as a copy; true when the drop
// was taken.
bool copyByDragging(QTreeWidget* from, QTreeWidget* tree, QTreeWidgetItem* node) {
    // The data is built from the source view's current selection and lives until the drop returns,
    // which is enough because dropOn processes the queued work before it returns.
    const auto data = dragFrom(from);
    return TreeDrag{tree, data.get()}.dropOn(node, Qt::ControlModifier);
}

// Counts Jan rows in fileFolder with an SQL filter; null picks IS NULL or IS NOT NULL, so column
// Comments with null true filters on [Comments] IS NULL. An empty string counts as not Null, which
// is what tells two otherwise equal Jan rows apart.
int jans(const ProgramFolder& folder, const QString& fileFolder, const QString& column, bool null) {
    return static_cast<int>(
        folder
            .rows(QStringLiteral("Document = 'Jan' AND File_Folder = '%1' AND [%2] IS %3NULL")
                      .arg(fileFolder, column, null ? QString() : QStringLiteral("NOT ")))
            .size());
}

// Builds the record that DropRecords takes from a tree node, so a test can call DropRecords
// without any drag events.
NodeRecord recordOf(QTreeWidgetItem* node) {
    NodeRecord record;
    FillNodeRecordFromTree(TreeItemNode(node), record);
    return record;
}

} // namespace

// Each slot builds its own Catalogue, so no rows or window state carry over from one test to the
// next.
class TestDragDrop : public QObject {
    Q_OBJECT

private slots:
    // Water may go only to a hanging folder it is not already in: Taxes in the same cabinet and
    // Bills in another cabinet are taken; its own parent Bills, Water itself and the node keyed db
    // are refused, each leaving no drop highlight.
    void aFileFolderCanBeDroppedOnOtherHangingFoldersOnly() {
        Catalogue explorer({"Ann/Desk/Bills/Water", "Ann/Desk/Taxes", "Ann/Shelf/Bills"});
        explorer.press(kWater);
        const auto data = dragFrom(explorer.window->tv1);
        // Set after Water was pressed in the tree; a drag made from the list leaves it false.
        QVERIFY(explorer.window->mDragFromTree);
        // The drag's text is the node's own name, not its full key.
        QCOMPARE(data->text(), QStringLiteral("Water"));
        const TreeDrag drag{explorer.window->tv1, data.get()};
        for (const QString& legal : {kTaxes, QStringLiteral("Hanging Folder: Ann|Shelf|Bills")}) {
            // Each target is visited and Water pressed again, so the drag still stands for Water
            // while that target is checked.
            explorer.press(legal);
            explorer.press(kWater);
            QVERIFY2(drag.moveTo(explorer.node(legal)), qPrintable(legal));
            QCOMPARE(explorer.window->dropHighlight(), explorer.node(legal));
        }
        for (const QString& refused : {kBills, kWater, QStringLiteral("db")}) {
            QVERIFY2(!drag.moveTo(explorer.node(refused)), qPrintable(refused));
            QCOMPARE(explorer.window->dropHighlight(), nullptr);
        }
    }

    void droppingAFileFolderMovesIt() {
        Catalogue explorer({"Ann/Desk/Bills/Water/Jan", "Ann/Desk/Taxes/Old"});
        explorer.press(kWater);
        const auto data = dragFrom(explorer.window->tv1);
        ScriptedMessages boxes;
        // One Yes is queued for the single replace question the drop asks; the box count then
        // shows no other box appeared.
        boxes.answer(vbYes);
        QVERIFY((TreeDrag{explorer.window->tv1, data.get()}.dropOn(explorer.node(kTaxes))));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).title, QStringLiteral("Confirm Replace"));
        // Water and its Jan now sit under Taxes beside Old, and Bills is left with no children.
        QCOMPARE(explorer.sorted(QString()),
                 (QStringList{"Ann", "Ann/Desk", "Ann/Desk/Bills", "Ann/Desk/Taxes",
                              "Ann/Desk/Taxes/Old", "Ann/Desk/Taxes/Water",
                              "Ann/Desk/Taxes/Water/Jan"}));
        // After the move the target is both the selected node and the window's current node key.
        QCOMPARE(explorer.window->selectedNode(), explorer.node(kTaxes));
        QCOMPARE(explorer.window->mCurrentNode, kTaxes);
        QCOMPARE(explorer.children(kTaxes), (QStringList{"Old", "Water"}));
        QCOMPARE(explorer.window->dropHighlight(), nullptr);
    }

    void theKeysHeldDecide_data() {
        // shift is a bit set: 1 for Shift, 2 for Ctrl, 4 for Alt, so 3 is Shift+Ctrl. Only no key,
        // Shift alone or Alt alone move; Ctrl alone copies; every other mix changes nothing and
        // reports failure.
        QTest::addColumn<int>("shift");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("none") << 0 << "move";
        QTest::newRow("Shift") << 1 << "move";
        QTest::newRow("Ctrl") << 2 << "copy";
        QTest::newRow("Shift+Ctrl") << 3 << "nothing";
        QTest::newRow("Alt") << 4 << "move";
        QTest::newRow("Shift+Alt") << 5 << "nothing";
        QTest::newRow("Ctrl+Alt") << 6 << "nothing";
        QTest::newRow("all three") << 7 << "nothing";
    }

    void theKeysHeldDecide() {
        QFETCH(int, shift);
        QFETCH(QString, outcome);
        Catalogue explorer({"Ann/Desk/Bills/Water/Jan", "Ann/Desk/Taxes"});
        const QStringList before = explorer.sorted(QString());
        bool success = false;
        // DropRecords is called directly, with no drag events and no box answers queued, and
        // reports through success.
        explorer.window->DropRecords(recordOf(explorer.node(kWater)),
                                     recordOf(explorer.node(kTaxes)), shift, success);
        QCOMPARE(success, outcome != QLatin1String("nothing"));
        // A copy or a move puts Water and Jan under Taxes; only a move removes them from Bills. So
        // a copy leaves both lists full, and nothing leaves Taxes empty and Bills full.
        const QStringList atTaxes{"Ann/Desk/Taxes/Water", "Ann/Desk/Taxes/Water/Jan"};
        const QStringList atBills{"Ann/Desk/Bills/Water", "Ann/Desk/Bills/Water/Jan"};
        QCOMPARE(explorer.sorted(QStringLiteral("File_Folder = 'Water' AND Hanging_Folder = "
                                                "'Taxes'")),
                 outcome == QLatin1String("nothing") ? QStringList() : atTaxes);
        QCOMPARE(explorer.sorted(QStringLiteral("File_Folder = 'Water' AND Hanging_Folder = "
                                                "'Bills'")),
                 outcome == QLatin1String("move") ? QStringList() : atBills);
        // No outcome leaves any record marked.
        QCOMPARE(explorer.marked(), QStringList());
    }

    // Ctrl copies; Ctrl+Shift does nothing, yet the tree is rebuilt with the target selected.
    void theKeysHeldAtTheDrop() {
        Catalogue explorer({"Ann/Desk/Bills/Water/Jan", "Ann/Desk/Taxes"});
        explorer.press(kWater);
        const auto data = dragFrom(explorer.window->tv1);
        const TreeDrag drag{explorer.window->tv1, data.get()};
        ScriptedMessages boxes;
        boxes.answer(vbYes);
        QTreeWidgetItem* before = explorer.node(kTaxes);
        // The Ctrl+Shift drop is still accepted and asks its question, yet the rows stay as they
        // were; the new Taxes item pointer shows the tree was rebuilt anyway.
        QVERIFY(drag.dropOn(explorer.node(kTaxes), Qt::ControlModifier | Qt::ShiftModifier));
        QCOMPARE(explorer.sorted(QStringLiteral("File_Folder = 'Water'")),
                 (QStringList{"Ann/Desk/Bills/Water", "Ann/Desk/Bills/Water/Jan"}));
        QVERIFY(explorer.node(kTaxes) != before);
        QCOMPARE(explorer.window->selectedNode(), explorer.node(kTaxes));

        explorer.press(kWater);
        boxes.answer(vbYes);
        QVERIFY(copyByDragging(explorer.window->tv1, explorer.window->tv1, explorer.node(kTaxes)));
        // A count of two shows the Ctrl+Shift drop also asked one question; the plain Ctrl drop
        // then copies Water and Jan under Taxes.
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(explorer.sorted(QStringLiteral("File_Folder = 'Water'")),
                 (QStringList{"Ann/Desk/Bills/Water", "Ann/Desk/Bills/Water/Jan",
                              "Ann/Desk/Taxes/Water", "Ann/Desk/Taxes/Water/Jan"}));
    }

    // A copying drop gives up this window's cut, as a new cut would, and leaves the marks
    // another program set where they are.
    void aCopyingDropClearsThisWindowsMarksOnly() {
        Catalogue explorer({"Ann/Desk/Bills/Water/Jan", "Ann/Desk/Bills/Power/Apr",
                            "Ann/Desk/Taxes", "Ann/Shelf/Old"});
        explorer.press(kPower);
        // Cutting Power with X marks Power and its Apr; these are the marks this window owns.
        explorer.key(Qt::Key_X);
        QCOMPARE(explorer.marked(),
                 (QStringList{"Ann/Desk/Bills/Power", "Ann/Desk/Bills/Power/Apr"}));
        // Marks set by direct SQL stand for another program's marks on the Shelf cabinet.
        explorer.folder.sql(QStringLiteral("UPDATE records SET Record_Marked = 1 WHERE "
                                           "File_Cabinet = 'Shelf'"));
        explorer.press(kWater);
        ScriptedMessages boxes;
        boxes.answer(vbYes);
        QVERIFY(copyByDragging(explorer.window->tv1, explorer.window->tv1, explorer.node(kTaxes)));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(explorer.sorted(QStringLiteral("File_Folder = 'Water'")),
                 (QStringList{"Ann/Desk/Bills/Water", "Ann/Desk/Bills/Water/Jan",
                              "Ann/Desk/Taxes/Water", "Ann/Desk/Taxes/Water/Jan"}));
        // Only Power's marks are gone after the copy; Shelf's are kept.
        QCOMPARE(explorer.marked(), (QStringList{"Ann/Shelf", "Ann/Shelf/Old"}));
    }

    // The cut that a copying drop gave up is forgotten: marks another program sets on its rows
    // later are that program's, and the next Cut leaves them.
    void aCopyingDropForgetsTheCutItGaveUp() {
        Catalogue explorer({"Ann/Desk/Bills/Water/Jan", "Ann/Desk/Bills/Power/Apr",
                            "Ann/Desk/Taxes", "Ann/Shelf/Old"});
        explorer.press(kPower);
        explorer.key(Qt::Key_X);
        explorer.press(kWater);
        ScriptedMessages boxes;
        boxes.answer(vbYes);
        QVERIFY(copyByDragging(explorer.window->tv1, explorer.window->tv1, explorer.node(kTaxes)));
        QCOMPARE(boxes.count(), 1);
        // The copy cleared this window's Power marks.
        QCOMPARE(explorer.marked(), QStringList());
        // Power is marked again, this time by another program.
        explorer.folder.sql(QStringLiteral("UPDATE records SET Record_Marked = 1 WHERE "
                                           "File_Folder = 'Power'"));
        explorer.press(QStringLiteral("File Cabinet: Ann|Shelf"));
        explorer.key(Qt::Key_X);
        // The Cut of Shelf adds its own marks and leaves Power's, so the window no longer treats
        // Power as its cut.
        QCOMPARE(explorer.marked(), (QStringList{"Ann/Desk/Bills/Power", "Ann/Desk/Bills/Power/Apr",
                                                 "Ann/Shelf", "Ann/Shelf/Old"}));
    }

    // A copying drop that fails gives nothing up: the documents cut before it are still there
    // to paste.
    void aCopyingDropThatFailsKeepsTheCut() {
        const QString gas = QStringLiteral("File Folder: Ann|Desk|Bills|Gas");
        Catalogue explorer(
            {"Ann/Desk/Bills/Water/Jan", "Ann/Desk/Bills/Power/Apr", "Ann/Desk/Bills/Gas"});
        explorer.press(kPower);
        // Only Apr is cut, selected in the list.
        explorer.selectRows({"Apr"});
        explorer.key(Qt::Key_X);
        // The trigger aborts every insert, so the copy cannot write its new rows.
        explorer.folder.sql(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON records "
                                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        explorer.press(kWater);
        explorer.selectRows({"Jan"});
        ScriptedMessages boxes;
        boxes.answer(vbYes);
        // The source is the document list with Jan selected, dropped with Ctrl held on the Gas
        // file folder.
        QVERIFY(
            copyByDragging(explorer.window->ListView1, explorer.window->tv1, explorer.node(gas)));
        // Two boxes: the question, then the failure reported with the trigger's message.
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(boxes.at(1).prompt, WriterFailureMessage(QStringLiteral("refused")));
        // With the trigger gone, pasting into Gas must still find Apr as the cut; its replace
        // question is the third box.
        explorer.folder.sql(QStringLiteral("DROP TRIGGER refuse"));
        explorer.press(gas);
        boxes.answer(vbYes);
        explorer.key(Qt::Key_V);
        QCOMPARE(boxes.count(), 3);
        QCOMPARE(boxes.at(2).title, QStringLiteral("Confirm Replace"));
        // Apr reached Gas through the paste, and Jan is only in Water, since the failed copy wrote
        // nothing.
        QCOMPARE(explorer.sorted(QStringLiteral("Document IS NOT NULL")),
                 (QStringList{"Ann/Desk/Bills/Gas/Apr", "Ann/Desk/Bills/Water/Jan"}));
    }

    void answeringNoChangesNothing() {
        Catalogue explorer({"Ann/Desk/Bills/Water/Jan", "Ann/Desk/Taxes"});
        explorer.press(kWater);
        const auto data = dragFrom(explorer.window->tv1);
        const QStringList before = explorer.sorted(QString());
        QTreeWidgetItem* water = explorer.node(kWater);
        ScriptedMessages boxes;
        // No must leave the rows and even the tree items untouched: the same Water item pointer
        // shows there was no rebuild, and Water stays selected with no highlight.
        boxes.answer(vbNo);
        QVERIFY((TreeDrag{explorer.window->tv1, data.get()}.dropOn(explorer.node(kTaxes))));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(explorer.sorted(QString()), before);
        QCOMPARE(explorer.node(kWater), water);
        QCOMPARE(explorer.window->selectedNode(), water);
        QCOMPARE(explorer.window->dropHighlight(), nullptr);
    }

    // Dropped documents keep their stored values, Null included; same-named documents kept
    // on purpose in another folder are both still there.
    void droppedDocumentsKeepTheirValues() {
        // Power already holds a Jan, and Notes under Shelf and Old gets two Minutes documents with
        // different dates.
        Catalogue explorer(
            {"Ann/Desk/Bills/Water", "Ann/Desk/Bills/Power/Jan", "Ann/Shelf/Old/Notes"});
        const QString water = QStringLiteral("Ann/Desk/Bills/Water/");
        // Jan sets only its date, so Active_Document and Comments stay Null; Feb fills all three;
        // Mar is left bare and is not dragged.
        explorer.folder.addRow(water + QStringLiteral("Jan"),
                               {{QStringLiteral("Document_Date"), QDate(2004, 1, 2)}});
        explorer.folder.addRow(water + QStringLiteral("Feb"),
                               {{QStringLiteral("Active_Document"), QStringLiteral("NO")},
                                {QStringLiteral("Document_Date"), QDate(2004, 2, 3)},
                                {QStringLiteral("Comments"), QStringLiteral("itch39s paid")}});
        explorer.folder.addRow(water + QStringLiteral("Mar"));
        for (const QDate& date : {QDate(2001, 1, 1), QDate(2002, 2, 2)})
            explorer.folder.addRow(QStringLiteral("Ann/Shelf/Old/Notes/Minutes"),
                                   {{QStringLiteral("Document_Date"), date}});
        explorer.press(kWater);
        explorer.selectRows({"Jan", "Feb"});
        const auto data = dragFrom(explorer.window->ListView1);
        // The drag came from the list, so the tree flag stays false.
        QVERIFY(!explorer.window->mDragFromTree);
        const TreeDrag drag{explorer.window->tv1, data.get()};
        // Documents may not be dropped back on the file folder they came from.
        QVERIFY(!drag.moveTo(explorer.node(kWater)));
        ScriptedMessages boxes;
        boxes.answer(vbYes);
        QVERIFY(drag.dropOn(explorer.node(kPower)));
        QCOMPARE(explorer.sorted(QStringLiteral("File_Folder = 'Power' AND Document IS NOT NULL")),
                 (QStringList{"Ann/Desk/Bills/Power/Feb", "Ann/Desk/Bills/Power/Jan"}));
        // Exactly one Jan carries the dragged date with Null Active_Document and Comments, so the
        // drop did not turn its Nulls into values.
        QCOMPARE(explorer.folder.value(QStringLiteral(
                     "SELECT count(*) FROM records WHERE Document = 'Jan' AND Active_Document IS "
                     "NULL AND Comments IS NULL AND Document_Date = '2004-01-02'")),
                 QVariant(1));
        // Feb arrives with its three values unchanged.
        QCOMPARE(explorer.folder.value(QStringLiteral(
                     "SELECT Comments FROM records WHERE Document = 'Feb' AND Active_Document = "
                     "'NO' AND Document_Date = '2004-02-03'")),
                 QVariant(QStringLiteral("itch39s paid")));
        QCOMPARE(explorer.sorted(QStringLiteral("File_Folder = 'Water' AND Document IS NOT NULL")),
                 QStringList{water + QStringLiteral("Mar")});
        // The two Minutes rows, which differ only by date, are both still there.
        QCOMPARE(explorer.folder.rows(QStringLiteral("Document = 'Minutes'")).size(), 2);
        // After the drop the target is selected and the list shows its documents.
        QCOMPARE(explorer.window->selectedNode(), explorer.node(kPower));
        QCOMPARE(explorer.listed(), (QStringList{"Feb", "Jan"}));
    }

    void documentsThatDifferOnlyInNullStayTwo_data() {
        // Eight rows: each of two columns, with the chosen row's value Null or empty, and that row
        // either dragged to Power or deleted.
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("null");
        QTest::addColumn<bool>("drag");
        for (const QString column : {"Comments", "Active_Document"}) {
            for (const bool null : {true, false}) {
                for (const bool drag : {true, false}) {
                    QTest::addRow("%s %s, %s", qPrintable(column), null ? "Null" : "empty",
                                  drag ? "dragged" : "deleted")
                        << column << null << drag;
                }
            }
        }
    }

    // Two documents that differ only in one column being Null or empty: a drag or a delete of
    // one leaves the other where it is.
    void documentsThatDifferOnlyInNullStayTwo() {
        QFETCH(QString, column);
        QFETCH(bool, null);
        QFETCH(bool, drag);
        Catalogue explorer({"Ann/Desk/Bills/Power/Apr", "Ann/Desk/Bills/Water"});
        // Two Jan rows are added to Water that match in every column except the one under test,
        // where one holds Null and the other an empty string.
        for (const QVariant& value : {QVariant(), QVariant(QStringLiteral(""))}) {
            QVariantMap columns{{QStringLiteral("Active_Document"), QStringLiteral("YES")},
                                {QStringLiteral("Document_Date"), QDate(2004, 1, 2)},
                                {QStringLiteral("Comments"), QStringLiteral("paid")}};
            columns.insert(column, value);
            explorer.folder.addRow(QStringLiteral("Ann/Desk/Bills/Water/Jan"), columns);
        }
        explorer.press(kWater);
        QTreeWidget* list = explorer.window->ListView1;
        list->setFocus(Qt::MouseFocusReason);
        list->clearSelection();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = list->topLevelItem(i);
            // Each row's values come from kDocumentRowRole; isNull separates the Null row from the
            // empty one, so exactly one row is selected, as the next check requires.
            row->setSelected(row->data(0, kDocumentRowRole).toMap().value(column).isNull() == null);
        }
        QCOMPARE(SelectedRows(*list).size(), 1);
        ScriptedMessages boxes;
        boxes.answer(vbYes);
        if (drag) {
            const auto data = dragFrom(list);
            QVERIFY((TreeDrag{explorer.window->tv1, data.get()}.dropOn(explorer.node(kPower))));
        } else {
            explorer.window->mnuDelete->trigger();
        }
        // One box: the question asked by the drag or by the delete.
        QCOMPARE(boxes.count(), 1);
        // The chosen row has left Water while its twin stays; in Power only the chosen row
        // appears, and only when it was dragged.
        QCOMPARE(jans(explorer.folder, QStringLiteral("Water"), column, null), 0);
        QCOMPARE(jans(explorer.folder, QStringLiteral("Water"), column, !null), 1);
        QCOMPARE(jans(explorer.folder, QStringLiteral("Power"), column, null), drag ? 1 : 0);
        QCOMPARE(jans(explorer.folder, QStringLiteral("Power"), column, !null), 0);
    }

    void aDropOfSeveralDocumentsIsOneAction_data() {
        // locked picks the failure: true holds the data file's write lock from a second
        // connection, false makes a trigger abort the update of Feb.
        QTest::addColumn<bool>("locked");
        QTest::newRow("the second document is refused") << false;
        QTest::newRow("another program holds the data file") << true;
    }

    // The first failure ends the whole drop with one message, and no document has moved.
    void aDropOfSeveralDocumentsIsOneAction() {
        QFETCH(bool, locked);
        const QString water = QStringLiteral("Ann/Desk/Bills/Water/");
        Catalogue explorer(
            {water + "Jan", water + "Feb", water + "Mar", "Ann/Desk/Bills/Power/Apr"});
        explorer.press(kWater);
        explorer.selectRows({"Jan", "Feb", "Mar"});
        const auto data = dragFrom(explorer.window->ListView1);
        std::unique_ptr<Connection> other;
        if (locked) {
            other = std::make_unique<Connection>(explorer.folder.dataFile(), false);
            // In SQLite, BEGIN IMMEDIATE takes the write lock at once, so the explorer's writes
            // fail until the ROLLBACK after the drop.
            other->execute(QStringLiteral("BEGIN IMMEDIATE"));
        } else {
            explorer.folder.sql(QStringLiteral(
                "CREATE TRIGGER refuse BEFORE UPDATE ON records WHEN OLD.Document = 'Feb' BEGIN "
                "SELECT RAISE(ABORT, 'refused'); END"));
        }
        // A snapshot of all rows; Jan and Mar are dragged along with Feb, so an unchanged snapshot
        // shows none of the three moved.
        const QStringList rows = explorer.folder.rows();
        ScriptedMessages boxes;
        boxes.answer(vbYes);
        QVERIFY((TreeDrag{explorer.window->tv1, data.get()}.dropOn(explorer.node(kPower))));
        if (other)
            other->execute(QStringLiteral("ROLLBACK"));
        // The question, then one critical error box titled Error!.
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(boxes.at(1).title, QStringLiteral("Error!."));
        QCOMPARE(boxes.at(1).icon(), int(vbCritical));
        // Only the trigger case has a known message to compare.
        if (!locked)
            QCOMPARE(boxes.at(1).prompt, WriterFailureMessage(QStringLiteral("refused")));
        QCOMPARE(explorer.folder.rows(), rows);
        // Even after the failure Power is selected and its list shows only its own Apr.
        QCOMPARE(explorer.window->selectedNode(), explorer.node(kPower));
        QCOMPARE(explorer.listed(), QStringList{"Apr"});
    }

    // The press that starts a drag selects the node; once the drag is over, whether it was
    // dropped nowhere or cancelled, list and menus show that node as after a click on it.
    void aDragThatEndsUndroppedLeavesListAndMenusOnTheDraggedNode() {
        Catalogue explorer({"Ann/Desk/Bills/Water/Jan", "Ann/Desk/Taxes"});
        frmDatabaseExplorer& window = *explorer.window;
        // Starting on the owner node, where Cut is disabled, lets the checks see the menus follow
        // the dragged node.
        explorer.press(QStringLiteral("Folder Owner: Ann"));
        QVERIFY(!window.mnuCut->isEnabled());
        // Cleared by hand so the check below shows that this drag set it.
        window.mDragFromTree = false;
        // Expanding makes Water visible, so its row has a rect to press on.
        window.tv1->expandAll();
        const QPoint water = window.tv1->visualItemRect(explorer.node(kWater)).center();
        QTest::mousePress(window.tv1->viewport(), Qt::LeftButton, {}, water);
        // The first move readies the view to drag, the next one past the distance starts it.
        for (int step = 1; step <= 2; ++step)
            QTest::mouseMove(window.tv1->viewport(),
                             water + QPoint(0, 3 * step * QApplication::startDragDistance()));
        // The button comes up where nothing takes a drop: the tree never sees it.
        QTest::mouseRelease(window.StatusBar1, Qt::LeftButton);
        QVERIFY(window.mDragFromTree);
        QCOMPARE(window.selectedNode(), explorer.node(kWater));
        QCOMPARE(explorer.listed(), QStringList{"Jan"});
        // The label shows Water's path with backslashes, as a click on Water would.
        QCOMPARE(window.lblMediaContent->text(),
                 QStringLiteral("Contents of: Ann\\Desk\\Bills\\Water"));
        QVERIFY(window.mnuCut->isEnabled());
        QVERIFY(window.mnuCopy->isEnabled());
        QVERIFY(window.mnuNewDocument->isEnabled());
    }

    // The drop's question and work wait for the drag to end; the end of the drag must not
    // show the dragged node's documents over the dropped ones.
    void aDropEndsWithTheTargetShown() {
        // Water is dragged onto Taxes, which holds Gas with Feb; the checks then require that
        // nothing of Water's is shown afterwards.
        Catalogue explorer({"Ann/Desk/Bills/Water/Jan", "Ann/Desk/Taxes/Gas/Feb"});
        frmDatabaseExplorer& window = *explorer.window;
        explorer.press(kWater);
        const auto data = dragFrom(window.tv1);
        const TreeDrag drag{window.tv1, data.get()};
        ScriptedMessages boxes;
        boxes.answer(vbYes);
        drag.moveTo(explorer.node(kTaxes));
        QVERIFY(drag.dropAt(drag.at(explorer.node(kTaxes))));
        // No real QDrag runs here, so the view's end-of-drag handler is called by hand after the
        // drop and before the queued work runs.
        static_cast<CatalogueView*>(window.tv1)->onDragEnd();
        QCoreApplication::processEvents();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(explorer.sorted(QStringLiteral("File_Folder = 'Water'")),
                 (QStringList{"Ann/Desk/Taxes/Water", "Ann/Desk/Taxes/Water/Jan"}));
        // Taxes is selected, and both label and list are empty rather than showing Water's Jan.
        QCOMPARE(window.selectedNode(), explorer.node(kTaxes));
        QCOMPARE(window.lblMediaContent->text(), QString());
        QCOMPARE(explorer.listed(), QStringList());
    }

    // Answered No, a tree drag changes nothing, and list and menus show the dragged node.
    void aDropAnsweredNoLeavesListAndMenusOnTheDraggedNode() {
        Catalogue explorer({"Ann/Desk/Bills/Water/Jan", "Ann/Desk/Taxes"});
        frmDatabaseExplorer& window = *explorer.window;
        explorer.press(QStringLiteral("Folder Owner: Ann"));
        // Water is selected through the window rather than by a press.
        window.selectNode(explorer.node(kWater));
        const auto data = dragFrom(window.tv1);
        const TreeDrag drag{window.tv1, data.get()};
        ScriptedMessages boxes;
        boxes.answer(vbNo);
        drag.moveTo(explorer.node(kTaxes));
        QVERIFY(drag.dropAt(drag.at(explorer.node(kTaxes))));
        static_cast<CatalogueView*>(window.tv1)->onDragEnd();
        QCoreApplication::processEvents();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(window.selectedNode(), explorer.node(kWater));
        QCOMPARE(explorer.listed(), QStringList{"Jan"});
        QVERIFY(window.mnuCut->isEnabled());
    }

    // A press beside every node keeps the selection; moving on from there over a node with
    // the button held neither drags nor selects anything.
    void aPressBesideTheNodesStartsNoDrag() {
        Catalogue explorer({"Ann/Desk/Bills/Water/Jan", "Ann/Desk/Taxes"});
        frmDatabaseExplorer& window = *explorer.window;
        explorer.press(kWater);
        window.mDragFromTree = false;
        // A point near the bottom of the viewport, below every row, as itemAt confirms.
        const QPoint beside(10, window.tv1->viewport()->height() - 5);
        QVERIFY(!window.tv1->itemAt(beside));
        QTest::mousePress(window.tv1->viewport(), Qt::LeftButton, {}, beside);
        const QPoint taxes = window.tv1->visualItemRect(explorer.node(kTaxes)).center();
        // The first move goes past the drag distance from the empty spot, then the pointer passes
        // over Taxes and one pixel further.
        for (const QPoint& to : {beside - QPoint(0, 3 * QApplication::startDragDistance()), taxes,
                                 taxes + QPoint(1, 0)})
            QTest::mouseMove(window.tv1->viewport(), to);
        QTest::mouseRelease(window.StatusBar1, Qt::LeftButton);
        // No drag began, and Water is still selected.
        QVERIFY(!window.mDragFromTree);
        QCOMPARE(window.selectedNode(), explorer.node(kWater));
    }

    // The drag takes the release of the press that started it; a later click beside every
    // node still keeps the selection.
    void aClickBesideTheNodesAfterADragKeepsTheSelection() {
        Catalogue explorer({"Ann/Desk/Bills/Water/Jan", "Ann/Desk/Taxes"});
        frmDatabaseExplorer& window = *explorer.window;
        // Taxes is selected first, so it is the press on Water that selects Water.
        explorer.press(kTaxes);
        window.tv1->expandAll();
        const QPoint water = window.tv1->visualItemRect(explorer.node(kWater)).center();
        QTest::mousePress(window.tv1->viewport(), Qt::LeftButton, {}, water);
        for (int step = 1; step <= 2; ++step)
            QTest::mouseMove(window.tv1->viewport(),
                             water + QPoint(0, 3 * step * QApplication::startDragDistance()));
        // The release lands outside the tree, which ends the drag there.
        QTest::mouseRelease(window.StatusBar1, Qt::LeftButton);
        QVERIFY(window.mDragFromTree);
        const QPoint beside(10, window.tv1->viewport()->height() - 5);
        QVERIFY(!window.tv1->itemAt(beside));
        // The click beside every node must not clear Water or its Jan listing.
        QTest::mouseClick(window.tv1->viewport(), Qt::LeftButton, {}, beside);
        QCOMPARE(window.selectedNode(), explorer.node(kWater));
        QCOMPARE(explorer.listed(), QStringList{"Jan"});
    }

    void aDragFromAnotherProgramIsRefused() {
        Catalogue explorer({"Ann/Desk/Bills/Water/Jan", "Ann/Desk/Taxes"});
        explorer.press(kWater);
        // Data built by hand rather than by a view: a text matching a node's name and a local file
        // URL do not make it a drag the tree takes.
        QMimeData foreign;
        foreign.setText(QStringLiteral("Water"));
        foreign.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/Water"))});
        const TreeDrag drag{explorer.window->tv1, &foreign};
        // The enter offers both copy and move and is still refused.
        QDragEnterEvent enter(drag.at(explorer.node(kTaxes)), Qt::CopyAction | Qt::MoveAction,
                              &foreign, Qt::LeftButton, {});
        QApplication::sendEvent(explorer.window->tv1->viewport(), &enter);
        QVERIFY(!enter.isAccepted());
        QVERIFY(!drag.moveTo(explorer.node(kTaxes)));
        QCOMPARE(explorer.window->dropHighlight(), nullptr);
        const QStringList before = explorer.sorted(QString());
        ScriptedMessages boxes;
        // Any box would be counted; none appears, and the rows are unchanged.
        QVERIFY(!drag.dropOn(explorer.node(kTaxes)));
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(explorer.sorted(QString()), before);
    }

    void scrollZones_data() {
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("direction");
        // With a height of 4000, both exact edges and the middle give 0, 50 below the top scrolls
        // up with -1, 150 above the bottom scrolls down with 1, and 100 below the top or 200 above
        // the bottom already give 0.
        const int h = 4000;
        QTest::newRow("top edge") << 0 << 0;
        QTest::newRow("50 below the top") << 50 << -1;
        QTest::newRow("100 below the top") << 100 << 0;
        QTest::newRow("middle") << h / 2 << 0;
        QTest::newRow("200 above the bottom") << h - 200 << 0;
        QTest::newRow("150 above the bottom") << h - 150 << 1;
        QTest::newRow("bottom edge") << h << 0;
    }

    void scrollZones() {
        QFETCH(int, y);
        QFETCH(int, direction);
        // TreeScrollDirection takes a y within the tree and the tree's height; for example
        // TreeScrollDirection(3850, 4000) must give 1.
        QCOMPARE(TreeScrollDirection(y, 4000), direction);
    }

    // The timer runs while the drag hovers in a zone, scrolls one line a tick, and stops when
    // the drag leaves the tree or drops, before any question is asked.
    void theTreeScrollsWhileTheDragHoversNearAnEdge() {
        QStringList owners;
        // Sixty owners, numbered with two zero-padded digits, make the tree taller than its
        // viewport so the scroll bar has a range.
        for (int i = 1; i <= 60; ++i)
            owners.append(QStringLiteral("Owner %1/Desk").arg(i, 2, 10, QLatin1Char('0')));
        Catalogue explorer(owners);
        frmDatabaseExplorer& window = *explorer.window;
        // The timer ticks every 20 ms.
        QCOMPARE(window.TmrTreeScroll->interval(), 20);
        explorer.press(QStringLiteral("File Cabinet: Owner 01|Desk"));
        const auto data = dragFrom(window.tv1);
        const TreeDrag drag{window.tv1, data.get()};
        QScrollBar* bar = window.tv1->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        // Two pixels above the viewport's bottom lies in the lower zone.
        const int bottom = window.tv1->viewport()->height() - 2;

        drag.moveTo(QPoint(10, window.tv1->viewport()->height() / 2));
        QVERIFY(!window.TmrTreeScroll->isActive());
        drag.moveTo(QPoint(10, bottom));
        QVERIFY(window.TmrTreeScroll->isActive());
        const int top = bar->value();
        // Calling the timer's slot directly gives one tick, which must move the bar by exactly one
        // line.
        window.TmrTreeScroll_Timer();
        QCOMPARE(bar->value(), top + 1);
        // Left alone, the timer goes on scrolling.
        QTRY_VERIFY(bar->value() > top + 1);
        drag.leave();
        QVERIFY(!window.TmrTreeScroll->isActive());

        const int reached = bar->value();
        // y of 1 lies in the upper zone; one tick moves the bar back one line.
        drag.moveTo(QPoint(10, 1));
        QVERIFY(window.TmrTreeScroll->isActive());
        window.TmrTreeScroll_Timer();
        QCOMPARE(bar->value(), reached - 1);

        drag.moveTo(QPoint(10, bottom));
        QVERIFY(window.TmrTreeScroll->isActive());
        // The drop stops the timer at once, before processEvents shows the queued question that is
        // answered No.
        QVERIFY(drag.dropAt(QPoint(10, bottom)));
        QVERIFY(!window.TmrTreeScroll->isActive());
        ScriptedMessages boxes;
        boxes.answer(vbNo);
        QCoreApplication::processEvents();
        QCOMPARE(boxes.count(), 1);
        // The timer stays stopped after the question.
        QVERIFY(!window.TmrTreeScroll->isActive());
    }
};

QTEST_MAIN(TestDragDrop)
#include "tst_dragdrop.moc"
