#include "shown_catalogue.h"

#include "explorer/catalogue_view.h"
#include "explorer/menu_states.h"
#include "explorer/tree_item_node.h"
#include "record_store/fill_node_record.h"
#include "record_store/tree_keys.h"
#include "search/frmFind.h"
#include "search/result_list_model.h"

#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTreeView>

namespace {

const QString kWater = QStringLiteral("File Folder: Ann|Desk|Bills|Water");
const QString kBills = QStringLiteral("Hanging Folder: Ann|Desk|Bills");
const QString kDesk = QStringLiteral("File Cabinet: Ann|Desk");
const QString kAnn = QStringLiteral("Folder Owner: Ann");
const QString kOld = QStringLiteral("File Folder: Bo|Shelf|Misc|Old");
const QString kShelf = QStringLiteral("File Cabinet: Bo|Shelf");
const QString kBo = QStringLiteral("Folder Owner: Bo");

const QStringList kPaths{"Ann/Desk/Bills/Water/Jan", "Ann/Desk/Bills/Water/Feb",
                         "Ann/Desk/Taxes/Gas/Mar", "Bo/Shelf/Misc/Old/Apr", "Cy"};

// The same catalogue with owners enough to fill the tree's height before the ones the
// commands work on, so that a node shows only when the tree is scrolled to it.
QStringList largeCatalogue() {
    QStringList paths = kPaths;
    for (int owner = 1; owner <= 60; ++owner)
        paths.append(QStringLiteral("A%1").arg(owner, 2, 10, QLatin1Char('0')));
    return paths;
}

// The search window as the main window opens it: shown, and driven with mouse and keys.
struct SearchWindow {
    frmFind& window;

    explicit SearchWindow(QDialog& shown)
        : window(dynamic_cast<frmFind&>(shown)) {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("The search window was not exposed.");
    }

    // Chooses a kind with the keyboard, types the text and presses Find.
    void find(const QString& kind, const QString& text) {
        QComboBox* kinds = window.cmbFolderType;
        kinds->setFocus(Qt::TabFocusReason);
        QTest::keyClick(kinds, Qt::Key_Home);
        while (kinds->currentText() != kind && kinds->currentIndex() < kinds->count() - 1)
            QTest::keyClick(kinds, Qt::Key_Down);
        window.mlocate->setFocus(Qt::TabFocusReason);
        window.mlocate->selectAll();
        QTest::keyClick(window.mlocate, Qt::Key_Delete);
        QTest::keyClicks(window.mlocate, text);
        QTest::mouseClick(window.cmdRun, Qt::LeftButton);
    }

    // Selects the one result row and deletes it with the Delete key of the look-in tree,
    // answering Yes; then closes the window with Cancel.
    void deleteTheRowAndClose() {
        QCOMPARE(window.results()->rowCount(), 1);
        const QModelIndex row = window.results()->index(0, 0);
        QTest::mouseClick(window.ListView1->viewport(), Qt::LeftButton, {},
                          window.ListView1->visualRect(row).center());
        window.tv1->setFocus(Qt::TabFocusReason);
        ScriptedMessages boxes;
        boxes.answer(vbYes);
        QTest::keyClick(window.tv1, Qt::Key_Delete);
        QCOMPARE(boxes.count(), 1);
        close();
    }

