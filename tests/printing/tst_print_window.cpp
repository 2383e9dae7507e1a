/*
 * Tests the print window (frmPrint) that a tree node opens, driving it through PrintFixture.
 * fixture.print(key, callback) opens the window for a node and runs the callback while it is
 * shown, and ScriptedMessages records each message box raised meanwhile. The tests check the
 * controls each level starts with, how the row and column pickers respond to clicks and keys, what
 * the record list shows, and how a run refuses an empty or wrong selection. Others check which
 * Record_Marked flags a run sets and later clears, whether captions fit on screen, and which help
 * topic opens. Each test builds its own fixture and recorder, so no database state or box count
 * carries from one test to the next.
 */
#include "platform/engine/recordset.h"
#include "platform/help/help.h"
#include "platform/help/help_file.h"
#include "platform/reports/report_window.h"
#include "printing/print_fixture.h"
#include "printing/record_list.h"
#include "support/recording_help.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace PrintTesting;

namespace {

// Joins, with commas, the object names of the enabled report options among the four, in this fixed
// order, and appends "*" to a name whose option is checked. If only the document option is enabled
// and checked, the result is "optDocumentIndexReport*". Every expected value in defaultsByLevel is
// a single starred name, so each row proves that exactly one option is enabled and that it is the
// checked one.
QString enabledReportOption(const frmPrint& window) {
    QStringList enabled;
    for (const QRadioButton* option :
         {window.optFileCabinetIndexReport, window.opHangingFolderIndexReport,
          window.optFileFolderIndexReport, window.optDocumentIndexReport}) {
        // A disabled option is left out even if it is checked, so a checked but disabled option
        // cannot satisfy the comparison.
        if (option->isEnabled())
            enabled.append(option->objectName() + (option->isChecked() ? "*" : ""));
    }
    // No enabled option gives an empty string.
    return enabled.join(QLatin1Char(','));
}

} // namespace

