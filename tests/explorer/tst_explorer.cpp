/*
 * Qt Test suite that drives the explorer's main window through test fixtures. Each test builds an
 * ExplorerUnderTest or a Catalogue over its own data folder and settings, adds records, then calls
 * load() or start() and checks widgets, stored settings, message boxes and recorded help or
 * desktop calls. ScriptedMessages, ShownMessages and RecordingHelp only record what happens after
 * they are created. Modal dialogs run through explorer.modal.script, which receives each dialog,
 * and explorer.modal.shown lists the class names of the dialogs that opened. Each data-driven test
 * pairs a _data slot that declares columns and adds rows with a slot that fetches them under the
 * same names and types.
 */
#include "shown_catalogue.h"

#include "maintenance/migration_menu.h"
#include "platform/engine/connection.h"
#include "platform/registry/registry.h"
#include "platform/ui/twips.h"
#include "printing/frmPrint.h"
#include "record_store/encoding.h"
#include "record_store/tree_keys.h"
#include "search/frmFind.h"
#include "support/file_times.h"
#include "support/recording_help.h"
#include "support/shown_messages.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace {

// The three lists that show documents with their comments.
enum class DocumentList { Explorer, Print, Search };

// A list as the user sees it: the view, and the column that shows the document's name.
struct ShownList {
    // Not owned; row() dereferences it, so it must be set first.
    QTreeView* view = nullptr;
    // Column whose display text is matched by row(): 0 in the document list, 4 in the print and
    // search lists, where the four path levels come first.
    int nameColumn = 0;

    // Scans only the top-level rows and returns the first whose nameColumn text equals name, as an
    // index in column 0 so callers can step across the columns; returns an invalid index when
    // nothing matches or the model is empty.
    QModelIndex row(const QString& name) const {
        const QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, nameColumn).data().toString() == name)
                return model->index(row, 0);
        }
        return {};
    }
};

} // namespace

// Lets the enum be stored in a QVariant, which QTest::addColumn and QFETCH need; the macro must
// stand at global scope.
Q_DECLARE_METATYPE(DocumentList)