    void close() { QTest::mouseClick(window.cmdReturn, Qt::LeftButton); }
};

// Drags the selected tree node to a node and drops it there, as the window's event loop
// would deliver the drag.
void dragSelectedNodeTo(Catalogue& explorer, const QString& key) {
    QTreeWidget* tree = explorer.window->tv1;
    const std::unique_ptr<QMimeData> data(
        tree->model()->mimeData(tree->selectionModel()->selectedIndexes()));
    QTreeWidgetItem* node = explorer.node(key);
    for (QTreeWidgetItem* above = node->parent(); above; above = above->parent())
        above->setExpanded(true);
    tree->scrollToItem(node);
    const QPoint at = tree->visualItemRect(node).center();
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(tree->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(tree->viewport(), &move);
    QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(tree->viewport(), &drop);
    QVERIFY(drop.isAccepted());
    static_cast<CatalogueView*>(tree)->onDragEnd();
    QCoreApplication::processEvents();
}

// The tree's open label editor, if any.
QLineEdit* labelEditor(const Catalogue& explorer) {
    for (QLineEdit* editor : explorer.window->tv1->findChildren<QLineEdit*>()) {
        if (!editor->isHidden())
            return editor;
    }
    return nullptr;
}

// Renames the selected node in place: File > Rename, the new name, Enter. The handler runs
// once the editor has closed.
void renameInPlace(Catalogue& explorer, const QString& name) {
    explorer.window->mnuRename->trigger();
    QLineEdit* editor = labelEditor(explorer);
    QVERIFY(editor);
    editor->setText(name);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!labelEditor(explorer));
    QCoreApplication::processEvents();
}

// Everything the window shows follows the selected node, as after a click on it.
void checkShownForSelection(Catalogue& explorer, const QString& key) {
    frmDatabaseExplorer& window = *explorer.window;
    QTreeWidgetItem* node = window.selectedNode();
    QVERIFY(node);
    QCOMPARE(node->data(0, kTreeKeyRole).toString(), key);
    QCOMPARE(window.mCurrentNode, key);
    NodeRecord record;
    FillNodeRecordFromTree(TreeItemNode(node), record);
    const LevelMenuStates states = MenuStatesForLevel(record.NodeLevel, gDatabaseOpened);
    const QList<std::tuple<bool, QAction*, QAction*, int>> items{
        {states.newFolderOwner, window.mnuNewFolderOwner, window.mnuPopupNewFolderOwner, 1},
        {states.newFileCabinet, window.mnuNewFileCabinet, window.mnuPopupFileCabinet, 2},
        {states.newHangingFolder, window.mnuNewHangingFolder, window.mnuPopupHangingFolder, 3},
        {states.newFileFolder, window.mnuNewFileFolder, window.mnuPopupFileFolder, 4},
        {states.newDocument, window.mnuNewDocument, window.mnuPopupDocument, 5},
        {states.deleteAndRename, window.mnuDelete, window.mnuPopupDelete, 10},
        {states.printPreview, window.mnuPrint, window.mnuPopupPrintPreview, 13},
    };
    for (const auto& [enabled, item, popup, button] : items) {
        QVERIFY2(item->isEnabled() == enabled, qPrintable(item->objectName()));
        QVERIFY2(popup->isEnabled() == enabled, qPrintable(popup->objectName()));
        QVERIFY2(window.toolbarButton(button)->isEnabled() == enabled, qPrintable(item->text()));
    }
    // Folder owners and the root are never cut or copied.
    const bool clipboard = states.clipboard && record.NodeLevel != NodeLevels::FolderOwner;
    for (const auto& [item, popup, button] : {std::tuple{window.mnuCopy, window.mnuPopupCopy, 8},
                                              {window.mnuCut, window.mnuPopupCut, 7}}) {
        QVERIFY2(item->isEnabled() == clipboard, qPrintable(item->objectName()));
        QVERIFY2(popup->isEnabled() == clipboard, qPrintable(popup->objectName()));
        QVERIFY2(window.toolbarButton(button)->isEnabled() == clipboard,
                 qPrintable(item->objectName()));
    }
    // The toolbar and the popup menu offer Paste exactly when the Edit menu does.
    QCOMPARE(window.mnuPopupPaste->isEnabled(), window.mnuPaste->isEnabled());
    QCOMPARE(window.toolbarButton(9)->isEnabled(), window.mnuPaste->isEnabled());
    if (record.NodeLevel == NodeLevels::FileFolder) {
        const QStringList path{record.Folder_Owner, record.File_Cabinet, record.Hanging_Folder,
                               record.File_Folder};
        QCOMPARE(window.lblMediaContent->text(),
                 QStringLiteral("Contents of: ") + path.join(QLatin1Char('\\')));
    } else {
        QCOMPARE(explorer.listed(), QStringList());
        QCOMPARE(window.lblMediaContent->text(), QString());
        QCOMPARE(window.statusPanelText(1), QString());
    }
}

// A node the user can see: every node above it is open and its row lies within the tree's
// viewport.
void checkInView(const QTreeWidget& tree, const QTreeWidgetItem* node) {
    QVERIFY(node);
    const QString key = node->data(0, kTreeKeyRole).toString();
    for (const QTreeWidgetItem* above = node->parent(); above; above = above->parent())
        QVERIFY2(above->isExpanded(), qPrintable(key));
    QVERIFY2(!node->isHidden(), qPrintable(key));
    const QRect row = tree.visualItemRect(node);
    QVERIFY2(row.isValid() && tree.viewport()->rect().contains(row.center()), qPrintable(key));
}

// After a rebuild the tree shows what a start shows, the owners under the root, and the
// selected node in view; the entry the command changed shows in its opened parent.
void checkTreeAfterRebuild(Catalogue& explorer, const QString& changed) {
    const QTreeWidget& tree = *explorer.window->tv1;
    QVERIFY(explorer.node(TreeKeys::Root)->isExpanded());
    checkInView(tree, explorer.window->selectedNode());
    if (!changed.isEmpty()) {
        const QTreeWidgetItem* node = explorer.node(changed);
        QVERIFY2(node, qPrintable(changed));
        for (const QTreeWidgetItem* above = node->parent(); above; above = above->parent())
            QVERIFY2(above->isExpanded(), qPrintable(changed));
    }
}

enum class Command {
    Rename,
    Paste,
    Drop,
    Delete,
    FindFiles,
    FindFilesAfterPressBeside,
    CloseSearch
};

} // namespace

