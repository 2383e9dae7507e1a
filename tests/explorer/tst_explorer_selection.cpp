// The tree and the list as the user meets them: header clicks, focus moved to menus, presses
// beside the nodes and keyboard moves through the tree.
#include "explorer_under_test.h"

#include "entry_dialogs/entry_dialog.h"
#include "record_store/tree_keys.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

// Tree key of the one file folder; stored as CurrentState, it makes the window start on that
// folder.
const QString kFolder = QStringLiteral("File Folder: S|A|T|F");

// The window after its start-up, shown and active, so that focus and keys act as for a user.
frmDatabaseExplorer& shown(ExplorerUnderTest& explorer) {
    frmDatabaseExplorer& w = explorer.start();
    w.show();
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w))
        qWarning("The window did not become active.");
    return w;
}

// Reads the text of one column for every list row, top to bottom, so the tests see sort order as
// the user sees it.
QStringList column(const frmDatabaseExplorer& w, int index) {
    QStringList texts;
    for (int row = 0; row < w.ListView1->topLevelItemCount(); ++row)
        texts.append(w.ListView1->topLevelItem(row)->text(index));
    return texts;
}

// The click point is the middle of the section in header viewport coordinates, so a scrolled or
// resized header still gets the right column.
void clickHeader(frmDatabaseExplorer& w, int index) {
    QHeaderView* header = w.ListView1->header();
    const QPoint middle(header->sectionViewportPosition(index) + header->sectionSize(index) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
}

void pressOn(frmDatabaseExplorer& w, QTreeWidgetItem* node) {
    QTest::mouseClick(w.tv1->viewport(), Qt::LeftButton, {}, w.tv1->visualItemRect(node).center());
}

} // namespace

class TestExplorerSelection : public QObject {
    Q_OBJECT

private slots:
    void headerClicksSortTheList() {
        ExplorerUnderTest explorer;
        explorer.folder.addTree({"S/A/T/F"});
        // "e" gets a null Document_Date and shows as an empty cell; it sorts below every real
        // date, last when descending and first when ascending.
        const QList<std::pair<const char*, QDate>> documents{{"b", QDate(2003, 12, 1)},
                                                             {"d", QDate(2004, 1, 15)},
                                                             {"a", QDate(1999, 6, 30)},
                                                             {"e", QDate()},
                                                             {"c", QDate(2011, 11, 11)}};
        for (const auto& [name, date] : documents)
            explorer.folder.addRow(
                QStringLiteral("S/A/T/F/") + QLatin1String(name),
                {{QStringLiteral("Active_Document"), QStringLiteral("YES")},
                 {QStringLiteral("Document_Date"), date.isValid() ? QVariant(date) : QVariant()}});
        explorer.setting(QStringLiteral("CurrentState"), kFolder);
        frmDatabaseExplorer& w = shown(explorer);
        QCOMPARE(column(w, 0), (QStringList{"a", "b", "c", "d", "e"}));

        // The first click of a run sorts descending; the dates sort as dates, not as text.
        clickHeader(w, 2);
        // The dates show as MM/dd/yyyy and sort by date: 06/30/1999 comes below 01/15/2004 even
        // though it would come higher as text.
        QCOMPARE(column(w, 2),
                 (QStringList{"11/11/2011", "01/15/2004", "12/01/2003", "06/30/1999", ""}));
        clickHeader(w, 2);
        QCOMPARE(column(w, 2),
                 (QStringList{"", "06/30/1999", "12/01/2003", "01/15/2004", "11/11/2011"}));
        // One order for the whole list: another column's click flips it too.
        clickHeader(w, 0);
        QCOMPARE(column(w, 0), (QStringList{"e", "d", "c", "b", "a"}));

        // Filled again, the list keeps the sort, and its headers still answer clicks.
        pressOn(w, explorer.node(kFolder));
        QCOMPARE(column(w, 0), (QStringList{"e", "d", "c", "b", "a"}));
        clickHeader(w, 0);
        QCOMPARE(column(w, 0), (QStringList{"a", "b", "c", "d", "e"}));
    }