class TestExplorer : public QObject {
    Q_OBJECT

private slots:
    // In each list that shows comments, a comment of several lines keeps its row one line high
    // with its line breaks shown as marks; every cell's tooltip is its own whole text, so a
    // name cut at the column's edge can be read too.
    void aCommentOfSeveralLinesShowsOnOneLine_data() {
        // Column names and types must match the QFETCH calls in the test slot.
        QTest::addColumn<DocumentList>("list");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("shown");
        // Each name becomes the prefix of that list's row names.
        const QList<std::pair<const char*, DocumentList>> lists{
            {"document list", DocumentList::Explorer},
            {"print window", DocumentList::Print},
            {"search results", DocumentList::Search}};
        for (const auto& [name, list] : lists) {
            // A CR LF pair must give one mark, not two; each mark is shown as a space, a pilcrow
            // and a space.
            QTest::addRow("%s, CR LF", name)
                << list << QStringLiteral("Paid in full\r\nreceipt in the box\r\nsee 2007")
                << QStringLiteral("Paid in full \u00B6 receipt in the box \u00B6 see 2007");
            // A lone LF and a lone CR each give a mark as well.
            QTest::addRow("%s, LF and CR", name)
                << list << QStringLiteral("Paid\nby cheque\rin May")
                << QStringLiteral("Paid \u00B6 by cheque \u00B6 in May");
        }
    }
    void aCommentOfSeveralLinesShowsOnOneLine() {
        QFETCH(DocumentList, list);
        QFETCH(QString, comment);
        QFETCH(QString, shown);
        // Long enough to be cut at the column's edge, which is why the tooltips are checked.
        const QString longName = QStringLiteral("Insurance policies and claims 1998-2006");
        const QString folder = QStringLiteral("File Folder: Ann|Desk|Bills|Water");
        // The last level of each path is the document, so both documents sit in the same file
        // folder.
        Catalogue explorer({QStringLiteral("Ann/Desk/Bills/Water/") + longName,
                            QStringLiteral("Ann/Desk/Bills/Water/Plain")});
        // The comment is stored through EncodeSpecialChars while the expected cells hold the raw
        // text, so each list must decode it; the date is stored year first and must show month
        // first, as values expects.
        for (const auto& [name, comments] :
             {std::pair{longName, comment}, {QStringLiteral("Plain"), QStringLiteral("one line")}})
            explorer.folder.sql(QStringLiteral("UPDATE records SET Active_Document = 'NO', "
                                               "Document_Date = '2005-06-07', Comments = ? "
                                               "WHERE Document = ?"),
                                {EncodeSpecialChars(comments), name});
        // Selects the file folder by its key so the document list is filled before the checks, and
        // the print and search windows open from that selection.
        explorer.press(folder);

        // The four levels above the documents, which the print and search lists show before the
        // name; this is why their nameColumn is 4.
        const QStringList path{"Ann", "Desk", "Bills", "Water"};
        const QStringList values{longName, "NO", "06/07/2005", comment};
        // A failing QVERIFY or QCOMPARE returns from this lambda only; QTest still records the
        // failure.
        const auto check = [&](const ShownList& shownList, const QStringList& cells) {
            QTreeView* view = shownList.view;
            const QModelIndex several = shownList.row(longName);
            const QModelIndex plain = shownList.row(QStringLiteral("Plain"));
            QVERIFY(several.isValid() && plain.isValid());
            // Compared with the one-line row and kept under two line spacings, so the row cannot
            // have grown to hold extra lines.
            const int height = view->visualRect(several).height();
            QCOMPARE(height, view->visualRect(plain).height());
            QVERIFY2(height < 2 * view->fontMetrics().lineSpacing(),
                     qPrintable(QString::number(height)));
            const QAbstractItemModel* model = view->model();
            // The comment is the last cell: column 3 for the four document list cells, column 7
            // when the four path levels come first.
            const int comments = static_cast<int>(cells.size()) - 1;
            QCOMPARE(model->index(several.row(), comments).data().toString(), shown);
            // Each tooltip holds its cell's whole text, so the comment's tooltip keeps its real
            // line breaks rather than the marks.
            for (int column = 0; column < cells.size(); ++column)
                QCOMPARE(model->index(several.row(), column).data(Qt::ToolTipRole).toString(),
                         cells.at(column));
            // A one-line comment's tooltip is its text unchanged.
            QCOMPARE(model->index(plain.row(), comments).data(Qt::ToolTipRole).toString(),
                     QStringLiteral("one line"));
        };

        switch (list) {
        case DocumentList::Explorer:
            check({explorer.window->ListView1, 0}, values);
            break;
        case DocumentList::Print:
            // The dialog is shown and exposed before checking so visualRect returns laid-out
            // sizes; Cancel closes it so the modal call returns.
            explorer.modal.script = [&](QDialog& dialog) {
                auto& print = dynamic_cast<frmPrint&>(dialog);
                print.show();
                QVERIFY(QTest::qWaitForWindowExposed(&print));
                check({print.ListView1, 4}, path + values);
                print.cmdCancel->click();
            };
            // The menu opens the dialog that runs the script; modal.shown proves exactly one such
            // dialog opened, so a script that never ran fails here.
            explorer.window->mnuPrint->trigger();
            QCOMPARE(explorer.modal.shown, QStringList{QStringLiteral("frmPrint")});
            break;
        case DocumentList::Search:
            explorer.modal.script = [&](QDialog& dialog) {
                auto& search = dynamic_cast<frmFind&>(dialog);
                search.show();
                QVERIFY(QTest::qWaitForWindowExposed(&search));
                // The results list stays empty until the search is run.
                QTest::mouseClick(search.cmdRun, Qt::LeftButton);
                check({search.ListView1, 4}, path + values);
                QTest::mouseClick(search.cmdReturn, Qt::LeftButton);
            };
            explorer.window->mnuFindFiles->trigger();
            QCOMPARE(explorer.modal.shown, QStringList{QStringLiteral("frmFind")});
            break;
        }
    }