Q_DECLARE_METATYPE(Command)

class TestExplorerReselection : public QObject {
    Q_OBJECT

private slots:
    // Every command that rebuilds the tree leaves list, titles, menus and toolbar set for
    // the node it selects afterwards, and shows the tree as a start does, open on the owners,
    // with the selected node in view and the entry the command changed in its opened parent.
    void commandsThatRebuildTheTreeShowTheSelectedNode_data() {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("changed");
        const QString root = TreeKeys::Root;
        const QString misc = QStringLiteral("Hanging Folder: Bo|Shelf|Misc");
        QTest::newRow("rename a cabinet") << Command::Rename << kDesk << QString() << kAnn
                                          << QStringLiteral("File Cabinet: Ann|Renamed");
        QTest::newRow("rename a file folder")
            << Command::Rename << kWater << QString() << kBills
            << QStringLiteral("File Folder: Ann|Desk|Bills|Renamed");
        QTest::newRow("rename an owner") << Command::Rename << kBo << QString() << root
                                         << QStringLiteral("Folder Owner: Renamed");
        QTest::newRow("paste a hanging folder on a cabinet")
            << Command::Paste << kBills << kShelf << kShelf
            << QStringLiteral("Hanging Folder: Bo|Shelf|Bills");
        QTest::newRow("paste a cabinet on an owner")
            << Command::Paste << kDesk << kBo << kBo << QStringLiteral("File Cabinet: Bo|Desk");
        QTest::newRow("drop a cabinet on an owner")
            << Command::Drop << kDesk << kBo << kBo << QStringLiteral("File Cabinet: Bo|Desk");
        QTest::newRow("drop a file folder on a hanging folder")
            << Command::Drop << kWater << misc << misc
            << QStringLiteral("File Folder: Bo|Shelf|Misc|Water");
        QTest::newRow("delete a file folder")
            << Command::Delete << kWater << QString() << kBills << QString();
        QTest::newRow("delete a cabinet")
            << Command::Delete << kShelf << QString() << kBo << QString();
        QTest::newRow("delete an owner") << Command::Delete << kBo << QString() << root << kAnn;
        QTest::newRow("search deletes the selected node's cabinet")
            << Command::FindFiles << kOld << QString() << kBo << QString();
        QTest::newRow("search deletes the selected cabinet")
            << Command::FindFiles << kShelf << QString() << kBo << QString();
        QTest::newRow("search after a press beside the nodes")
            << Command::FindFilesAfterPressBeside << kWater << QString() << kWater << QString();
        QTest::newRow("search closed at the root")
            << Command::CloseSearch << root << QString() << root << kAnn;
        QTest::newRow("search closed at a file folder")
            << Command::CloseSearch << kOld << QString() << kOld << QString();
    }

