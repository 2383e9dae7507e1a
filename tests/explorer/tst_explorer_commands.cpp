/*
 * Drives the database explorer window through its New, Rename, Modify and Delete commands, then
 * checks the tree, the document list, the message boxes and the rows stored in the program folder.
 * Each test builds an ExplorerFixture, which seeds temporary settings and a program folder from
 * slash-separated paths, builds the window and runs its deferred tree fill. A test picks a node
 * with click before any command, because the commands act on the current node. A dialog is
 * answered by the script set on the modal before it opens. Message boxes are recorded and answered
 * only while a ScriptedMessages object is alive, so one is created before the command runs.
 */
#include "entry_dialogs/comments_box.h"
#include "entry_dialogs/frmAddDocument.h"
#include "entry_dialogs/frmAddFileCabinet.h"
#include "entry_dialogs/frmAddFolderOwner.h"
#include "explorer/frmDatabaseExplorer.h"
#include "explorer/tree_item_node.h"
#include "platform/app/app.h"
#include "platform/engine/connection.h"
#include "platform/ui/events.h"
#include "record_store/database_access.h"
#include "shell/settings.h"
#include "shell/start_end.h"
#include "support/fake_desktop.h"
#include "support/program_folder.h"
#include "support/scripted_messages.h"
#include "support/scripted_modal.h"
#include "support/temporary_registry.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <memory>

namespace {

// Title of the informational and modify refusals; the rename refusals use a different title with
// an exclamation mark.
const QString kUserError = QStringLiteral("User Error.");

// The main window after its deferred start-up, on a temporary program folder and settings;
// it is not shown. The exit screen never runs: a test that reaches it fails.
class ExplorerFixture {
public:
    // Each prefix of a path becomes its own row, so a three-part path stores three rows: owner,
    // cabinet and hanging folder.
    explicit ExplorerFixture(const QStringList& paths) {
        folder.addTree(paths);
        for (const auto& [name, value] : {std::pair{"UpdateDb", "2"},
                                          {"AddMoreData", "False"},
                                          {"ShowRateThisProduct", "True"}})
            SetRegString(ProgramKey(), QLatin1String(name), QLatin1String(value));
        // Any path that reaches the program's end fails the running test instead of closing the
        // application.
        setProgramEnd([] { QFAIL("The program ended."); });
        gProgramRunning = true;
        // These globals outlive a window, so each fixture resets them to keep one test's mode or
        // last new key out of the next.
        gModifyMode = false;
        gNewNodeKey.clear();
        // A fixed day makes the date that a new document's dialog proposes the same on every run.
        Clock::setToday(QDate(2006, 7, 14));
        window = std::make_unique<frmDatabaseExplorer>();
        // Calls the timer handler directly, so the tree is filled before the constructor returns,
        // without waiting for the timer.
        window->TimerPopulateTree_Timer();
    }

    // The window is destroyed while the end hook still fails the test, so a teardown that reaches
    // the exit screen is caught too.
    ~ExplorerFixture() {
        gProgramRunning = false;
        window.reset();
        setProgramEnd({});
        Clock::setToday(QDate());
    }

    // Clicks a tree node as the user does, and leaves the focus in the tree.
    void click(const QString& key) {
        QTreeWidgetItem* node = window->nodeByKey(key);
        QVERIFY2(node, qPrintable(key));
        // Gives the tree focus and sets the current key the way a real click would, so the click
        // handler and the commands that follow it act on this node.
        window->tv1->setFocus(Qt::MouseFocusReason);
        window->mCurrentNode = key;
        window->selectNode(node);
        window->tv1_Click();
    }

    QString selectedText() const {
        const QTreeWidgetItem* node = window->selectedNode();
        return node ? node->text(0) : QString();
    }

    QStringList listed() const {
        QStringList rows;
        for (int i = 0; i < window->ListView1->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = window->ListView1->topLevelItem(i);
            // One row per list entry, with name, active flag, date and comments joined by '|'; an
            // empty comment leaves a trailing bar.
            rows.append(QStringList{row->text(0), row->text(1), row->text(2), row->text(3)}.join(
                QLatin1Char('|')));
        }
        return rows;
    }