    // load() alone must leave the window in its state before the tree is filled: new items, paste
    // and buttons 1 to 5 off, Find on, and the document list empty with four columns.
    void loadPreparesTheRootBeforeTheTree() {
        ExplorerUnderTest explorer;
        frmDatabaseExplorer& w = explorer.load();
        QCOMPARE(w.windowTitle(), QStringLiteral("Tessaleaf 3 - QZ"));
        QVERIFY(!w.mnuPaste->isEnabled());
        for (QAction* item : {w.mnuNewFolderOwner, w.mnuNewFileCabinet, w.mnuNewHangingFolder,
                              w.mnuNewFileFolder, w.mnuNewDocument})
            QVERIFY(!item->isEnabled());
        for (int button = 1; button <= 5; ++button)
            QVERIFY(!w.toolbarButton(button)->isEnabled());
        QVERIFY(w.toolbarButton(12)->isEnabled());
        QVERIFY(w.toolbarButton(15)->isEnabled());
        QCOMPARE(w.toolbarButton(12)->toolTip(), QStringLiteral("Find"));
        QCOMPARE(w.ListView1->columnCount(), 4);
        QCOMPARE(w.ListView1->headerItem()->text(2), QStringLiteral("Doc. Date"));
        QCOMPARE(w.ListView1->topLevelItemCount(), 0);
        QCOMPARE(w.StatusBarTreeViewTop->text(), QStringLiteral("Database Contents:"));
    }

    void f1OpensTheMainWindowsTopic() {
        ExplorerUnderTest explorer;
        // Created before the window so it records the help call made by the key press.
        RecordingHelp help;
        frmDatabaseExplorer& w = explorer.load();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::keyClick(&w, Qt::Key_F1);
        QCOMPARE(help.calls.size(), 1);
        // Help goes to the help file in the data folder, by context, with context number 1.
        QCOMPARE(help.calls.at(0).file, explorer.folder.path() + QStringLiteral("/quirewell.hlp"));
        QCOMPARE(help.calls.at(0).command, HELP_CONTEXT);
        QCOMPARE(help.calls.at(0).data.toInt(), 1);
        w.hide();
    }

    // The first load opens the rating page once and stores four switches as "True".
    void firstRunStoresTheSwitchesAndOpensTheRatingPageOnce() {
        ExplorerUnderTest explorer;
        explorer.load();
        // Counts recorded desktop calls whose text holds this prefix.
        QCOMPARE(explorer.desktop.calls.filter(QStringLiteral("openWebPage:")).size(), 1);
        for (const char* name :
             {"ShowRateThisProduct", "PlaySoundOnExit", "AddMoreData", "PreserveLookAndFeel"})
            QCOMPARE(explorer.setting(QLatin1String(name)), QStringLiteral("True"));
        QVERIFY(explorer.window->mnuAddMoreData->isChecked());
        // Destroying the window lets the next load read the settings again; they persist in the
        // fixture's store.
        explorer.window.reset();
        // "FALSE" turns the item off, while "no" for the sound still leaves its item checked, so
        // that value is not read as off.
        explorer.setting(QStringLiteral("AddMoreData"), QStringLiteral("FALSE"));
        explorer.setting(QStringLiteral("PlaySoundOnExit"), QStringLiteral("no"));
        explorer.load();
        // Still one: the rating page opens on the first run only.
        QCOMPARE(explorer.desktop.calls.filter(QStringLiteral("openWebPage:")).size(), 1);
        QVERIFY(!explorer.window->mnuAddMoreData->isChecked());
        QVERIFY(explorer.window->mnuPlayKAVROSound->isChecked());
    }

    void treeLoad() {
        ExplorerUnderTest explorer;
        // Names chosen to test ordering and encoding: an apostrophe, asterisks, mixed letter case,
        // and the pair "AB/C" and "A/BC" whose levels would run together if simply joined.
        explorer.folder.addTree({"Mona/Desk/Bills/Water/Invoice", "Mona/Attic", "O'Brien/Shelf",
                                 "bravo", "a**b/X", "AB/C", "A/BC"});
        frmDatabaseExplorer& w = explorer.start();
        QVERIFY(gDatabaseOpened);
        // Byte order would put "Mona" before "a**b"; the tree must give the order listed here.
        QCOMPARE(explorer.children(TreeKeys::Root),
                 (QStringList{"A", "AB", "a**b", "bravo", "Mona", "O'Brien"}));
        QCOMPARE(explorer.children("Folder Owner: Mona"), (QStringList{"Attic", "Desk"}));
        // Keys hold names in their encoded form, not as shown.
        QVERIFY(explorer.node("Folder Owner: Och39Brien"));
        QCOMPARE(explorer.children("Folder Owner: ach42*b"), QStringList{"X"});
        // "AB/C" and "A/BC" must stay two owners, each with its own child.
        QCOMPARE(explorer.children("Folder Owner: AB"), QStringList{"C"});
        QCOMPARE(explorer.children("Folder Owner: A"), QStringList{"BC"});
        // A file folder's key joins its four levels with "|"; the document below it is not a tree
        // node, so the folder has no children.
        QVERIFY(explorer.node("File Folder: Mona|Desk|Bills|Water"));
        QCOMPARE(explorer.node("File Folder: Mona|Desk|Bills|Water")->childCount(), 0);
        // The root is selected and opened to show the owners, while the owners themselves stay
        // closed.
        QCOMPARE(w.selectedNode(), explorer.node(TreeKeys::Root));
        // The owners show under the selected root; the nodes below them stay closed.
        QVERIFY(explorer.node(TreeKeys::Root)->isExpanded());
        QVERIFY(!explorer.node("Folder Owner: Mona")->isExpanded());
        QVERIFY(w.mnuNewFolderOwner->isEnabled());
    }