    void menusOpenedFromTheListOfferModify() {
        ExplorerUnderTest explorer;
        explorer.folder.addTree({"S/A/T/F/a", "S/A/T/F/b"});
        explorer.setting(QStringLiteral("CurrentState"), kFolder);
        frmDatabaseExplorer& w = shown(explorer);
        QTreeWidgetItem* row = w.ListView1->topLevelItem(0);
        QTest::mouseClick(w.ListView1->viewport(), Qt::LeftButton, {},
                          w.ListView1->visualItemRect(row).center());
        QVERIFY(w.ListView1->hasFocus());
        QCOMPARE(w.mnuRename->text(), QStringLiteral("&Modify"));

        // A right click on a list row opens the popup menu, which offers Modify and a visible
        // Open.
        QTest::mouseClick(w.ListView1->viewport(), Qt::RightButton, {},
                          w.ListView1->visualItemRect(row).center());
        QTRY_VERIFY(w.mnuPopup->isVisible());
        QCOMPARE(w.mnuPopupRename->text(), QStringLiteral("Modify"));
        QVERIFY(w.mnuPopupOpen->isVisible());
        w.mnuPopup->close();

        QString captionShown;
        // The caption is captured at aboutToShow to prove it reads Modify while the File menu
        // opens, not only before or after.
        connect(w.mnuFile, &QMenu::aboutToShow, this, [&] { captionShown = w.mnuRename->text(); });
        QTest::mouseClick(w.menuBar(), Qt::LeftButton, {},
                          w.menuBar()->actionGeometry(w.mnuFile->menuAction()).center());
        QTRY_VERIFY(w.mnuFile->isVisible());
        QCOMPARE(captionShown, QStringLiteral("&Modify"));
        QCOMPARE(w.mnuRename->text(), QStringLiteral("&Modify"));
        w.mnuFile->close();
        QCOMPARE(w.mnuRename->text(), QStringLiteral("&Modify"));

        // The tree taking the focus is the list losing it.
        pressOn(w, explorer.node(kFolder));
        QCOMPARE(w.mnuRename->text(), QStringLiteral("&Rename"));
        QCOMPARE(w.mnuPopupRename->text(), QStringLiteral("Rename"));
    }

