/*
 * Checks the find window by opening it through the FindWindowUnderTest fixture, which backs it
 * with a data folder of its own. Each slot builds a fresh fixture and may add rows or tree paths
 * to that folder before calling open(). It then drives the window with chooseKind, typeText,
 * pressFind and clickNode. Afterwards it checks the widgets, the globals gCurrentNode and
 * gDatabaseOpened, and the message boxes that ScriptedMessages captures. Data changes and resets
 * of the globals must come before open(), because the window reads the look-in tree while it
 * loads.
 */
#include "find_window_under_test.h"
#include "platform/app/app.h"
#include "platform/engine/connection.h"
#include "platform/help/help.h"
#include "record_store/database_access.h"
#include "record_store/encoding.h"
#include "record_store/node_record.h"
#include "search/date_picker.h"
#include "support/recording_help.h"
#include "support/scripted_messages.h"

#include <QAction>
#include <QClipboard>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <memory>

// QTest runs each private slot as one test function; a slot whose name ends in _data supplies the
// rows that its partner slot reads with QFETCH.
class TestFindWindow : public QObject {
    Q_OBJECT

private slots:
    void opensInItsDesignState() {
        FindWindowUnderTest find;
        // The global is cleared before open() so that no selection left over from another test
        // reaches the window's starting state.
        gSelectedRecordsText.clear();
        frmFind& window = find.open();
        // The comparison is exact, so the two spaces between "Find" and "Folder" are part of the
        // expected title.
        QCOMPARE(window.windowTitle(), App::Title() + QStringLiteral(" - Find  Folder"));
        QStringList kinds;
        for (int i = 0; i < window.cmbFolderType->count(); ++i)
            kinds.append(window.cmbFolderType->itemText(i));
        // The whole list is compared, so the order of the kinds in the combo box is also under
        // test.
        QCOMPARE(kinds, (QStringList{"Document", "File Folder", "Hanging Folder", "File Cabinet",
                                     "Comments in Documents", "Document with Document Dates"}));
        // Nothing is selected in the tree, so the kind is "Document" and the place the catalogue.
        QCOMPARE(window.cmbFolderType->currentText(), QStringLiteral("Document"));
        QCOMPARE(window.mSearchLocation->text(), QStringLiteral("My Folders"));
        // With no node clicked, the shared current node stays at the catalogue level, which
        // matches the location text above.
        QCOMPARE(gCurrentNode.NodeLevel, QStringLiteral("My Folders"));
        QCOMPARE(window.mlocate->text(), QStringLiteral("*"));
        // The option arrays are indexed, so the expected defaults are the second pattern-matching
        // option and the first active-documents option.
        QVERIFY(window.optPatternMatching[1]->isChecked());
        QVERIFY(window.optActiveDocumentsOnly[0]->isChecked());
        // Both date pickers stay disabled while the kind is "Document"; the date test below first
        // switches to the kind that uses them.
        QVERIFY(!window.DTStart->isEnabled() && !window.DTEnd->isEnabled());
        QCOMPARE(window.DTStart->date(), QDate(1999, 4, 19));
        QCOMPARE(window.Label3->text(), QStringLiteral("&Named"));
        QVERIFY(window.StatusBar1->isVisible());
        QVERIFY(window.mnuStatusbar->isChecked());
        QCOMPARE(find.rowCount(), 0);
        QVERIFY(window.cmdRun->isDefault());
        QVERIFY(gDatabaseOpened);

        // The search box takes 25 characters and no more.
        find.typeText(QString(30, QLatin1Char('x')));
        QCOMPARE(window.mlocate->text(), QString(25, QLatin1Char('x')));
        // A zero character pasted with them does not count, and Ctrl+Z undoes the paste.
        window.mlocate->selectAll();
        // With everything selected, the paste replaces the 25 x's; 24 y's, a NUL and a z make 26
        // characters, and dropping the NUL leaves exactly 25, which still fits.
        QGuiApplication::clipboard()->setText(QString(24, QLatin1Char('y')) + QChar(0) +
                                              QStringLiteral("z"));
        QTest::keyClick(window.mlocate, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(window.mlocate->text(), QString(24, QLatin1Char('y')) + QLatin1Char('z'));
        // A single Ctrl+Z brings back the 25 x's, so the filtered paste counts as one undo step.
        QTest::keyClick(window.mlocate, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window.mlocate->text(), QString(25, QLatin1Char('x')));
    }

    // Every caption shows whole, also the longer caption of the comments search.
    void captionsAreWhole() {
        FindWindowUnderTest find;
        frmFind& window = find.open();
        // Collects the object names of the captions and of every radio button that is narrower or
        // shorter than its size hint; an empty list means nothing is clipped.
        const auto clipped = [&window] {
            QStringList found;
            const QList<QWidget*> captions{window.Label2, window.lblFromDate, window.lblToDate,
                                           window.Label3, window.Label1};
            QList<QWidget*> all = captions;
            for (QRadioButton* option : window.findChildren<QRadioButton*>())
                all.append(option);
            for (QWidget* caption : all) {
                if (caption->width() < caption->sizeHint().width() ||
                    caption->height() < caption->sizeHint().height())
                    found.append(caption->objectName());
            }
            return found;
        };
        QCOMPARE(clipped(), QStringList());
        // Choosing this kind changes the caption texts, so the same measurement is repeated on the
        // new layout.
        find.chooseKind(QStringLiteral("Comments in Documents"));
        QCOMPARE(clipped(), QStringList());
    }

    // A date shows whole in its picker, from its first character to its last, in the long date
    // formats too, and the picker's calendar button does not cover it.
    void aDateShowsWholeInItsPicker_data() {
        QTest::addColumn<QString>("locale");
        // Each locale becomes one row named after itself; each row runs the picker check under a
        // different date format.
        for (const char* locale :
             {"C", "en_US", "de_DE", "fr_FR", "sv_SE", "hu_HU", "ko_KR", "ja_JP", "bg_BG"})
            QTest::newRow(locale) << locale;
    }

    void aDateShowsWholeInItsPicker() {
        QFETCH(QString, locale);
        // A default-constructed QLocale captures the current default, and the scope guard puts it
        // back even when a QCOMPARE returns early, so later tests do not run under this row's
        // locale.
        const QLocale previous;
        QLocale::setDefault(QLocale(locale));
        const auto restore = qScopeGuard([&] { QLocale::setDefault(previous); });
        FindWindowUnderTest find;
        frmFind& window = find.open();
        find.chooseKind(QStringLiteral("Document with Document Dates"));
        DatePicker* picker = window.DTStart;
        // Both the day and the month have two digits, so neither field is shortened by a single
        // digit.
        picker->setDate(QDate(2028, 12, 28));
        picker->setFocus(Qt::TabFocusReason);
        // Moving the cursor to the end would scroll the start of the text out of view if the text
        // were wider than the field, and the position check at the left edge would then fail.
        QTest::keyClick(picker, Qt::Key_End);
        const QWidget* button = picker->findChild<QWidget*>(QStringLiteral("calendarButton"));
        QVERIFY(button && button->isVisible());
        // Both probes are taken along the picker's vertical middle, where the text runs.
        const int y = picker->height() / 2;
        // The first character lies at the text's left edge, the last before the button.
        QCOMPARE(picker->cursorPositionAt(QPoint(4, y)), 0);
        // One pixel left of the button must map to the position after the last character, which is
        // the text length; if the button covered the end, a smaller position would come back.
        QCOMPARE(picker->cursorPositionAt(QPoint(button->x() - 1, y)),
                 static_cast<int>(picker->text().size()));
    }

    // The tree keeps stored names in its keys and shows them decoded; names that run together
    // into the same text stay apart, and a name with two asterisks keeps its subtree.
    void buildsTheLookInTree() {
        // Built with false, the folder's table starts without rows, as the empty-table test below
        // shows, so the tree holds only the paths added here.
        FindWindowUnderTest find(false);
        // "AB/C" and "A/BC" would run together into the same text without a separator, and the
        // keys keep them apart with '|'; the four first levels AB, A, O'Neil and Ann give the root
        // four children.
        find.folder.addTree({"AB/C/H/F", "A/BC/H/F", "O'Neil/*a*b/H1/F1", "Ann"});
        frmFind& window = find.open();
        QVERIFY(window.nodeByKey(QStringLiteral("File Folder: AB|C|H|F")));
        QVERIFY(window.nodeByKey(QStringLiteral("File Folder: A|BC|H|F")));
        // The key holds each level in its stored form joined by '|', while each item's text shows
        // the decoded name.
        QTreeWidgetItem* folder =
            window.nodeByKey(QStringLiteral("File Folder: Och39Neil|ch42a*b|H1|F1"));
        QVERIFY(folder);
        QCOMPARE(folder->text(0), QStringLiteral("F1"));
        QCOMPARE(folder->parent()->parent()->text(0), QStringLiteral("*a*b"));
        QCOMPARE(folder->parent()->parent()->parent()->text(0), QStringLiteral("O'Neil"));
        // The node above the folder is expanded, so the subtree under the two-asterisk name was
        // built in full.
        QVERIFY(folder->parent()->isExpanded());
        QCOMPARE(window.tv1->topLevelItem(0)->childCount(), 4);

        // A click writes the decoded path with backslashes into the location box and fills the
        // shared current node; here the second level lands in File_Cabinet.
        find.clickNode(QStringLiteral("File Folder: Och39Neil|ch42a*b|H1|F1"));
        QCOMPARE(window.mSearchLocation->text(), QStringLiteral("O'Neil\\*a*b\\H1\\F1"));
        QCOMPARE(gCurrentNode.NodeLevel, QStringLiteral("File_Folder"));
        QCOMPARE(gCurrentNode.File_Cabinet, QStringLiteral("*a*b"));
        find.clickNode(QStringLiteral("Folder Owner: Ann"));
        QCOMPARE(window.mSearchLocation->text(), QStringLiteral("Ann"));
        // Clicking an empty key brings the location back to the catalogue root.
        find.clickNode(QString());
        QCOMPARE(window.mSearchLocation->text(), QStringLiteral("My Folders"));
    }

    void anEmptyTableGivesTheRootAlone() {
        FindWindowUnderTest find(false);
        // The flag is reset before open() so that the check at the end shows that loading the
        // window opens the database itself.
        gDatabaseOpened = false;
        frmFind& window = find.open();
        QCOMPARE(window.tv1->topLevelItemCount(), 1);
        QCOMPARE(window.tv1->topLevelItem(0)->text(0), QStringLiteral("My Folders"));
        QCOMPARE(window.tv1->topLevelItem(0)->childCount(), 0);
        QVERIFY(gDatabaseOpened);
    }

    void aMissingDataFileIsReportedOnceAtLoad() {
        FindWindowUnderTest find;
        // The data file is removed before open(), so the tree read fails while the window loads.
        QVERIFY(QFile::remove(find.folder.dataFile()));
        gDatabaseOpened = false;
        // ScriptedMessages collects the message boxes shown while it is alive, so the test can
        // count them and read them back.
        ScriptedMessages boxes;
        frmFind& window = find.open();
        // Exactly one box is expected, so the failure is reported once at load and not once for
        // each level.
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt,
                 ReaderFailureLines(
                     QStringLiteral("Could not find file '%1'.").arg(find.folder.dataFile())) +
                     QStringLiteral("\r\n"));
        QCOMPARE(boxes.at(0).title, App::Title());
        QCOMPARE(window.tv1->topLevelItemCount(), 1);
        QCOMPARE(window.tv1->topLevelItem(0)->childCount(), 0);
        // The database flag stays false after the failed read.
        QVERIFY(!gDatabaseOpened);
        // Trying to load must not create the missing data file.
        QVERIFY(!QFile::exists(find.folder.dataFile()));
    }