    // With no records the tree holds only the root, and a first owner can still be added from the
    // menu and button 1.
    void emptyTableGivesTheRootOnly() {
        ExplorerUnderTest explorer;
        frmDatabaseExplorer& w = explorer.start();
        QCOMPARE(w.tv1->topLevelItemCount(), 1);
        QCOMPARE(w.tv1->topLevelItem(0)->text(0), QStringLiteral("My Folders"));
        QCOMPARE(w.tv1->topLevelItem(0)->childCount(), 0);
        QVERIFY(w.mnuNewFolderOwner->isEnabled());
        QVERIFY(w.toolbarButton(1)->isEnabled());
    }

    void documentList_data() {
        QTest::addColumn<int>("documents");
        QTest::addColumn<QString>("status");
        // The noun stays singular for zero and one, and the text starts with a space.
        QTest::newRow("none") << 0 << " 0 document found.";
        QTest::newRow("one") << 1 << " 1 document found.";
        QTest::newRow("twelve") << 12 << " 12 documents found.";
    }

    void documentList() {
        QFETCH(int, documents);
        QFETCH(QString, status);
        ExplorerUnderTest explorer;
        // The folder's own path comes first so it exists even when no documents are added.
        QStringList paths{"Smith/A/Tax/Mo's 2003"};
        // Two-digit numbers, for example "Letter 07".
        for (int i = 1; i <= documents; ++i)
            paths.append(
                QStringLiteral("Smith/A/Tax/Mo's 2003/Letter %1").arg(i, 2, 10, QLatin1Char('0')));
        explorer.folder.addTree(paths);
        frmDatabaseExplorer& w = explorer.start();
        // The apostrophe appears in its encoded form in the key, but as typed in the label below.
        explorer.click("File Folder: Smith|A|Tax|Moch39s 2003");
        QCOMPARE(w.ListView1->topLevelItemCount(), documents);
        // The label joins the four levels with backslashes.
        QCOMPARE(w.lblMediaContent->text(),
                 QStringLiteral("Contents of: Smith\\A\\Tax\\Mo's 2003"));
        QCOMPARE(w.StatusBarListViewTop->text(), w.lblMediaContent->text());
        QCOMPARE(w.lblObjectCount->text(), status);
        QCOMPARE(w.statusPanelText(1), status);
        if (documents > 0) {
            // Documents made by addTree are active and carry the date given here.
            QCOMPARE(w.ListView1->topLevelItem(0)->text(1), QStringLiteral("YES"));
            QCOMPARE(w.ListView1->topLevelItem(0)->text(2), QStringLiteral("03/04/2004"));
        }
        QVERIFY(w.mnuNewDocument->isEnabled());
        // Selecting an owner clears the list and label and turns Copy off.
        explorer.click("Folder Owner: Smith");
        QCOMPARE(w.ListView1->topLevelItemCount(), 0);
        QCOMPARE(w.lblMediaContent->text(), QString());
        QVERIFY(!w.mnuCopy->isEnabled());
    }