    void commandsThatRebuildTheTreeShowTheSelectedNode() {
        QFETCH(Command, command);
        QFETCH(QString, pressed);
        QFETCH(QString, target);
        QFETCH(QString, selected);
        QFETCH(QString, changed);
        // A press beside the nodes needs room below them.
        Catalogue explorer(command == Command::FindFilesAfterPressBeside ? kPaths
                                                                         : largeCatalogue());
        frmDatabaseExplorer& window = *explorer.window;
        explorer.press(pressed);
        ScriptedMessages boxes;
        switch (command) {
        case Command::Rename:
            renameInPlace(explorer, QStringLiteral("Renamed"));
            QCOMPARE(boxes.count(), 0);
            break;
        case Command::Paste:
            explorer.key(Qt::Key_X);
            explorer.press(target);
            boxes.answer(vbYes);
            explorer.key(Qt::Key_V);
            QCOMPARE(boxes.count(), 1);
            QVERIFY(!window.mnuPaste->isEnabled());
            break;
        case Command::Drop:
            boxes.answer(vbYes);
            dragSelectedNodeTo(explorer, target);
            QCOMPARE(boxes.count(), 1);
            break;
        case Command::Delete:
            boxes.answer(vbYes);
            QTest::keyClick(window.tv1, Qt::Key_Delete);
            QCOMPARE(boxes.count(), 1);
            QVERIFY(!explorer.node(pressed));
            break;
        case Command::FindFiles:
            explorer.modal.script = [](QDialog& shown) {
                SearchWindow search(shown);
                search.find(QStringLiteral("File Cabinet"), QStringLiteral("Shelf"));
                search.deleteTheRowAndClose();
            };
            window.mnuFindFiles->trigger();
            QCOMPARE(explorer.modal.shown, QStringList{QStringLiteral("frmFind")});
            QVERIFY(!explorer.node(kShelf));
            break;
        case Command::FindFilesAfterPressBeside:
            // The press leaves no node current; the selection stays.
            QTest::mouseClick(window.tv1->viewport(), Qt::LeftButton, {},
                              QPoint(10, window.tv1->viewport()->height() - 5));
            QCOMPARE(window.mCurrentNode, QString());
            explorer.modal.script = [](QDialog& shown) { SearchWindow(shown).close(); };
            window.mnuFindFiles->trigger();
            break;
        case Command::CloseSearch:
            explorer.modal.script = [](QDialog& shown) { SearchWindow(shown).close(); };
            window.mnuFindFiles->trigger();
            QCOMPARE(explorer.modal.shown, QStringList{QStringLiteral("frmFind")});
            break;
        }
        checkShownForSelection(explorer, selected);
        checkTreeAfterRebuild(explorer, changed);
    }

    // A document deleted in the search window is gone from the main window's list, which
    // shows the rest of its folder.
    void theListNoLongerShowsADocumentDeletedInTheSearch() {
        Catalogue explorer(kPaths);
        frmDatabaseExplorer& window = *explorer.window;
        explorer.press(kWater);
        QCOMPARE(explorer.listed(), (QStringList{"Feb", "Jan"}));
        explorer.modal.script = [](QDialog& shown) {
            SearchWindow search(shown);
            search.find(QStringLiteral("Document"), QStringLiteral("Jan"));
            search.deleteTheRowAndClose();
        };
        window.toolbarButton(12)->trigger();
        QCOMPARE(explorer.modal.shown, QStringList{QStringLiteral("frmFind")});
        QCOMPARE(explorer.folder.rows(QStringLiteral("Document = 'Jan'")), QStringList());
        QCOMPARE(explorer.listed(), QStringList{"Feb"});
        QCOMPARE(window.statusPanelText(1), QStringLiteral(" 1 document found."));
        checkShownForSelection(explorer, kWater);
    }
};

QTEST_MAIN(TestExplorerReselection)
#include "tst_explorer_reselection.moc"