    // A level that cannot be read leaves no place in the look-in tree that looks empty.
    void anUnreadableTreeIsReportedWhole_data() {
        // Two ways for the tree read to fail: a level whose column is gone, and a lock that
        // outlasts the reader's busy timeout.
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("description");
        QTest::newRow("a level without its column") << false << QString();
        QTest::newRow("a lock held past the busy timeout")
            << true << QStringLiteral("The data file is in use by another program.");
    }

    void anUnreadableTreeIsReportedWhole() {
        QFETCH(bool, locked);
        QFETCH(QString, description);
        FindWindowUnderTest find;
        std::unique_ptr<Connection> other;
        if (locked) {
            // The second connection lives in a unique_ptr until the end of the test, so its
            // exclusive transaction holds the lock for the whole of open().
            other = std::make_unique<Connection>(find.folder.dataFile(), false);
            other->execute(QStringLiteral("BEGIN EXCLUSIVE"));
        } else {
            // The index is dropped first so that dropping the column is not refused in case the
            // index uses it.
            find.folder.sql(QStringLiteral("DROP INDEX records_path"));
            find.folder.sql(QStringLiteral("ALTER TABLE records DROP COLUMN Hanging_Folder"));
        }
        ScriptedMessages boxes;
        frmFind& window = find.open();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).title, App::Title());
        QCOMPARE(boxes.at(0).icon(), int(vbCritical));
        // The prompt is compared only for the lock row; the missing-column row has an empty
        // description, so its wording is not checked.
        if (!description.isEmpty())
            QCOMPARE(boxes.at(0).prompt, ReaderFailureLines(description) + QStringLiteral("\r\n"));
        // After either failure only the bare root remains, and no half-built level is left looking
        // like an empty place.
        QCOMPARE(window.tv1->topLevelItemCount(), 1);
        QCOMPARE(window.tv1->topLevelItem(0)->childCount(), 0);
        QVERIFY(!window.nodeByKey(QStringLiteral("Folder Owner: Ann")));
    }

    // The popup names its rename item by the kind of rows the list shows.
    void popupCaptionsFollowTheListsFocus() {
        FindWindowUnderTest find;
        frmFind& window = find.open();
        // The search runs with the default "Document" kind, so the list holds document rows.
        find.pressFind();
        window.ListView1->setFocus(Qt::MouseFocusReason);
        // With the list focused and document rows shown, the rename item reads "Modify".
        QCOMPARE(window.mnuPopupRename->text(), QStringLiteral("Modify"));
        QVERIFY(window.mnuPopupOpen->isVisible() && window.mnuPopupOpen->isEnabled());
        // Moving the focus out of the list switches the caption back to "Rename".
        window.mlocate->setFocus(Qt::TabFocusReason);
        QCOMPARE(window.mnuPopupRename->text(), QStringLiteral("Rename"));
        find.chooseKind(QStringLiteral("File Cabinet"));
        find.pressFind();
        window.ListView1->setFocus(Qt::MouseFocusReason);
        QCOMPARE(window.mnuPopupRename->text(), QStringLiteral("Rename"));
        // For file-cabinet rows the Open item is hidden and disabled, but it stays in the menu, as
        // the full caption list below shows.
        QVERIFY(!window.mnuPopupOpen->isVisible() && !window.mnuPopupOpen->isEnabled());
        QStringList captions;
        for (QAction* item : window.mnuPopup->actions())
            captions.append(item->text());
        QCOMPARE(captions, (QStringList{"&Open", "&Delete", "Rename"}));
    }

    void statusBarCanBeHiddenAndShown() {
        FindWindowUnderTest find;
        frmFind& window = find.open();
        // The heights are recorded before the toggle so that the exact amount the frame and the
        // list gain can be checked.
        const int frameHeight = window.frmResults->height();
        const int listHeight = window.ListView1->height();
        const int barHeight = window.StatusBar1->height();
        window.mnuStatusbar->trigger();
        QVERIFY(!window.mnuStatusbar->isChecked());
        QVERIFY(!window.StatusBar1->isVisible());
        // Hiding the bar hands its height to both the results frame and the list.
        QCOMPARE(window.frmResults->height(), frameHeight + barHeight);
        QCOMPARE(window.ListView1->height(), listHeight + barHeight);
        window.mnuStatusbar->trigger();
        QVERIFY(window.StatusBar1->isVisible());
        // Showing the bar again gives back exactly the heights first recorded.
        QCOMPARE(window.frmResults->height(), frameHeight);
        QCOMPARE(window.ListView1->height(), listHeight);
    }

    // The controls keep their proportions when the user resizes the window (within the
    // screen, which the window never outgrows).
    void controlsFollowTheWindowsSize() {
        FindWindowUnderTest find;
        frmFind& window = find.open();
        const QRect list = window.ListView1->geometry();
        const QRect button = window.cmdRun->geometry();
        // The window is widened by half; QTRY_VERIFY waits because the layout follows the resize
        // only after its events have been processed.
        window.resize(window.width() * 3 / 2, window.height());
        QTRY_VERIFY(window.ListView1->width() > list.width() * 5 / 4);
        // The Run button moves by the same 3/2 factor, within 4 pixels, so it keeps its place in
        // proportion instead of staying fixed.
        QVERIFY(qAbs(window.cmdRun->x() - 3 * button.x() / 2) <= 4);
        QCOMPARE(window.cmdRun->height(), button.height());
        // The status bar keeps its height and stays at the foot of the window.
        const int barHeight = window.StatusBar1->height();
        // The height grows by a quarter while the width stays the same.
        window.resize(window.width(), window.height() * 5 / 4);
        QTRY_VERIFY(window.ListView1->height() > list.height() * 9 / 8);
        QCOMPARE(window.StatusBar1->height(), barHeight);
        // The bar's bottom edge sits on the last pixel row of its parent, which keeps it at the
        // foot of the window.
        QCOMPARE(window.StatusBar1->geometry().bottom(),
                 window.StatusBar1->parentWidget()->height() - 1);
        QCOMPARE(window.StatusBar1->width(), window.StatusBar1->parentWidget()->width());
    }

    // The columns share the list's width, and share it again whenever the window's size
    // changes.
    void theColumnsFillTheListAfterAResize() {
        FindWindowUnderTest find;
        frmFind& window = find.open();
        find.pressFind();
        // The search result shows eight columns.
        QCOMPARE(find.headers().size(), 8);
        // The columns fill the viewport when their widths add up to no more than its width and
        // fall short by less than one pixel per column; with 8 columns and an 800-pixel viewport,
        // the sum must lie between 793 and 800.
        const auto filled = [&window] {
            const int columns = window.results()->columnCount();
            int sum = 0;
            for (int column = 0; column < columns; ++column)
                sum += window.ListView1->columnWidth(column);
            const int room = window.ListView1->viewport()->width();
            return sum <= room && sum > room - columns;
        };
        QVERIFY(filled());
        const int width = window.ListView1->width();
        window.resize(window.width() * 3 / 2, window.height());
        QTRY_VERIFY(window.ListView1->width() > width * 5 / 4);
        QVERIFY(filled());
        // Multiplying by 2/3 undoes the earlier 3/2, which checks the columns again after
        // shrinking.
        window.resize(window.width() * 2 / 3, window.height());
        QTRY_VERIFY(window.ListView1->width() < width * 5 / 4);
        QVERIFY(filled());
    }

    // A comment of several lines keeps its row one line high: its line breaks show as marks,
    // and the whole comment is the comment cell's tooltip, each other cell's tooltip being its
    // own text. Both show the comment as it was typed, not in its stored letter codes.
    void aCommentShowsOnOneLineAndWholeInTheTooltip_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("searched");
        QTest::addColumn<QString>("shown");
        // Each row gives the comment as typed, a word to search for, and the cell text expected;
        // the CRLF becomes a space, a pilcrow and a space.
        QTest::newRow("two lines") << "First line\r\nsecond"
                                   << "First"
                                   << "First line \u00B6 second";
        // A quote, a percent sign and brackets must come back unchanged, both in the cell and in
        // its tooltip.
        QTest::newRow("special characters") << "Memo ' % [ ]"
                                            << "Memo"
                                            << "Memo ' % [ ]";
    }
    void aCommentShowsOnOneLineAndWholeInTheTooltip() {
        QFETCH(QString, typed);
        QFETCH(QString, searched);
        QFETCH(QString, shown);
        FindWindowUnderTest find;
        // The row is stored with EncodeSpecialChars applied, so what the window reads is the
        // stored letter codes and not the typed text.
        find.folder.addRow(QStringLiteral("Cy/Files/Misc/2006/Note"),
                           {{QStringLiteral("Comments"), EncodeSpecialChars(typed)}});
        frmFind& window = find.open();
        find.chooseKind(QStringLiteral("Comments in Documents"));
        // A first search for another word finds rows from the fixture's own data, whose height is
        // taken as one line.
        find.typeText(QStringLiteral("invoice"));
        find.pressFind();
        QVERIFY(find.rowCount() > 0);
        const int oneLine = window.ListView1->visualRect(window.results()->index(0, 0)).height();
        find.typeText(searched);
        find.pressFind();
        QCOMPARE(find.rowCount(), 1);
        // Column 7 is the comments column, the last of the eight.
        const QModelIndex comments = window.results()->index(0, 7);
        QCOMPARE(comments.data().toString(), shown);
        // Cells other than the comment use their own text as the tooltip; column 0 holds the first
        // level of the row's path.
        QCOMPARE(window.results()->index(0, 0).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("Cy"));
        QCOMPARE(comments.data(Qt::ToolTipRole).toString(), typed);
        QCOMPARE(window.ListView1->visualRect(comments).height(), oneLine);
    }

    void helpAndF1OpenTopic56() {
        FindWindowUnderTest find;
        RecordingHelp help;
        // The help file is set before open(), and RecordingHelp records every help call so its
        // arguments can be read back.
        setApplicationHelpFile(find.folder.path() + QStringLiteral("/quirewell.hlp"));
        frmFind& window = find.open();
        QTest::mouseClick(window.cmdHelp, Qt::LeftButton);
        window.mlocate->setFocus();
        QTest::keyClick(window.mlocate, Qt::Key_F1);
        // The button and F1 make one call each, and both must open context topic 56 in the file
        // set above.
        QCOMPARE(help.calls.size(), 2);
        for (const RecordingHelp::Call& call : help.calls) {
            QCOMPARE(call.command, HELP_CONTEXT);
            QCOMPARE(call.data.toInt(), 56);
            QCOMPARE(call.file, find.folder.path() + QStringLiteral("/quirewell.hlp"));
        }
    }

    void theCloseBoxActsAsCancel() {
        FindWindowUnderTest find;
        frmFind& window = find.open();
        // Closing through the close box hides the window and leaves the dialog result as Rejected.
        window.close();
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Rejected));
        // The window is opened again so that the Return button can be checked on its own.
        find.open();
        QTest::mouseClick(find.window->cmdReturn, Qt::LeftButton);
        QVERIFY(!find.window->isVisible());
    }
};

QTEST_MAIN(TestFindWindow)
#include "tst_find_window.moc"