    void rightClickInTheTreeKeepsTheSelection() {
        ExplorerUnderTest explorer;
        explorer.folder.addTree({"Mona/Desk", "Zed"});
        frmDatabaseExplorer& w = explorer.start();
        explorer.click("Folder Owner: Mona");
        QTreeWidgetItem* other = explorer.node("Folder Owner: Zed");
        const QPoint where = w.tv1->visualItemRect(other).center();
        // mouseClick would block inside the popup's own event loop; this timer closes the menu
        // once that loop runs.
        QTimer::singleShot(0, w.mnuPopup, &QMenu::close);
        QTest::mouseClick(w.tv1->viewport(), Qt::RightButton, {}, where);
        // A right click on another node opens the popup without moving the selection or
        // mCurrentNode.
        QCOMPARE(w.selectedNode(), explorer.node("Folder Owner: Mona"));
        QCOMPARE(w.mCurrentNode, QStringLiteral("Folder Owner: Mona"));
    }

    void migrationItemIsHiddenAtStartAndShownByTheDialog() {
        ExplorerUnderTest explorer;
        frmDatabaseExplorer& w = explorer.start();
        // Starting stores "3" for MigrateApp and hides the migration item and its separator until
        // ShowMigrationMenu shows them.
        QCOMPARE(explorer.setting(QStringLiteral("MigrateApp")), QStringLiteral("3"));
        QVERIFY(!w.mnuMigrateFromVersion2ToVersion3->isVisible());
        QVERIFY(!w.mnuSepOption->isVisible());
        ShowMigrationMenu();
        QVERIFY(w.mnuMigrateFromVersion2ToVersion3->isVisible());
        QVERIFY(w.mnuSepOption->isVisible());
    }

    void rightClickInTheListNeedsASelectedRow() {
        ExplorerUnderTest explorer;
        explorer.folder.addTree({"S/A/T/F/a", "S/A/T/F/b"});
        frmDatabaseExplorer& w = explorer.start();
        explorer.click("File Folder: S|A|T|F");
        w.ListView1->clearSelection();
        // Created after start so only boxes from the clicks are counted.
        ScriptedMessages boxes;
        // With no row selected the right click shows one critical error box.
        QTest::mouseClick(w.ListView1->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt, QStringLiteral("Please select a record."));
        QCOMPARE(boxes.at(0).title, QStringLiteral("User Error."));
        QCOMPARE(boxes.at(0).icon(), int(vbCritical));
        // The cabinet's list has no rows, and the right click there adds no box: the count stays
        // at one.
        explorer.click("File Cabinet: S|A");
        QTest::mouseClick(w.ListView1->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        QCOMPARE(boxes.count(), 1);
    }

    void staleCurrentStateSelectsTheRoot() {
        ExplorerUnderTest explorer;
        explorer.folder.addTree({"Mona/Desk/Bills/Water"});
        // A saved key that no longer exists in the tree falls back to the root.
        explorer.setting(QStringLiteral("CurrentState"), QStringLiteral("File Folder: Gone|x|y|z"));
        frmDatabaseExplorer& w = explorer.start();
        QCOMPARE(w.mCurrentNode, TreeKeys::Root);
        explorer.window.reset();
        explorer.setting(QStringLiteral("CurrentState"),
                         QStringLiteral("File Folder: Mona|Desk|Bills|Water"));
        // A saved key that exists is selected again, its parent is opened, and its document count
        // is shown.
        frmDatabaseExplorer& again = explorer.start();
        QCOMPARE(again.selectedNode(), explorer.node("File Folder: Mona|Desk|Bills|Water"));
        QVERIFY(again.selectedNode()->parent()->isExpanded());
        QCOMPARE(again.lblObjectCount->text(), QStringLiteral(" 0 document found."));
    }

    void missingFilesEndTheProgram_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("data file") << "Zivazuzazo.mdb";
        QTest::newRow("workgroup file") << "Zivazuzazo.mdw";
    }