    void aPressBesideTheNodesKeepsTheSelection() {
        ExplorerUnderTest explorer;
        explorer.folder.addTree({"S/A/T/F/a", "S/A/T/F/b"});
        explorer.setting(QStringLiteral("CurrentState"), kFolder);
        frmDatabaseExplorer& w = shown(explorer);
        QTreeWidgetItem* folder = explorer.node(kFolder);
        pressOn(w, folder);
        // A point four pixels above the tree's bottom edge, checked to hold no node, so the press
        // lands beside the nodes.
        const QPoint empty(w.tv1->viewport()->width() / 2, w.tv1->viewport()->height() - 4);
        QVERIFY(!w.tv1->itemAt(empty));
        QTest::mouseClick(w.tv1->viewport(), Qt::LeftButton, {}, empty);
        // Both a click and a double click beside the nodes must clear mCurrentNode but keep the
        // folder selected, its two documents listed and New Document enabled.
        QTest::mouseDClick(w.tv1->viewport(), Qt::LeftButton, {}, empty);
        QVERIFY(w.mCurrentNode.isEmpty());
        QCOMPARE(w.selectedNode(), folder);
        QVERIFY(folder->isSelected());
        QCOMPARE(w.ListView1->topLevelItemCount(), 2);
        QVERIFY(w.mnuNewDocument->isEnabled());

        // Delete acts on the node the user still sees selected, then selects its parent.
        ScriptedMessages boxes;
        boxes.answer(vbYes);
        QTest::keyClick(w.tv1, Qt::Key_Delete);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).title, QStringLiteral("Confirm Folder Delete"));
        // The tree holds only one file folder, so no file folder rows may remain once the delete
        // is answered Yes.
        QCOMPARE(explorer.folder.rows(QStringLiteral("File_Folder IS NOT NULL")), QStringList());
        const QString parent = QStringLiteral("Hanging Folder: S|A|T");
        QCOMPARE(w.selectedNode(), explorer.node(parent));
        QCOMPARE(w.mCurrentNode, parent);
        // After the delete the parent hanging folder is current; it lists no documents, and New
        // File Folder becomes enabled for it.
        QCOMPARE(w.ListView1->topLevelItemCount(), 0);
        QVERIFY(w.mnuNewFileFolder->isEnabled());
    }

    void theOtherCommandsComeBackToTheSelectedNode() {
        ExplorerUnderTest explorer;
        explorer.folder.addTree({"S/A/T/F"});
        explorer.setting(QStringLiteral("CurrentState"), kFolder);
        frmDatabaseExplorer& w = shown(explorer);
        QString hanging = QStringLiteral("Hanging Folder: S|A|T");
        pressOn(w, explorer.node(hanging));
        const QPoint empty(w.tv1->viewport()->width() / 2, w.tv1->viewport()->height() - 4);
        QTest::mouseClick(w.tv1->viewport(), Qt::LeftButton, {}, empty);
        QVERIFY(w.mCurrentNode.isEmpty());

        // A New command that adds nothing selects again the node the user saw selected.
        explorer.modal.script = [](QDialog& dialog) {
            if (auto* entry = qobject_cast<EntryDialog*>(&dialog))
                entry->cmdCancel_Click();
        };
        // Toolbar button 4 opens the file folder dialog, frmAddFileFolder, for the selected
        // hanging folder even though mCurrentNode is empty.
        w.toolbarButton(4)->trigger();
        QCOMPARE(explorer.modal.shown, QStringList{QStringLiteral("frmAddFileFolder")});
        QCOMPARE(w.selectedNode(), explorer.node(hanging));
        QCOMPARE(w.mCurrentNode, hanging);

        // A rename in place renames the selected node and then selects its parent.
        QTest::mouseClick(w.tv1->viewport(), Qt::LeftButton, {}, empty);
        w.mnuRename->trigger();
        QLineEdit* editor = nullptr;
        QTRY_VERIFY((editor = w.tv1->findChild<QLineEdit*>()) && editor->isVisible());
        editor->setText(QStringLiteral("U"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The rename is finished once two rows carry the hanging folder name U; the parent cabinet
        // is then selected and must be expanded before U can be pressed.
        QTRY_COMPARE(explorer.folder.rows(QStringLiteral("Hanging_Folder = 'U'")).size(), 2);
        QTRY_COMPARE(w.selectedNode(), explorer.node(QStringLiteral("File Cabinet: S|A")));
        explorer.node(QStringLiteral("File Cabinet: S|A"))->setExpanded(true);
        pressOn(w, explorer.node(QStringLiteral("Hanging Folder: S|A|U")));
        hanging = QStringLiteral("Hanging Folder: S|A|U");

        // The exit keeps the selected node for the next start.
        QTest::mouseClick(w.tv1->viewport(), Qt::LeftButton, {}, empty);
        QVERIFY(w.mCurrentNode.isEmpty());
        w.mnuExit->trigger();
        QCOMPARE(explorer.setting(QStringLiteral("CurrentState")), hanging);
    }

    void theDownKeyActsAsAClick() {
        ExplorerUnderTest explorer;
        explorer.folder.addTree({"S/A/T/F/a", "S/A/T/F/b", "S/A/T/G"});
        explorer.setting(QStringLiteral("CurrentState"), kFolder);
        frmDatabaseExplorer& w = shown(explorer);
        pressOn(w, explorer.node(QStringLiteral("Hanging Folder: S|A|T")));
        QCOMPARE(w.ListView1->topLevelItemCount(), 0);

        // The start opened on F, so T is expanded; Down from T reaches F and fills the list and
        // menus as a click on F would.
        QTest::keyClick(w.tv1, Qt::Key_Down);
        QCOMPARE(w.selectedNode(), explorer.node(kFolder));
        QCOMPARE(w.mCurrentNode, kFolder);
        QCOMPARE(w.ListView1->topLevelItemCount(), 2);
        QVERIFY(w.mnuNewDocument->isEnabled());
        QVERIFY(!w.mnuNewFileFolder->isEnabled());

        // A second Down reaches G: no documents are listed, and the label joins the path with
        // backslashes.
        QTest::keyClick(w.tv1, Qt::Key_Down);
        QCOMPARE(w.mCurrentNode, QStringLiteral("File Folder: S|A|T|G"));
        QCOMPARE(w.ListView1->topLevelItemCount(), 0);
        QCOMPARE(w.lblMediaContent->text(), QStringLiteral("Contents of: S\\A\\T\\G"));

        // Two Up presses pass through F back to T; the label empties, and the New menus switch
        // back to the hanging folder level.
        QTest::keyClick(w.tv1, Qt::Key_Up);
        QTest::keyClick(w.tv1, Qt::Key_Up);
        QCOMPARE(w.mCurrentNode, QStringLiteral("Hanging Folder: S|A|T"));
        QCOMPARE(w.lblMediaContent->text(), QString());
        QVERIFY(w.mnuNewFileFolder->isEnabled());
        QVERIFY(!w.mnuNewDocument->isEnabled());
    }
};

QTEST_MAIN(TestExplorerSelection)
#include "tst_explorer_selection.moc"