// A Qt Test class: each private slot runs as a test, and a slot ending in _data supplies the rows
// for the slot of the same name.
class TestPrintWindow : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before every test function and before every data row. Giving
    // gSelectedRecordsText a non-empty value lets defaultsByLevel prove that opening the window
    // empties it.
    void init() { gSelectedRecordsText = QStringLiteral("an earlier search"); }

    // The window a node opens: its kinds, options and pickers by level, on both tabs.
    void defaultsByLevel_data() {
        // The columns are: the node to open, the label kind expected in cmbType, the enabled
        // report option from enabledReportOption, the maximum of the row and column pickers, the
        // kind shown on the Reports tab, whether the pickers are enabled on that tab, and the
        // level written to gCurrentNode.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("labelKind");
        QTest::addColumn<QString>("reportOption");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("reportKind");
        QTest::addColumn<bool>("reportPickersEnabled");
        QTest::addColumn<QString>("level");
        // One row per tree level. At the owner level the row picker stops at 4 and the column
        // picker at 1, and the pickers stay disabled on the Reports tab. The lower levels enable
        // them there.
        QTest::newRow("folder owner") << kOwner << "File Cabinet Label on Avery 5371 "
                                      << "optFileCabinetIndexReport*" << 4 << 1
                                      << "File Cabinet Report" << false << "Folder_Owner";
        QTest::newRow("file cabinet") << kCabinet << "Hanging Folder Label on Avery 11137"
                                      << "opHangingFolderIndexReport*" << 9 << 1
                                      << "Hanging Folder Report" << true << "File_Cabinet";
        QTest::newRow("hanging folder") << kHanging << "File Folder Label on Avery 5266"
                                        << "optFileFolderIndexReport*" << 14 << 1
                                        << "File Folder Report" << true << "Hanging_Folder";
        // The file folder level is the only one with two label columns, which
        // arrowKeysStepThePickers relies on when it caps the column value at 2.
        QTest::newRow("file folder") << kFolder << "Document Label on Avery 5160"
                                     << "optDocumentIndexReport*" << 9 << 2
                                     << "Document Index Report" << true << "File_Folder";
    }
    void defaultsByLevel() {
        QFETCH(QString, key);
        QFETCH(QString, labelKind);
        QFETCH(QString, reportOption);
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(QString, reportKind);
        QFETCH(bool, reportPickersEnabled);
        QFETCH(QString, level);
        PrintFixture fixture;
        ScriptedMessages boxes;
        // Set inside the callback, so the check after print fails if the window never reached the
        // callback.
        bool ran = false;
        fixture.print(key, [&](frmPrint& window) {
            ran = true;
            QCOMPARE(window.windowTitle(), QStringLiteral("Tessaleaf 3 - QZ - Print"));
            // cmbType holds eight kinds but is disabled, so the level alone decides which kind is
            // shown.
            QCOMPARE(window.cmbType->count(), 8);
            QCOMPARE(window.cmbType->currentText(), labelKind);
            QVERIFY(!window.cmbType->isEnabled());
            QCOMPARE(enabledReportOption(window), reportOption);
            QVERIFY(window.optAll->isChecked());
            QVERIFY(!window.fraSelection->isEnabled());
            QVERIFY(window.optMultipleLabels->isChecked());
            QVERIFY(!window.optSingleLabel->isEnabled());
            // Max() is the highest value each picker can reach, taken from the data row, for
            // example 14 rows for a hanging folder label.
            QCOMPARE(window.UpDnRow->Max(), rows);
            QCOMPARE(window.UpDnColumn->Max(), columns);
            QVERIFY(!window.UpDnRow->isEnabled() && !window.UpDnColumn->isEnabled());
            QVERIFY(window.fraLabels->isVisible() && !window.fraReports->isVisible());

            // "Selected item(s) only" opens the list and the pickers; multiple labels stay.
            window.optSelection->click();
            QVERIFY(window.fraSelection->isEnabled());
            QVERIFY(window.optSingleLabel->isEnabled() && window.optMultipleLabels->isChecked());
            QVERIFY(window.UpDnRow->isEnabled());

            // Tab 1 holds the report frame and tab 0 the label frame, as the visibility checks
            // after each switch confirm.
            clickTab(window, 1);
            QCOMPARE(window.cmbType->currentText(), reportKind);
            QVERIFY(!window.fraLabels->isVisible() && window.fraReports->isVisible());
            QVERIFY(!window.ListView1->isEnabled());
            // Whether the pickers stay usable on Reports depends on the level, per the data row,
            // and not on the print range chosen just before.
            QCOMPARE(window.UpDnRow->isEnabled(), reportPickersEnabled);

            // Back on Labels the list is open again, whatever the print range says.
            clickTab(window, 0);
            QCOMPARE(window.cmbType->currentText(), labelKind);
            QVERIFY(window.ListView1->isEnabled());
            // Cancel closes the window, which lets fixture.print return to the checks below.
            window.cmdCancel->click();
        });
        QVERIFY(ran);
        // The defaults raise no message box. The modal list holds frmPrint exactly once, opening
        // the window records the node's level, and it empties gSelectedRecordsText, which init had
        // filled.
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(fixture.modal.shown, QStringList{QStringLiteral("frmPrint")});
        QCOMPARE(gCurrentNode.NodeLevel, level);
        QVERIFY(gSelectedRecordsText.isEmpty());
    }

    // The pickers start at 0 and step by one. Two up-clicks on the row give "2" and one on the
    // column gives "1". Switching to a single label keeps the value and makes the list
    // single-select. Switching back to multiple labels resets the row to "0", disables its picker
    // and restores extended selection.
    void singleLabelKeepsPickersAndSelectsOneRow() {
        PrintFixture fixture;
        ScriptedMessages boxes;
        fixture.print(kFolder, [&](frmPrint& window) {
            window.optSelection->click();
            QTest::mouseClick(window.UpDnRow->upButton(), Qt::LeftButton);
            QTest::mouseClick(window.UpDnRow->upButton(), Qt::LeftButton);
            QTest::mouseClick(window.UpDnColumn->upButton(), Qt::LeftButton);
            QCOMPARE(window.txtRow->text(), QStringLiteral("2"));
            QCOMPARE(window.txtColumn->text(), QStringLiteral("1"));
            // The row value set for multiple labels survives the switch to a single label.
            window.optSingleLabel->click();
            QCOMPARE(window.txtRow->text(), QStringLiteral("2"));
            QCOMPARE(window.ListView1->selectionMode(), QAbstractItemView::SingleSelection);
            window.optMultipleLabels->click();
            QCOMPARE(window.txtRow->text(), QStringLiteral("0"));
            QVERIFY(!window.UpDnRow->isEnabled());
            QCOMPARE(window.ListView1->selectionMode(), QAbstractItemView::ExtendedSelection);
            window.cmdCancel->click();
        });
    }

    // The keyboard reaches the pickers: the arrow keys step the value of the focused box while
    // its picker is enabled.
    void arrowKeysStepThePickers() {
        PrintFixture fixture;
        ScriptedMessages boxes;
        fixture.print(kFolder, [&](frmPrint& window) {
            window.optSelection->click();
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            // Clicking txtRow gives it keyboard focus, so the arrow keys below step the row
            // picker.
            QTest::mouseClick(window.txtRow, Qt::LeftButton);
            // Starting at 0, Up three times and Down once trace 1, 2, 3, 2. The row maximum of 9
            // for a file folder is never reached.
            for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Down})
                QTest::keyClick(window.txtRow, key);
            QCOMPARE(window.txtRow->text(), QStringLiteral("2"));
            // Alt+N moves focus to txtColumn, as the next check confirms.
            QTest::keyClick(&window, Qt::Key_N, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), window.txtColumn);
            // Five Ups from 0 stop at 2, the column maximum for a file folder label, so the picker
            // clamps rather than wraps.
            for (int i = 0; i < 5; ++i)
                QTest::keyClick(window.txtColumn, Qt::Key_Up);
            QCOMPARE(window.txtColumn->text(), QStringLiteral("2"));
            window.optMultipleLabels->click();
            // Multiple labels reset the row to 0 and disable its picker, so Up no longer steps it
            // and the value stays "0".
            QTest::keyClick(window.txtRow, Qt::Key_Up);
            QCOMPARE(window.txtRow->text(), QStringLiteral("0"));
            window.cmdCancel->click();
        });
    }

    // Each expected row is the item's column texts joined with "|". A Null or empty field shows as
    // an empty cell, as in the Loose document with its NO flag and no date. Each level lists the
    // columns from Folder Owner down to the children it shows.
    void recordListColumnsAndRows_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("documents of a file folder")
            << kFolder
            << QStringList{"Folder Owner", "File Cabinet", "Hanging Folder", "File Folder",
                           "Document",     "Active?",      "Doc. Date",      "Comments"}
            << QStringList{"Ann|Tax|2006|Bank's|Loose|NO||",
                           "Ann|Tax|2006|Bank's|Receipt #1|YES|03/04/2004|",
                           "Ann|Tax|2006|Bank's|Statement|YES|03/04/2004|'Kept'"};
        QTest::newRow("file folders of a hanging folder")
            << kHanging
            << QStringList{"Folder Owner", "File Cabinet", "Hanging Folder", "File Folder"}
            << QStringList{"Ann|Tax|2006|Bank's", "Ann|Tax|2006|Cards"};
        QTest::newRow("hanging folders of a cabinet")
            << kCabinet << QStringList{"Folder Owner", "File Cabinet", "Hanging Folder"}
            << QStringList{"Ann|Tax|2006", "Ann|Tax|2007"};
        QTest::newRow("cabinets of an owner")
            << kOwner << QStringList{"Folder Owner", "File Cabinet"}
            << QStringList{"Ann|Home", "Ann|Tax"};
    }
    // Each header section gets an equal integer share of the list width. A width of 400 with 8
    // headers gives sections of 50. Only the first section is checked.
    void recordListColumnsAndRows() {
        QFETCH(QString, key);
        QFETCH(QStringList, headers);
        QFETCH(QStringList, rows);
        PrintFixture fixture;
        ScriptedMessages boxes;
        fixture.print(key, [&](frmPrint& window) {
            // The :: prefix reaches the free headers helper, because the QFETCH variable of the
            // same name hides it inside this function.
            QCOMPARE(::headers(*window.ListView1), headers);
            QCOMPARE(rowTexts(*window.ListView1), rows);
            const int share = window.ListView1->width() / static_cast<int>(headers.size());
            QCOMPARE(window.ListView1->header()->sectionSize(0), share);
            window.cmdCancel->click();
        });
    }

    // The node is selected while its data file still exists, then the file is deleted, so reading
    // the list fails when the print window opens.
    void recordListReadFailure() {
        PrintFixture fixture;
        ScriptedMessages boxes;
        fixture.click(kFolder);
        QFile::remove(fixture.folder.dataFile());
        fixture.print(kFolder, [&](frmPrint& window) {
            QCOMPARE(window.ListView1->topLevelItemCount(), 0);
            // The list keeps the eight document columns of its level even though no row could be
            // read.
            QCOMPARE(window.ListView1->columnCount(), 8);
            window.cmdCancel->click();
        });
        // Only the first box is examined; the count check allows further boxes after it.
        QVERIFY(boxes.count() >= 1);
        QVERIFY(boxes.at(0).prompt.startsWith(
            QStringLiteral("The Program encountered an error while accessing the database.\r\n")));
        QVERIFY(boxes.at(0).prompt.endsWith(QStringLiteral(".\r\n")));
        QVERIFY(!boxes.at(0).prompt.contains(QStringLiteral("The transaction is canceled.")));
        QCOMPARE(boxes.at(0).title, QStringLiteral("Tessaleaf 3 - QZ"));
        QCOMPARE(boxes.at(0).icon(), int(vbCritical));
    }

    // Refusals of the run: every one leaves no mark of its own behind, and a mark it did not
    // set where it was.
    void refusals_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("single");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("message");
        QTest::newRow("no document selected")
            << kFolder << false << QStringList{} << "Please select at least one record to print.";
        QTest::newRow("no hanging folder selected")
            << kCabinet << false << QStringList{} << "Please select record to print.";
        QTest::newRow("two documents on a single label")
            << kFolder << true
            << QStringList{"Ann|Tax|2006|Bank's|Loose", "Ann|Tax|2006|Bank's|Receipt"}
            << "Please select a single record to print.";
    }
    // Before the run, a mark is set on Visa from outside the window. A refused run must set no
    // mark of its own and must leave Visa's mark in place, both during the run and after the
    // window closes.
    void refusals() {
        QFETCH(QString, key);
        QFETCH(bool, single);
        QFETCH(QStringList, rows);
        QFETCH(QString, message);
        PrintFixture fixture;
        ScriptedMessages boxes;
        // A cut not yet pasted, or another program, marked a document elsewhere.
        fixture.folder.sql(
            QStringLiteral("UPDATE records SET Record_Marked = 1 WHERE Document = 'Visa'"));
        int markedAfterRun = -1;
        fixture.print(key, [&](frmPrint& window) {
            window.optSelection->click();
            for (const QString& row : rows)
                clickRow(window, row, true);
            // Rows chosen for multiple labels stay chosen when the user turns to a single label.
            if (single)
                window.optSingleLabel->click();
            window.cmdPrint->click();
            // Read before Cancel, so the count shows the database state right after the refused
            // run and before the window closes.
            markedAfterRun = fixture.marked();
            window.cmdCancel->click();
        });
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt, message);
        QCOMPARE(boxes.at(0).title, QStringLiteral("User Error."));
        QCOMPARE(boxes.at(0).icon(), int(vbCritical));
        // The one mark is Visa's, set before the window opened.
        QCOMPARE(markedAfterRun, 1);
        QCOMPARE(fixture.folder.rows(QStringLiteral("Record_Marked")),
                 QStringList{"Ann/Tax/2006/Cards/Visa"});
    }

    // Of two documents that differ only in a Null against an empty active flag or comments, the
    // one chosen in the list is the one marked for the run.
    void choosingOneOfTwoDocumentsThatDifferOnlyInNullMarksThatOne_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("chooseNull");
        QTest::newRow("comments, the Null one") << "Comments" << true;
        QTest::newRow("comments, the empty one") << "Comments" << false;
        QTest::newRow("active flag, the Null one") << "Active_Document" << true;
        QTest::newRow("active flag, the empty one") << "Active_Document" << false;
    }
    void choosingOneOfTwoDocumentsThatDifferOnlyInNullMarksThatOne() {
        QFETCH(QString, column);
        QFETCH(bool, chooseNull);
        PrintFixture fixture;
        // The loop adds two identical Twin documents, first with a Null value and then with an
        // empty string in the chosen column. The other fields are set so that the two twins differ
        // in nothing else.
        for (const QVariant& value : {QVariant(), QVariant(QStringLiteral(""))}) {
            QVariantMap values{{QStringLiteral("Active_Document"), QStringLiteral("YES")},
                               {QStringLiteral("Document_Date"), QDate(2006, 1, 2)},
                               {QStringLiteral("Comments"), QStringLiteral("Copy")}};
            // insert replaces the default value set above for that column.
            values.insert(column, value);
            fixture.folder.addRow(QStringLiteral("Ann/Tax/2006/Bank's/Twin"), values);
        }
        ScriptedMessages boxes;
        int marked = -1;
        int markedNull = -1;
        fixture.print(kFolder, [&](frmPrint& window) {
            window.optSelection->click();
            QTreeWidget* list = window.ListView1;
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                QTreeWidgetItem* row = list->topLevelItem(i);
                // Both twins show the same cell texts, so the test tells them apart by the field
                // map stored on the item under kRecordListRowRole.
                const QVariant value = row->data(0, kRecordListRowRole).toMap().value(column);
                if (row->text(4) != QLatin1String("Twin") || value.isNull() != chooseNull)
                    continue;
                // Scrolling first keeps visualItemRect inside the viewport, so the click lands on
                // the row.
                list->scrollToItem(row);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  list->visualItemRect(row).center());
            }
            QCOMPARE(list->selectedItems().size(), 1);
            window.cmdPrint->click();
            marked = fixture.marked();
            // Counts the marked rows whose chosen column is NULL. This is 1 when the Null twin was
            // chosen and 0 when the empty one was.
            markedNull = fixture.folder
                             .value(QStringLiteral("SELECT count(*) FROM records WHERE "
                                                   "Record_Marked AND %1 IS NULL")
                                        .arg(column))
                             .toInt();
            window.cmdCancel->click();
        });
        QCOMPARE(marked, 1);
        QCOMPARE(markedNull, chooseNull ? 1 : 0);
    }

    // Every caption shows whole, on the part of its frame that is drawn, on both tabs.
    void captionsShowWhole() {
        PrintFixture fixture;
        ScriptedMessages boxes;
        fixture.print(kFolder, [&](frmPrint& window) {
            for (int tab : {0, 1}) {
                clickTab(window, tab);
                const QList<QWidget*> controls = window.findChildren<QWidget*>();
                for (QWidget* control : controls) {
                    const auto* button = qobject_cast<QAbstractButton*>(control);
                    const auto* label = qobject_cast<QLabel*>(control);
                    // A widget that is neither a button nor a label gets an empty caption and is
                    // skipped.
                    const QString caption = button  ? button->text()
                                            : label ? label->text()
                                                    : QString();
                    if (!control->isVisible() || caption.isEmpty())
                        continue;
                    const QString name = control->objectName();
                    QVERIFY2(control->width() >= control->sizeHint().width(), qPrintable(name));
                    // geometry().right() is x + width - 1, so a value below the parent's width
                    // means the last pixel lies inside the parent.
                    QVERIFY2(control->geometry().right() < control->parentWidget()->width(),
                             qPrintable(name));
                }
            }
            QVERIFY(window.fraLabels->geometry().right() < window.cmdPrint->x());
            window.cmdCancel->click();
        });
    }

    // The What? box shows every kind whole, in the room its frame draws the text in.
    void theKindBoxShowsEveryKindWhole() {
        PrintFixture fixture;
        ScriptedMessages boxes;
        fixture.print(kCabinet, [&](frmPrint& window) {
            QStyleOptionComboBox box;
            // initFrom fills only the generic fields such as font, palette and state. The editable
            // flag, frame and current text are set by hand so that the style computes the same
            // field as the real box.
            box.initFrom(window.cmbType);
            box.editable = window.cmbType->isEditable();
            box.frame = window.cmbType->hasFrame();
            box.currentText = window.cmbType->currentText();
            const int room = window.cmbType->style()
                                 ->subControlRect(QStyle::CC_ComboBox, &box,
                                                  QStyle::SC_ComboBoxEditField, window.cmbType)
                                 .width();
            for (int kind = 0; kind < window.cmbType->count(); ++kind) {
                const QString caption = window.cmbType->itemText(kind);
                QVERIFY2(window.cmbType->fontMetrics().horizontalAdvance(caption) <= room,
                         qPrintable(caption));
            }
            QCOMPARE(window.cmbType->currentText(),
                     QStringLiteral("Hanging Folder Label on Avery 11137"));
            // The label options beside it and the buttons keep clear of it and of each other.
            QVERIFY(window.cmbType->geometry().right() < window.frmLabelOptions->x());
            QVERIFY(window.fraLabels->geometry().right() < window.cmdPrint->x());
            QVERIFY(window.cmdPrint->geometry().right() < window.width());
            window.cmdCancel->click();
        });
    }

    // Captions set smaller in a narrowed window take their designed font again when the window
    // is widened and their controls have their designed room again.
    void widenedWindowShowsTheDesignedCaptions() {
        PrintFixture fixture;
        ScriptedMessages boxes;
        fixture.print(kCabinet, [&](frmPrint& window) {
            const QList<QWidget*> captions{window.optAll, window.optMultipleLabels, window.cmbType};
            QList<int> designedWidths;
            for (const QWidget* caption : captions) {
                QCOMPARE(caption->font().pointSizeF(), 8.0);
                designedWidths.append(caption->width());
            }
            // The window has a fixed size: the test sets it as a smaller screen would.
            const QSize designed = window.size();
            window.setFixedSize(designed.width() / 2, designed.height());
            for (const QWidget* caption : captions)
                QVERIFY2(caption->font().pointSizeF() < 8.0, qPrintable(caption->objectName()));
            window.setFixedSize(designed);
            for (int i = 0; i < captions.size(); ++i) {
                QCOMPARE(captions.at(i)->width(), designedWidths.at(i));
                QVERIFY2(captions.at(i)->font().pointSizeF() == 8.0,
                         qPrintable(captions.at(i)->objectName()));
            }
            window.cmdCancel->click();
        });
    }

    // Closing the window without a run clears no mark: none of them is its own.
    void closingLeavesMarksItDidNotSet() {
        PrintFixture fixture;
        ScriptedMessages boxes;
        fixture.folder.sql(QStringLiteral("UPDATE records SET Record_Marked = 1"));
        fixture.print(kOwner, [&](frmPrint& window) { window.close(); });
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(fixture.marked(), 16);
    }

    // A run marks the entries chosen and prints those alone, not the rows marked beside them;
    // the next run and the closing of the window clear only the marks the runs set. A mark
    // another program set before or during, on a chosen row or elsewhere, stays.
    void aRunMarksAndClearsOnlyTheRowsItMarked() {
        PrintFixture fixture;
        ScriptedMessages boxes;
        const QString marked = QStringLiteral("Record_Marked");
        fixture.folder.sql(QStringLiteral(
            "UPDATE records SET Record_Marked = 1 WHERE Document IN ('Receipt ch351', 'Visa')"));
        fixture.print(kFolder, [&](frmPrint& window) {
            window.optSelection->click();
            clickRow(window, QStringLiteral("Ann|Tax|2006|Bank's|Statement"));
            clickRow(window, QStringLiteral("Ann|Tax|2006|Bank's|Receipt"), true);
            window.cmdPrint->click();
            QVERIFY(window.repWindow);
            QCOMPARE(window.mRecordset->RecordCount(), 2);
            QCOMPARE(
                fixture.folder.rows(marked),
                (QStringList{"Ann/Tax/2006/Bankch39s/Statement",
                             "Ann/Tax/2006/Bankch39s/Receipt ch351", "Ann/Tax/2006/Cards/Visa"}));
            // Another program marks Loose while the window is open. The second run chooses Loose
            // alone and prints one record. It clears Statement's mark, which the first run set,
            // and keeps Receipt's mark even though the first run had chosen that row.
            fixture.folder.sql(
                QStringLiteral("UPDATE records SET Record_Marked = 1 WHERE Document = 'Loose'"));
            clickRow(window, QStringLiteral("Ann|Tax|2006|Bank's|Loose"));
            window.cmdPrint->click();
            QVERIFY(window.repWindow);
            QCOMPARE(window.mRecordset->RecordCount(), 1);
            QCOMPARE(fixture.folder.rows(marked),
                     (QStringList{"Ann/Tax/2006/Bankch39s/Receipt ch351", "Ann/Tax/2006/Cards/Visa",
                                  "Ann/Tax/2006/Bankch39s/Loose"}));
            // The third run chooses Statement again. Then Car and its document are marked from
            // outside. Cancel must clear only Statement's mark from this run.
            clickRow(window, QStringLiteral("Ann|Tax|2006|Bank's|Statement"));
            window.cmdPrint->click();
            fixture.folder.sql(
                QStringLiteral("UPDATE records SET Record_Marked = 1 WHERE File_Folder = 'Car'"));
            window.cmdCancel->click();
        });
        // Each of the three runs raised one box.
        QCOMPARE(boxes.count(), 3);
        QCOMPARE(fixture.folder.rows(marked),
                 (QStringList{"Ann/Tax/2006/Bankch39s/Receipt ch351", "Ann/Tax/2006/Cards/Visa",
                              "Ann/Tax/2007/Car", "Ann/Tax/2007/Car/Insurance",
                              "Ann/Tax/2006/Bankch39s/Loose"}));
    }

    // A run between a Cut and its Paste, and the closing of the window, clear the marks of
    // the run's own rows and no other: the paste goes through, and another program's mark stays.
    void aRunLeavesACutWaitingForItsPaste() {
        PrintFixture fixture;
        ScriptedMessages boxes;
        const QString cards = QStringLiteral("File Folder: Ann|Tax|2006|Cards");
        fixture.click(kFolder);
        QTreeWidget* documents = fixture.window->ListView1;
        for (int i = 0; i < documents->topLevelItemCount(); ++i)
            documents->topLevelItem(i)->setSelected(documents->topLevelItem(i)->text(0) ==
                                                    QLatin1String("Receipt #1"));
        fixture.window->mnuCut->trigger();
        fixture.folder.sql(
            QStringLiteral("UPDATE records SET Record_Marked = 1 WHERE File_Folder = 'Car'"));
        fixture.print(cards, [&](frmPrint& window) {
            window.optSelection->click();
            clickRow(window, QStringLiteral("Ann|Tax|2006|Cards|Visa"));
            window.cmdPrint->click();
            QCOMPARE(window.mRecordset->RecordCount(), 1);
            window.cmdCancel->click();
        });
        QCOMPARE(boxes.count(), 1);
        const QStringList marked{"Ann/Tax/2006/Bankch39s/Receipt ch351", "Ann/Tax/2007/Car",
                                 "Ann/Tax/2007/Car/Insurance"};
        // Visa's run mark is gone. The cut document and the outside marks on Car remain.
        QCOMPARE(fixture.folder.rows(QStringLiteral("Record_Marked")), marked);
        fixture.click(cards);
        // Scripts a Yes for the next box, which the paste raises to confirm a replace.
        boxes.answer(vbYes);
        fixture.window->mnuPaste->trigger();
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(boxes.at(1).title, QStringLiteral("Confirm Replace"));
        // The paste moved the cut document into Cards, and the outside marks on Car still stand.
        QCOMPARE(fixture.folder.rows(QStringLiteral("Document = 'Receipt ch351'")),
                 QStringList{"Ann/Tax/2006/Cards/Receipt ch351"});
        QCOMPARE(fixture.folder.rows(QStringLiteral("Record_Marked AND File_Folder = 'Car'")),
                 (QStringList{"Ann/Tax/2007/Car", "Ann/Tax/2007/Car/Insurance"}));
    }

    // RecordingHelp records each help request. The Help button must make one HELP_CONTEXT call
    // with context 73. The help file loaded from the source tree must hold a topic for 73 with the
    // printing title.
    void helpOpensTopic73() {
        PrintFixture fixture;
        ScriptedMessages boxes;
        RecordingHelp help;
        fixture.print(kOwner, [&](frmPrint& window) {
            window.cmdHelp->click();
            window.cmdCancel->click();
        });
        QCOMPARE(help.calls.size(), 1);
        QCOMPARE(help.calls.at(0).command, HELP_CONTEXT);
        QCOMPARE(help.calls.at(0).data.toInt(), 73);
        const HelpFile shipped =
            HelpFile::load(QStringLiteral(TESSALEAF_HELP_SOURCE "/quirewell.hlp"));
        QVERIFY(shipped.topicForContext(73));
        QCOMPARE(shipped.topicForContext(73)->title,
                 QStringLiteral("Printing labels and index reports"));
    }

    // The main window's refusals: a tree of the root alone, and the root selected.
    void previewRefusals() {
        PrintFixture fixture;
        ScriptedMessages boxes;
        fixture.click(QStringLiteral("db"));
        fixture.window->Toolbar1_ButtonClick(13);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt,
                 QStringLiteral("You must select an item, other then Database to print."));
        QCOMPARE(boxes.at(0).title, QStringLiteral("Printing..."));
        QCOMPARE(boxes.at(0).icon(), int(vbInformation));
        QVERIFY(fixture.modal.shown.isEmpty());

        // Toolbar button 13 and the popup item open the window for a selected entry.
        fixture.click(kHanging);
        // Both the toolbar button and the popup menu item open frmPrint, once each. Opening the
        // window stores the selected entry's hanging folder and level in gCurrentNode.
        fixture.window->toolbarButton(13)->trigger();
        fixture.window->mnuPopupPrintPreview->trigger();
        QCOMPARE(fixture.modal.shown, QStringList(2, QStringLiteral("frmPrint")));
        QCOMPARE(gCurrentNode.Hanging_Folder, QStringLiteral("2006"));
        QCOMPARE(gCurrentNode.NodeLevel, QStringLiteral("Hanging_Folder"));
        fixture.modal.shown.clear();

        // The test empties the table and rebuilds the tree, so the popup item refuses with "No
        // records to print." and no window opens.
        fixture.folder.sql(QStringLiteral("DELETE FROM records"));
        fixture.window->PopulateTree();
        fixture.window->mnuPopupPrintPreview->trigger();
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(boxes.at(1).prompt, QStringLiteral("No records to print."));
        QCOMPARE(boxes.at(1).title, QStringLiteral("Printing..."));
        QVERIFY(fixture.modal.shown.isEmpty());
        // The refusal leaves the arrow cursor in place afterwards.
        QCOMPARE(fixture.window->cursor().shape(), Qt::ArrowCursor);
    }
};

// QTEST_MAIN creates the application and runs every test slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestPrintWindow)
#include "tst_print_window.moc"