    // The tree's open label editor.
    QLineEdit* labelEditor() const {
        // A finished editor can linger as a hidden child, so only a visible one counts as open.
        for (QLineEdit* editor : window->tv1->findChildren<QLineEdit*>()) {
            if (!editor->isHidden())
                return editor;
        }
        return nullptr;
    }

    // Types into the label editor and presses Enter; the editor commits and closes on the next
    // turn of the event loop, and its handler runs after that.
    void finishLabelEdit(const QString& text) {
        QLineEdit* editor = labelEditor();
        QVERIFY(editor);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        // Waits until the editor has committed and gone.
        QTRY_VERIFY(!labelEditor());
        // One more turn of the loop lets the rename handler, queued after the commit, run before
        // the caller checks results.
        QCoreApplication::processEvents();
    }

    // Runs a menu item's handler as the popup forwarders and the toolbar do, whatever the
    // item's enabled state (the menus offer each command only where it fits).
    static void run(QAction* item) { Q_EMIT item->triggered(false); }

    // Members are built in this order before the constructor body runs, so the registry and the
    // program folder exist before the settings are written and the tree is seeded.
    TemporaryRegistry registry;
    ProgramFolder folder;
    FakeDesktop desktop;
    ScriptedModal modal;
    std::unique_ptr<frmDatabaseExplorer> window;
};

} // namespace

// Each slot is a separate scenario with its own fixture; the _data slots feed rows to the slot of
// the same name.
class TestExplorerCommands : public QObject {
    Q_OBJECT

private slots:
    // The key that the dialog gives a name with special characters is the tree's own key.
    void aNewCabinetIsSelectedAfterTheRebuild() {
        ExplorerFixture explorer({"Ann/Desk", "Bo"});
        explorer.click(QStringLiteral("Folder Owner: Ann"));
        explorer.modal.script = [](QDialog& shown) {
            auto& dialog = dynamic_cast<frmAddFileCabinet&>(shown);
            // Opening from an owner fills in and locks the owner, and leaves the cabinet name
            // empty and editable.
            QCOMPARE(dialog.mFolder_Owner->text(), QStringLiteral("Ann"));
            QVERIFY(!dialog.mFolder_Owner->isEnabled());
            QCOMPARE(dialog.mFile_Cabinet->text(), QString());
            QVERIFY(dialog.mFile_Cabinet->isEnabled());
            QVERIFY(!gModifyMode);
            // An apostrophe, brackets, a hash and an asterisk test how names become tree keys.
            dialog.mFile_Cabinet->setText(QStringLiteral("Bob's [#1] *"));
            dialog.cmdSave_Click();
        };
        explorer.window->mnuNewFileCabinet->trigger();
        QCOMPARE(explorer.modal.shown, QStringList{QStringLiteral("frmAddFileCabinet")});
        // Each special character becomes "ch" plus its character code, while letters, digits and
        // spaces stay: the apostrophe (39) becomes ch39, '[' ch91, '#' ch35, ']' ch93 and '*'
        // ch42.
        const QString key = QStringLiteral("File Cabinet: Ann|Bobch39s ch91ch351ch93 ch42");
        QCOMPARE(gNewNodeKey, key);
        QCOMPARE(explorer.selectedText(), QStringLiteral("Bob's [#1] *"));
        QCOMPARE(explorer.window->selectedNode()->data(0, kTreeKeyRole).toString(), key);
        QCOMPARE(explorer.window->mCurrentNode, key);
        const QTreeWidgetItem* owner = explorer.window->selectedNode()->parent();
        // The rebuilt owner lists its cabinets in sorted order, so the new name sorts ahead of the
        // existing cabinet.
        QCOMPARE(owner->childCount(), 2);
        QCOMPARE(owner->child(0)->text(0), QStringLiteral("Bob's [#1] *"));
        QCOMPARE(owner->child(1)->text(0), QStringLiteral("Desk"));
    }