    void missingFilesEndTheProgram() {
        QFETCH(QString, file);
        ExplorerUnderTest explorer;
        // Removed before start so the check for the file fails.
        QFile::remove(explorer.folder.path() + QLatin1Char('/') + file);
        ScriptedMessages boxes;
        explorer.start();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).title, QStringLiteral("Missing File."));
        QCOMPARE(boxes.at(0).prompt,
                 QStringLiteral("Unable to find the data file ") + file + QStringLiteral(" in ") +
                     explorer.folder.path() +
                     QStringLiteral(". Please either re-install the application or if you "
                                    "have a backup, copy the file to the above directory.\r\n"
                                    "The program will terminate..."));
        // The end dialog is shown and the program ends once; CurrentState stays empty, so no
        // selection is saved.
        QCOMPARE(explorer.modal.shown, QStringList{QStringLiteral("frmEnd")});
        QCOMPARE(explorer.ends, 1);
        QVERIFY(!gProgramRunning);
        QVERIFY(explorer.setting(QStringLiteral("CurrentState")).isEmpty());
    }

    void updateRunsOnceWithABackup() {
        ExplorerUnderTest explorer;
        // A stored value that the update must rewrite; rows() afterwards must list only the
        // rewritten form.
        explorer.folder.addRow(QStringLiteral("O& Chr(39) &Brien"));
        // A file of an older release, which carries no mark of an update.
        explorer.folder.sql(QStringLiteral("PRAGMA user_version = 0"));
        explorer.setting(QStringLiteral("UpdateDb"), QString());
        // The last access time is injected through desktop.times so the backup's name is
        // predictable: it takes month-day-year and hour-minute-second from this time.
        const FILETIME lastAccess =
            FileTimeOf(QDateTime(QDate(2026, 12, 15), QTime(13, 45, 7), Qt::UTC));
        explorer.desktop.times.insert(explorer.folder.dataFile(),
                                      {lastAccess, lastAccess, lastAccess});
        ShownMessages boxes;
        explorer.start();
        QCOMPARE(explorer.setting(QStringLiteral("UpdateDb")), QStringLiteral("2"));
        // Three boxes in order: the notice, the backup's name and place, and the success message.
        QCOMPARE(boxes.count(), 3);
        QCOMPARE(boxes.at(0).request.title, QStringLiteral("Tessaleaf 3 - QZ -Updating ..."));
        // copied is the box's text with LF line breaks.
        QCOMPARE(boxes.at(0).copied,
                 QStringLiteral("The program will need to perform a database update.\nThe data "
                                "files will be backed up."));
        QCOMPARE(boxes.at(2).request.prompt, QStringLiteral("Update was successful."));
        QCOMPARE(explorer.folder.rows(), QStringList{QStringLiteral("Och39Brien")});
        const QStringList written =
            QDir(explorer.folder.path())
                .entryList({QStringLiteral("zivazuzazo--Ver 3.1.3--*.mdb")});
        QCOMPARE(written,
                 QStringList{QStringLiteral("zivazuzazo--Ver 3.1.3--12-15-2026--13-45-07.mdb")});
        // The box names the copy as it is on disk, on one line, so that the name copied out of
        // it finds the file.
        const QString name = written.first();
        // The prompt uses CR LF while the copied text uses LF.
        QCOMPARE(boxes.at(1).request.prompt,
                 QStringLiteral("The backup database filename is: ") + name +
                     QStringLiteral("\r\n\r\nIt is located in: ") + explorer.folder.path());
        QCOMPARE(boxes.at(1).copied, QStringLiteral("The backup database filename is: ") + name +
                                         QStringLiteral("\n\nIt is located in: ") +
                                         explorer.folder.path());
        // lines are the box's displayed lines; one must hold the whole name, so it is not broken
        // across lines.
        QVERIFY2(std::any_of(boxes.at(1).lines.cbegin(), boxes.at(1).lines.cend(),
                             [&name](const QString& line) { return line.contains(name); }),
                 qPrintable(boxes.at(1).lines.join(QLatin1Char('|'))));
    }

    // Settings that cannot be saved are reported once, and the update with its backup copy runs
    // on the first start only.
    void unwritableSettingsAreToldOnceAndUpdateOnce() {
        ExplorerUnderTest explorer;
        explorer.folder.addRow(QStringLiteral("Mona"));
        // The settings path is placed under a plain file, so the folder can never be created.
        QTemporaryDir settingsParent;
        QFile blocker(settingsParent.filePath(QStringLiteral("not a folder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString settings = blocker.fileName() + QStringLiteral("/settings");
        Registry::setFolder(settings);
        ScriptedMessages boxes;
        // Two full starts with the window destroyed between, so the second run repeats the
        // start-up.
        for (int start = 1; start <= 2; ++start) {
            explorer.start();
            explorer.window.reset();
        }
        // Points the settings back to the fixture's folder before reading them.
        Registry::setFolder(explorer.registry.folder());
        QStringList warnings;
        // Only boxes naming the unwritable path count; across both starts there must be exactly
        // one.
        for (int i = 0; i < boxes.count(); ++i) {
            if (boxes.at(i).prompt.contains(settings))
                warnings.append(boxes.at(i).prompt);
        }
        QCOMPARE(warnings, QStringList{QStringLiteral(
                                           "The program cannot save its settings in %1.\r\nChanged "
                                           "settings will be lost when the program ends.")
                                           .arg(settings)});
        // Allows no copy or one, never a second from the second start.
        QVERIFY(QDir(explorer.folder.path())
                    .entryList({QStringLiteral("zivazuzazo--Ver 3.1.3--*.mdb")})
                    .size() <= 1);
    }

    void repairOfferEndsTheProgram_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(vbYes);
        QTest::newRow("no") << int(vbNo);
    }

    void repairOfferEndsTheProgram() {
        QFETCH(int, answer);
        ExplorerUnderTest explorer;
        explorer.folder.addTree({"Mona/Desk"});
        frmDatabaseExplorer& w = explorer.start();
        // The table is dropped after the window has started, so only the next PopulateTree meets
        // the error.
        explorer.folder.sql(QStringLiteral("DROP TABLE records"));
        ScriptedMessages boxes;
        // Both answers are tried; either way the program ends.
        boxes.answer(answer);
        w.PopulateTree();
        QCOMPARE(boxes.at(0).title, QStringLiteral("Tessaleaf 3 - QZ - Repairing the database."));
        QVERIFY(boxes.at(0).prompt.startsWith(
            QStringLiteral("The Program encountered an error while accessing the database (")));
        QVERIFY(boxes.at(0).prompt.endsWith(
            QStringLiteral("The program will make an attempt to repair the "
                           "database.\r\n\r\nContinue?")));
        // Two boxes: the repair offer and a critical box ending in the exit notice.
        QCOMPARE(boxes.count(), 2);
        QVERIFY(boxes.at(1).prompt.endsWith(QStringLiteral("Program exiting....")));
        QCOMPARE(boxes.at(1).icon(), int(vbCritical));
        QCOMPARE(explorer.ends, 1);
        QVERIFY(!gProgramRunning);
    }

    // A level that cannot be read fails the load instead of showing its folders empty; a file
    // that another program holds locked is reported as such and offered for no repair.
    void unreadableLevelsEndTheProgram_data() {
        QTest::addColumn<bool>("locked");
        QTest::newRow("a missing column") << false;
        QTest::newRow("a lock held past the busy timeout") << true;
    }

    void unreadableLevelsEndTheProgram() {
        QFETCH(bool, locked);
        ExplorerUnderTest explorer;
        explorer.folder.addTree({"Mona/Desk/Bills/Water"});
        frmDatabaseExplorer& w = explorer.start();
        std::unique_ptr<Connection> other;
        if (locked) {
            // A second connection takes an exclusive lock that lasts until other is destroyed at
            // the end of the test.
            other = std::make_unique<Connection>(explorer.folder.dataFile(), false);
            other->execute(QStringLiteral("BEGIN EXCLUSIVE"));
        } else {
            // Removes a column the levels read, so the failure is a missing column rather than a
            // missing table.
            explorer.folder.sql(QStringLiteral("DROP INDEX records_path"));
            explorer.folder.sql(QStringLiteral("ALTER TABLE records DROP COLUMN Hanging_Folder"));
        }
        ScriptedMessages boxes;
        // Declines any repair offer.
        boxes.answer(vbNo);
        w.PopulateTree();
        // A lock gives one box, with no repair offer, naming the data folder in both places.
        if (locked) {
            QCOMPARE(boxes.count(), 1);
            QCOMPARE(boxes.at(0).title, QStringLiteral("Tessaleaf 3 - QZ"));
            QCOMPARE(boxes.at(0).prompt,
                     QStringLiteral("The Program encountered an error while accessing the "
                                    "database.\r\nThe data file is in use by another program."
                                    "\r\nMake sure that the database files exist in %1.\r\n"
                                    "Also make sure that you have permissions to read, write, and "
                                    "modify the directory %1.\r\n\r\nProgram exiting....")
                         .arg(explorer.folder.path()));
        } else {
            QCOMPARE(boxes.count(), 2);
            QCOMPARE(boxes.at(0).title,
                     QStringLiteral("Tessaleaf 3 - QZ - Repairing the database."));
        }
        // Either way the last box is critical and the program ends once.
        QCOMPARE(boxes.at(boxes.count() - 1).icon(), int(vbCritical));
        QCOMPARE(explorer.ends, 1);
        QVERIFY(!gProgramRunning);
    }

    void exitSavesTheLook_data() {
        QTest::addColumn<QString>("preserve");
        QTest::addColumn<bool>("saved");
        QTest::newRow("TRUE") << "TRUE" << true;
        QTest::newRow("False") << "False" << false;
    }

    void exitSavesTheLook() {
        QFETCH(QString, preserve);
        QFETCH(bool, saved);
        ExplorerUnderTest explorer;
        explorer.folder.addTree({"Mona/Desk"});
        explorer.setting(QStringLiteral("PreserveLookAndFeel"), preserve);
        frmDatabaseExplorer& w = explorer.start();
        explorer.click("File Cabinet: Mona|Desk");
        // Exit followed by close still ends the program only once.
        w.mnuExit->trigger();
        w.close();
        QCOMPARE(explorer.ends, 1);
        QCOMPARE(explorer.modal.shown, QStringList{QStringLiteral("frmEnd")});
        // The selection is saved whatever PreserveLookAndFeel holds.
        QCOMPARE(explorer.setting(QStringLiteral("CurrentState")),
                 QStringLiteral("File Cabinet: Mona|Desk"));
        // Widths are saved only when the switch is "TRUE"; "False" leaves them unsaved.
        QCOMPARE(!explorer.setting(QStringLiteral("TV1_Width")).isEmpty(), saved);
        QCOMPARE(!explorer.setting(QStringLiteral("LV1_Column 4")).isEmpty(), saved);
        if (saved)
            QVERIFY(explorer.setting(QStringLiteral("TV1_Width")).startsWith(QLatin1Char(' ')));
    }

    void tooNarrowSavedColumnWidthsAreIgnored() {
        ExplorerUnderTest explorer;
        explorer.folder.addTree({"Mona/Desk/Bills/Water/Jan"});
        explorer.setting(QStringLiteral("PreserveLookAndFeel"), QStringLiteral("TRUE"));
        // A negative, a zero and a 15-twip width are too narrow and must be ignored, while 3000
        // twips is applied.
        explorer.setting(QStringLiteral("LV1_Column 1"), QStringLiteral("-1500"));
        explorer.setting(QStringLiteral("LV1_Column 2"), QStringLiteral("0"));
        explorer.setting(QStringLiteral("LV1_Column 3"), QStringLiteral("15"));
        explorer.setting(QStringLiteral("LV1_Column 4"), QStringLiteral("3000"));
        frmDatabaseExplorer& w = explorer.start();
        explorer.click("File Folder: Mona|Desk|Bills|Water");
        // The first three columns must be at least the header's smallest section size.
        const int smallest = w.ListView1->header()->minimumSectionSize();
        for (int column = 0; column < 3; ++column)
            QVERIFY2(w.ListView1->columnWidth(column) >= smallest,
                     qPrintable(QString::number(column)));
        // Saved widths are in twips and converted to pixels.
        QCOMPARE(w.ListView1->columnWidth(3), Twips::toPixelsX(3000));
    }

    void savedSplitterPositionIsKeptInsideTheWindow() {
        ExplorerUnderTest explorer;
        explorer.setting(QStringLiteral("TV1_Width"), QStringLiteral(" 3375"));
        // Read back in twips: a saved 3375 places the splitter's left edge at 3375.
        QCOMPARE(WidgetPane(explorer.load().picVSplitter).Left(), 3375);
        explorer.window.reset();
        // A width past the window is pulled back so the splitter stays at least 500 twips short of
        // the container's width.
        explorer.setting(QStringLiteral("TV1_Width"), QStringLiteral(" 30000"));
        frmDatabaseExplorer& w = explorer.load();
        // Twips are placed in whole pixels: allow one pixel of rounding.
        QVERIFY(WidgetPane(w.picVSplitter).Left() <=
                WidgetPane(w.picSplitterContainer).Width() - 500 + Twips::perPixelX());
    }
};

// Creates the application object and runs every private slot; the moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestExplorer)
#include "tst_explorer.moc"