    // A node below the owner lends the dialog its owner.
    void aRefusedDuplicateThenCancelSelectsTheExistingEntry() {
        ExplorerFixture explorer({"Ann/Desk/Bills"});
        explorer.click(QStringLiteral("Hanging Folder: Ann|Desk|Bills"));
        ScriptedMessages boxes;
        explorer.modal.script = [](QDialog& shown) {
            auto& dialog = dynamic_cast<frmAddFileCabinet&>(shown);
            // The existing cabinet's name in other letter case, so the duplicate check ignores
            // case.
            dialog.mFile_Cabinet->setText(QStringLiteral("DESK"));
            dialog.cmdSave_Click();
            // Cancel after a refused Save selects the entry that already exists, not the node that
            // was selected before.
            dialog.cmdCancel_Click();
        };
        explorer.run(explorer.window->mnuNewFileCabinet);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt, QStringLiteral("Cannot add DESK. The name already exists. "
                                                    "Please specify a different name."));
        QCOMPARE(explorer.selectedText(), QStringLiteral("Desk"));
        QCOMPARE(explorer.window->mCurrentNode, QStringLiteral("File Cabinet: Ann|Desk"));
        // The refused name adds no row: still owner, cabinet and hanging folder.
        QCOMPARE(explorer.folder.rows().size(), 3);
    }

    void cancelBeforeAnySaveSelectsTheNodeBefore() {
        ExplorerFixture explorer({"Ann/Desk"});
        explorer.click(QStringLiteral("File Cabinet: Ann|Desk"));
        explorer.modal.script = [](QDialog& shown) {
            // Cancel with no Save at all.
            dynamic_cast<frmAddFolderOwner&>(shown).cmdCancel_Click();
        };
        explorer.run(explorer.window->mnuNewFolderOwner);
        QCOMPARE(explorer.selectedText(), QStringLiteral("Desk"));
        // Cancel leaves the new-node key at the node selected before, and that node stays
        // selected.
        QCOMPARE(gNewNodeKey, QStringLiteral("File Cabinet: Ann|Desk"));
    }

    // Each row selects a node one level above the parent the command needs.
    void theNewCommandsRefuseAPathWithoutTheParent_data() {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("cabinet at the root")
            << "db"
            << "mnuNewFileCabinet"
            << "You must selected a corresponding Folder Owner in order to add a new File "
               "Cabinet.";
        QTest::newRow("hanging folder at an owner")
            << "Folder Owner: Ann"
            << "mnuNewHangingFolder"
            << "You must selected a corresponding File Cabinet in order to add a new Hanging "
               "Folder.";
        QTest::newRow("file folder at a cabinet")
            << "File Cabinet: Ann|Desk"
            << "mnuNewFileFolder"
            << "You must selected a corresponding Hanging Folder in order to add a new File "
               "Folder.";
        QTest::newRow("document at a hanging folder")
            << "Hanging Folder: Ann|Desk|Bills"
            << "mnuNewDocument"
            << "You must select a corresponding File Folder in order to add a new Document.";
    }

    void theNewCommandsRefuseAPathWithoutTheParent() {
        QFETCH(QString, selected);
        QFETCH(QString, command);
        QFETCH(QString, refusal);
        ExplorerFixture explorer({"Ann/Desk/Bills/Water"});
        explorer.click(selected);
        ScriptedMessages boxes;
        // Looks the action up by its object name, which therefore matches the menu member's name.
        explorer.run(explorer.window->findChild<QAction*>(command));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt, refusal);
        QCOMPARE(boxes.at(0).title, kUserError);
        QCOMPARE(boxes.at(0).icon(), int(vbInformation));
        // A refusal stops the command before any dialog opens, and the current node stays as it
        // was.
        QCOMPARE(explorer.modal.shown, QStringList());
        QCOMPARE(explorer.window->mCurrentNode, selected);
    }

    void aNewDocumentShowsInTheList() {
        ExplorerFixture explorer({"Ann/Desk/Bills/Water/Jan"});
        explorer.click(QStringLiteral("File Folder: Ann|Desk|Bills|Water"));
        explorer.modal.script = [](QDialog& shown) {
            auto& dialog = dynamic_cast<frmAddDocument&>(shown);
            QCOMPARE(dialog.mFile_Folder->text(), QStringLiteral("Water"));
            QVERIFY(!dialog.mFile_Folder->isEnabled());
            // The proposed date is the fixture's fixed day, in month/day/year form.
            QCOMPARE(dialog.mDocumentDate->text(), QStringLiteral("07/14/2006"));
            QVERIFY(dialog.mChkActive->isChecked());
            QCOMPARE(dialog.mComments->text(), QString());
            dialog.mDocument->setText(QStringLiteral("Feb"));
            dialog.mComments->setText(QStringLiteral("due"));
            dialog.cmdSave_Click();
        };
        explorer.window->mnuNewDocument->trigger();
        // The list is sorted by name, so the new document comes before the seeded one, whose date
        // is the default date of seeded rows.
        QCOMPARE(explorer.listed(),
                 (QStringList{"Feb|YES|07/14/2006|due", QStringLiteral("Jan|YES|03/04/2004|")}));
        // Adding a document leaves the tree on its file folder.
        QCOMPARE(explorer.selectedText(), QStringLiteral("Water"));
    }

    // A name pasted into the rename editor with a zero character in it comes in without the
    // zero, as one step that Ctrl+Z undoes, and is stored whole.
    void aPasteIntoTheRenameEditorDropsItsZero() {
        ExplorerFixture explorer({"Ann/Desk"});
        explorer.click(QStringLiteral("File Cabinet: Ann|Desk"));
        explorer.window->mnuRename->trigger();
        QLineEdit* editor = explorer.labelEditor();
        QVERIFY(editor);
        // End moves the cursor after the existing name, so the paste appends.
        QTest::keyClick(editor, Qt::Key_End);
        QGuiApplication::clipboard()->setText(QStringLiteral(" 2") + QChar(0) +
                                              QStringLiteral("004"));
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        // The zero character is dropped and the rest of the clipboard text is inserted.
        QCOMPARE(editor->text(), QStringLiteral("Desk 2004"));
        // One undo takes back the whole paste, not just part of it.
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor->text(), QStringLiteral("Desk"));
        const QString forty(40, QLatin1Char('d'));
        editor->selectAll();
        // Forty letters with a zero after the tenth: 41 characters on the clipboard, 40 once the
        // zero is dropped, which is exactly the length limit.
        QGuiApplication::clipboard()->setText(forty.left(10) + QChar(0) + forty.mid(10));
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!explorer.labelEditor());
        QCoreApplication::processEvents();
        // The full forty-letter name is stored, so a name at the limit passes.
        QCOMPARE(explorer.folder.rows(), (QStringList{"Ann", QStringLiteral("Ann/") + forty}));
    }

    // A Rename sets the modify mode; the next New command adds all the same.
    void newFolderOwnerAfterARenameStillAdds() {
        ExplorerFixture explorer({"Ann/Desk"});
        explorer.click(QStringLiteral("File Cabinet: Ann|Desk"));
        explorer.window->mnuRename->trigger();
        // Rename turns on the modify mode before the label editor even commits.
        QVERIFY(gModifyMode);
        explorer.finishLabelEdit(QStringLiteral("Drawer"));
        QCOMPARE(explorer.folder.rows(), (QStringList{"Ann", "Ann/Drawer"}));
        explorer.modal.script = [](QDialog& shown) {
            auto& dialog = dynamic_cast<frmAddFolderOwner&>(shown);
            dialog.mFolder_Owner->setText(QStringLiteral("Cid"));
            dialog.cmdSave_Click();
        };
        explorer.run(explorer.window->mnuNewFolderOwner);
        // The owner is added as a new row even though the rename left the modify mode set.
        QCOMPARE(explorer.folder.rows(), (QStringList{"Ann", "Ann/Drawer", "Cid"}));
        QCOMPARE(explorer.selectedText(), QStringLiteral("Cid"));
        QCOMPARE(gNewNodeKey, QStringLiteral("Folder Owner: Cid"));
    }

    void anInPlaceRenameStoresTheTrimmedName() {
        ExplorerFixture explorer({"Ann/Desk/Bills", "Ann/Shelf"});
        explorer.click(QStringLiteral("File Cabinet: Ann|Desk"));
        ScriptedMessages boxes;
        explorer.window->mnuRename->trigger();
        // Leading and trailing blanks are trimmed before the name is checked and stored.
        explorer.finishLabelEdit(QStringLiteral("  Box "));
        QCOMPARE(boxes.count(), 0);
        // The new name also replaces the cabinet's part in the path of the hanging folder below
        // it.
        QCOMPARE(explorer.folder.rows(),
                 (QStringList{"Ann", "Ann/Box", "Ann/Box/Bills", "Ann/Shelf"}));
        // After a rename, the renamed node's parent is selected, and its children are sorted
        // again.
        QCOMPARE(explorer.selectedText(), QStringLiteral("Ann"));
        QCOMPARE(explorer.window->mCurrentNode, QStringLiteral("Folder Owner: Ann"));
        const QTreeWidgetItem* owner = explorer.window->selectedNode();
        QCOMPARE(owner->child(0)->text(0), QStringLiteral("Box"));
        QCOMPARE(owner->child(1)->text(0), QStringLiteral("Shelf"));
    }

    void anInPlaceRenameIsRefused_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // Blanks only trim to an empty name.
        QTest::newRow("blanks") << "    "
                                << "Incorrect Entry!.  Please enter a value.";
        // 39 typed characters, but the apostrophe is stored as ch39, four characters, so 20 + 4 +
        // 18 = 42 exceeds the limit of 40.
        QTest::newRow("38 letters and an apostrophe")
            << QString(20, QLatin1Char('x')) + QLatin1Char('\'') + QString(18, QLatin1Char('y'))
            << "You have exceeded the allowable length which must be less or equal to: 40.\r\n "
               "This may be due to the internal conversion of special characters.\r\nPlease "
               "minimize the number of special characters for you entry.";
    }

    void anInPlaceRenameIsRefused() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        ExplorerFixture explorer({"Ann/Desk"});
        explorer.click(QStringLiteral("File Cabinet: Ann|Desk"));
        ScriptedMessages boxes;
        explorer.window->mnuRename->trigger();
        explorer.finishLabelEdit(typed);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt, message);
        QCOMPARE(boxes.at(0).title, QStringLiteral("User Error!"));
        QCOMPARE(boxes.at(0).icon(), int(vbCritical));
        // A refused rename keeps the old label, the selection and the stored rows.
        QCOMPARE(explorer.selectedText(), QStringLiteral("Desk"));
        QCOMPARE(explorer.folder.rows(), (QStringList{"Ann", "Ann/Desk"}));
    }

    void anUnchangedInPlaceRenameSaysNothing() {
        ExplorerFixture explorer({"Ann/Desk"});
        explorer.click(QStringLiteral("File Cabinet: Ann|Desk"));
        ScriptedMessages boxes;
        // A double-click opens the label editor just as Rename does.
        Q_EMIT explorer.window->tv1->itemDoubleClicked(explorer.window->selectedNode(), 0);
        // Committing the same name is not a change, so no message appears.
        explorer.finishLabelEdit(QStringLiteral("Desk"));
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(explorer.selectedText(), QStringLiteral("Desk"));
    }

    void theRootHasNoLabelEditor() {
        ExplorerFixture explorer({"Ann"});
        explorer.click(QStringLiteral("db"));
        // Neither a double-click nor Rename opens an editor on the root.
        Q_EMIT explorer.window->tv1->itemDoubleClicked(explorer.window->selectedNode(), 0);
        explorer.run(explorer.window->mnuRename);
        QVERIFY(!explorer.labelEditor());
    }

    // Modify opens the row's document with its stored values; a document without a date
    // opens with an empty date box.
    void modifyChangesTheDocumentOfTheRow() {
        ExplorerFixture explorer({"Ann/Desk/Bills/Water"});
        // A document row stored with no date.
        explorer.folder.addRow(QStringLiteral("Ann/Desk/Bills/Water/Jan"),
                               {{QStringLiteral("Active_Document"), QStringLiteral("YES")},
                                {QStringLiteral("Comments"), QStringLiteral("paid")}});
        explorer.click(QStringLiteral("File Folder: Ann|Desk|Bills|Water"));
        // With the focus on the list, Rename acts as Modify on the selected row.
        explorer.window->ListView1->setFocus();
        explorer.window->ListView1->topLevelItem(0)->setSelected(true);
        explorer.modal.script = [](QDialog& shown) {
            auto& dialog = dynamic_cast<frmAddDocument&>(shown);
            QCOMPARE(dialog.mDocument->text(), QStringLiteral("Jan"));
            QVERIFY(dialog.mDocument->isEnabled());
            // In modify mode the owner box is locked and the document name stays editable.
            QVERIFY(!dialog.mFolder_Owner->isEnabled());
            // A document with no date shows only the separators of the date mask.
            QCOMPARE(dialog.mDocumentDate->text(), QStringLiteral("//"));
            QVERIFY(dialog.mChkActive->isChecked());
            QCOMPARE(dialog.mComments->text(), QStringLiteral("paid"));
            QVERIFY(gModifyMode);
            dialog.mDocumentDate->setText(QStringLiteral("01/31/2004"));
            dialog.mChkActive->setChecked(false);
            dialog.cmdSave_Click();
        };
        explorer.window->mnuRename->trigger();
        QCOMPARE(explorer.modal.shown, QStringList{QStringLiteral("frmAddDocument")});
        // The edited date and the cleared active flag show in the list row.
        QCOMPARE(explorer.listed(), QStringList{QStringLiteral("Jan|NO|01/31/2004|paid")});
    }

    void modifyKeepsTheStoredLink_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QVariant>("link");
        // Each link case runs under three default locales, so the list date and the stored link
        // are checked under each locale's own formats.
        for (const char* locale : {"C", "de_DE", "ja_JP"}) {
            QTest::addRow("%s, linked", locale)
                << QString::fromLatin1(locale) << QVariant(QStringLiteral("/home/ann/jan.pdf"));
            QTest::addRow("%s, no link", locale) << QString::fromLatin1(locale) << QVariant();
        }
    }

    // An unchanged Save is refused as identical; a Save that changes only the comments keeps
    // the stored link as it was.
    void modifyKeepsTheStoredLink() {
        QFETCH(QString, locale);
        QFETCH(QVariant, link);
        // Copies the current default locale so it can be put back before the checks.
        const QLocale previous;
        QLocale::setDefault(QLocale(locale));
        ExplorerFixture explorer({"Ann/Desk/Bills/Water"});
        explorer.folder.addRow(QStringLiteral("Ann/Desk/Bills/Water/Jan"),
                               {{QStringLiteral("Active_Document"), QStringLiteral("YES")},
                                {QStringLiteral("Document_Date"), QDate(2004, 3, 4)},
                                {QStringLiteral("Comments"), QStringLiteral("paid")},
                                {QStringLiteral("Document_Link"), link},
                                {QStringLiteral("Document_Link_HadDocumentLink"), !link.isNull()}});
        // quote() turns a null link into the text NULL, so a null link stays distinct from a
        // stored path; the stored flag is appended after it.
        const QString stored = QStringLiteral(
            "SELECT quote(Document_Link) || Document_Link_HadDocumentLink FROM records "
            "WHERE Document = 'Jan'");
        const QVariant linkBefore = explorer.folder.value(stored);
        const auto modify = [&explorer](const QString& comments) {
            explorer.click(QStringLiteral("File Folder: Ann|Desk|Bills|Water"));
            explorer.window->ListView1->setFocus();
            explorer.window->ListView1->topLevelItem(0)->setSelected(true);
            explorer.modal.script = [comments](QDialog& shown) {
                auto& dialog = dynamic_cast<frmAddDocument&>(shown);
                dialog.mComments->setText(comments);
                dialog.cmdSave_Click();
            };
            explorer.window->mnuRename->trigger();
        };
        {
            ScriptedMessages boxes;
            // Saving with the comments unchanged matches the stored document exactly and is
            // refused.
            modify(QStringLiteral("paid"));
            QCOMPARE(boxes.count(), 1);
            QCOMPARE(boxes.at(0).prompt,
                     QStringLiteral("Cannot rename/edit Jan. The exact information you specified "
                                    "for Jan already exists. Please edit the information or press "
                                    "Cancel to exit."));
        }
        // Only the comments change this time, so the Save goes through.
        modify(QStringLiteral("paid in full"));
        QLocale::setDefault(previous);
        QCOMPARE(explorer.listed(), QStringList{QStringLiteral("Jan|YES|03/04/2004|paid in full")});
        // The link and its flag read back exactly as they were stored before either Save.
        QCOMPARE(explorer.folder.value(stored), linkBefore);
    }

    void modifyWithoutARowIsRefused() {
        ExplorerFixture explorer({"Ann/Desk/Bills/Water/Jan"});
        explorer.click(QStringLiteral("File Folder: Ann|Desk|Bills|Water"));
        // The list has focus but no row is selected, so Modify has nothing to edit.
        explorer.window->ListView1->setFocus();
        ScriptedMessages boxes;
        explorer.window->mnuRename->trigger();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt,
                 QStringLiteral("You must selected an entry in order to modify it."));
        QCOMPARE(boxes.at(0).title, kUserError);
        QCOMPARE(explorer.modal.shown, QStringList());
    }

    void deletingTheRootIsRefused() {
        ExplorerFixture explorer({"Ann"});
        explorer.click(QStringLiteral("db"));
        ScriptedMessages boxes;
        // The Delete key in the tree runs the delete command on the selected root.
        QTest::keyClick(explorer.window->tv1, Qt::Key_Delete);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt, QStringLiteral("You must select an entry to delete it.\r\n"
                                                    "The entry cannot be the database."));
        QCOMPARE(boxes.at(0).title, kUserError);
        QCOMPARE(boxes.at(0).icon(), int(vbInformation));
        QCOMPARE(explorer.folder.rows(), QStringList{QStringLiteral("Ann")});
    }

    void deletingACabinet_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("rows");
        // Yes removes the cabinet and its hanging folder; the other cabinet and the owner remain.
        QTest::newRow("Yes") << int(vbYes) << QStringList{"Ann", "Ann/Shelf"};
        QTest::newRow("No") << int(vbNo)
                            << QStringList{"Ann", "Ann/Desk", "Ann/Desk/Bills", "Ann/Shelf"};
    }

    // Whatever the answer, the cabinet's owner is selected afterwards.
    void deletingACabinet() {
        QFETCH(int, answer);
        QFETCH(QStringList, rows);
        ExplorerFixture explorer({"Ann/Desk/Bills", "Ann/Shelf"});
        explorer.click(QStringLiteral("File Cabinet: Ann|Desk"));
        ScriptedMessages boxes;
        // The answer is set before the key press, so it is ready for the confirmation box.
        boxes.answer(answer);
        QTest::keyClick(explorer.window->tv1, Qt::Key_Delete);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt,
                 QStringLiteral("Are you sure you want to delete Desk, with all its contents?"));
        QCOMPARE(boxes.at(0).title, QStringLiteral("Confirm Folder Delete"));
        QCOMPARE(boxes.at(0).buttonSet(), int(vbYesNo));
        // With No, all four rows remain.
        QCOMPARE(explorer.folder.rows(), rows);
        QCOMPARE(explorer.selectedText(), QStringLiteral("Ann"));
        QCOMPARE(explorer.window->mCurrentNode, QStringLiteral("Folder Owner: Ann"));
    }

    void deletingThreeDocuments_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("Yes") << int(vbYes) << QStringList{"Apr|YES|03/04/2004|"};
        QTest::newRow("No") << int(vbNo)
                            << QStringList{"Apr|YES|03/04/2004|", "Feb|YES|03/04/2004|",
                                           "Jan|YES|03/04/2004|", "Mar|YES|03/04/2004|"};
    }

    // One question speaks for every selected document.
    void deletingThreeDocuments() {
        QFETCH(int, answer);
        QFETCH(QStringList, left);
        const QString folder = QStringLiteral("Ann/Desk/Bills/Water/");
        // The list sorts the names, so it shows the last-added one first and then the other three
        // in name order.
        ExplorerFixture explorer({folder + "Jan", folder + "Feb", folder + "Mar", folder + "Apr"});
        explorer.click(QStringLiteral("File Folder: Ann|Desk|Bills|Water"));
        QTreeWidget* list = explorer.window->ListView1;
        list->setFocus();
        // Starts at one, so the first row stays unselected and the other three are deleted
        // together.
        for (int i = 1; i < list->topLevelItemCount(); ++i)
            list->topLevelItem(i)->setSelected(true);
        ScriptedMessages boxes;
        boxes.answer(answer);
        explorer.window->mnuDelete->trigger();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt,
                 QStringLiteral("Are you sure you want to delete the selected document(s)?"));
        QCOMPARE(boxes.at(0).title, QStringLiteral("Confirm Document Delete"));
        QCOMPARE(explorer.listed(), left);
        // The four folder-level rows stay; only document rows go.
        QCOMPARE(explorer.folder.rows().size(), 4 + left.size());
        QCOMPARE(explorer.selectedText(), QStringLiteral("Water"));
    }

    void aDeleteOfSeveralDocumentsIsOneAction_data() {
        QTest::addColumn<bool>("locked");
        // The database refuses to delete the third selected document.
        QTest::newRow("the third document is refused") << false;
        // A second connection holds the write lock for the whole delete.
        QTest::newRow("another program holds the data file") << true;
    }

    // The first failure ends the whole delete with one message, and no document is deleted.
    void aDeleteOfSeveralDocumentsIsOneAction() {
        QFETCH(bool, locked);
        const QString folder = QStringLiteral("Ann/Desk/Bills/Water/");
        ExplorerFixture explorer({folder + "Jan", folder + "Feb", folder + "Mar", folder + "Apr"});
        explorer.click(QStringLiteral("File Folder: Ann|Desk|Bills|Water"));
        QTreeWidget* list = explorer.window->ListView1;
        list->setFocus();
        // Feb, Jan and Mar, in the list's order.
        for (int i = 1; i < list->topLevelItemCount(); ++i)
            list->topLevelItem(i)->setSelected(true);
        std::unique_ptr<Connection> other;
        if (locked) {
            other = std::make_unique<Connection>(explorer.folder.dataFile(), false);
            // BEGIN IMMEDIATE takes the write lock at once, so every write from the window fails
            // until the rollback.
            other->execute(QStringLiteral("BEGIN IMMEDIATE"));
        } else {
            // The trigger aborts only when the third selected row is deleted, after the first two
            // deletes have already run.
            explorer.folder.sql(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON records "
                                               "WHEN OLD.Document = 'Mar' BEGIN SELECT "
                                               "RAISE(ABORT, 'refused'); END"));
        }
        const QStringList rows = explorer.folder.rows();
        ScriptedMessages boxes;
        boxes.answer(vbYes);
        QTest::keyClick(list, Qt::Key_Delete);
        // Releases the lock only after the delete has finished and shown its failure.
        if (other)
            other->execute(QStringLiteral("ROLLBACK"));
        // One box confirms and one reports the failure; the failure ends the command without a box
        // per document.
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(boxes.at(0).title, QStringLiteral("Confirm Document Delete"));
        QCOMPARE(boxes.at(1).icon(), int(vbCritical));
        if (!locked) {
            // The failure box carries the database's own abort text through the writer's message.
            QCOMPARE(boxes.at(1).prompt, WriterFailureMessage(QStringLiteral("refused")));
            QCOMPARE(boxes.at(1).title, App::Title());
        }
        // The stored rows match those before the delete, so the first two deletes were undone with
        // the rest.
        QCOMPARE(explorer.folder.rows(), rows);
        // The list still shows all four documents, and the tree stays on the file folder.
        QCOMPARE(explorer.listed().size(), 4);
        QCOMPARE(explorer.selectedText(), QStringLiteral("Water"));
    }
};

// Provides main(), which creates the application object that the clipboard and the widgets need,
// and runs every slot in turn.
QTEST_MAIN(TestExplorerCommands)
#include "tst_explorer_commands.moc"
