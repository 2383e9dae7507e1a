/*
 * Checks each entry dialog's fixed frame and how it behaves on opening and closing. frame and
 * documentControls compare object names, captions, help context numbers, menu items and positions
 * given in twips, converted to pixels with Twips. The layout tests check that labels fit and that
 * long names show from their start, and the focus tests walk the dialog with Tab from where it
 * opens. The help test reads the calls gathered by RecordingHelp. The closing tests look at what
 * was saved through ProgramFolder and TemporaryRegistry, along with the globals gNewNodeKey and
 * gModifyMode, which these tests set.
 */
#include "entry_dialog_testing.h"
#include "platform/help/help.h"
#include "platform/ui/twips.h"
#include "shell/settings.h"
#include "support/program_folder.h"
#include "support/recording_help.h"
#include "support/scripted_messages.h"
#include "support/temporary_registry.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>

namespace {

// The document level has its own dialog class; every other level goes to folderDialog.
std::unique_ptr<EntryDialog> dialogOf(const QString& level) {
    if (level == NodeLevels::Document)
        return std::make_unique<frmAddDocument>();
    return folderDialog(level);
}

QStringList objectNames(const QList<QAction*>& items) {
    // Joins each item's object name, text and shortcut with '=', e.g. 'mnuCut=Cu&t=Ctrl+X', so one
    // list comparison checks the order and all three parts. QKeySequence::toString gives the
    // portable form, so the expected shortcuts read the same on every platform.
    QStringList names;
    for (const QAction* item : items)
        names.append(item->objectName() + QLatin1Char('=') + item->text() + QLatin1Char('=') +
                     item->shortcut().toString());
    return names;
}

// The position of the first character that a box shows at its left edge: 0 when a text is in
// sight from its start.
int firstCharacterShown(QLineEdit* box) {
    // The box works out how far its text is scrolled when it paints itself.
    box->repaint();
    // Asks which cursor position lies at the left edge of the text area, halfway down. A box
    // scrolled towards its end answers with a later position.
    const QRect area = box->contentsRect();
    return box->cursorPositionAt(QPoint(area.left(), area.center().y()));
}

// Left and width use the horizontal conversion and top and height the vertical one, since the two
// may differ.
QRect twipsRect(int left, int top, int width, int height) {
    return QRect(Twips::toPixelsX(left), Twips::toPixelsY(top), Twips::toPixelsX(width),
                 Twips::toPixelsY(height));
}

} // namespace

class TestEntryFrame : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the client size and the own box's and Save button's positions in twips. The
    // same help context numbers are checked again by helpOpensTheDialogsTopic.
    void frame_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("helpContext");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QPoint>("ownBox");
        QTest::addColumn<QPoint>("save");
        QTest::newRow("folder owner") << NodeLevels::FolderOwner << "frmAddFolderOwner"
                                      << "Tessaleaf 3 - QZ- Folder Owner Data Entry" << 37
                                      << QSize(7605, 1575) << QPoint(2400, 240) << QPoint(480, 960);
        QTest::newRow("file cabinet")
            << NodeLevels::FileCabinet << "frmAddFileCabinet"
            << "Tessaleaf 3 - QZ- File Cabinet Data Entry" << 38 << QSize(7605, 2325)
            << QPoint(2400, 960) << QPoint(480, 1680);
        QTest::newRow("hanging folder")
            << NodeLevels::HangingFolder << "frmAddHangingFolder"
            << "Tessaleaf 3 - QZ- Hanging Folder Data Entry" << 39 << QSize(8235, 2655)
            << QPoint(2850, 1440) << QPoint(810, 2040);
        QTest::newRow("file folder")
            << NodeLevels::FileFolder << "frmAddFileFolder"
            << "Tessaleaf 3 - QZ- File Folder Data Entry" << 40 << QSize(8235, 3435)
            << QPoint(2880, 2040) << QPoint(840, 2880);
        QTest::newRow("document") << NodeLevels::Document << "frmAddDocument"
                                  << "Tessaleaf 3 - QZ- Document Data Entry" << 41
                                  << QSize(8235, 6345) << QPoint(2640, 2520) << QPoint(600, 5640);
    }

    void frame() {
        QFETCH(QString, level);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(int, helpContext);
        QFETCH(QSize, client);
        QFETCH(QPoint, ownBox);
        QFETCH(QPoint, save);
        const std::unique_ptr<EntryDialog> dialog = dialogOf(level);
        QCOMPARE(dialog->objectName(), name);
        QCOMPARE(dialog->windowTitle(), caption);
        QCOMPARE(dialog->property("HelpContextID").toInt(), helpContext);
        const QList<QLineEdit*> boxes = nameBoxesOf(*dialog);
        // The own box is the last of the name boxes and is named 'm' followed by the level, so the
        // level strings also serve as box names.
        QCOMPARE(boxes.last()->objectName(), QLatin1Char('m') + level);
        for (const QLineEdit* box : boxes)
            QCOMPARE(box->maxLength(), 40);
        // Every own box is 3735 by 375 twips and every Save button 1215 by 375; only their
        // positions vary by row.
        QCOMPARE(boxes.last()->geometry(), twipsRect(ownBox.x(), ownBox.y(), 3735, 375));
        // The client size is checked on the name boxes' parent widget, the area the controls sit
        // in, not on the framed window.
        QCOMPARE(boxes.last()->parentWidget()->size(),
                 QSize(Twips::toPixelsX(client.width()), Twips::toPixelsY(client.height())));
        QCOMPARE(dialog->cmdSave->geometry(), twipsRect(save.x(), save.y(), 1215, 375));
        QCOMPARE(dialog->cmdSave->text(), QStringLiteral("Sa&ve"));
        QVERIFY(dialog->cmdSave->isDefault());
        QCOMPARE(dialog->cmdCancel->text(), QStringLiteral("Can&cel"));
        QCOMPARE(dialog->cmdHelp->text(), QStringLiteral("&Help"));
        QCOMPARE(dialog->mnuEdit->title(), QStringLiteral("&Edit"));
        QCOMPARE(objectNames(dialog->mnuEdit->actions()),
                 (QStringList{QStringLiteral("mnuCut=Cu&t=Ctrl+X"),
                              QStringLiteral("mnuCopy=&Copy=Ctrl+C"),
                              QStringLiteral("mnuPaste=&Paste=Ctrl+V")}));
        // The dialog carries a fixed-size hint and has no maximize or minimize button.
        QVERIFY(dialog->windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
        QVERIFY(!(dialog->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(dialog->windowFlags() & Qt::WindowMinimizeButtonHint));
    }

    void documentControls() {
        frmAddDocument dialog;
        QCOMPARE(dialog.mDocumentDate->geometry(), twipsRect(2640, 3120, 1455, 375));
        // The date box opens empty, showing only its mask.
        QCOMPARE(dialog.mDocumentDate->displayText(), QStringLiteral("__/__/____"));
        QCOMPARE(dialog.mChkActive->text(), QStringLiteral("Yes"));
        QCOMPARE(dialog.mChkActive->geometry(), twipsRect(2640, 3720, 2415, 495));
        QCOMPARE(dialog.mComments->geometry(), twipsRect(2640, 4440, 5295, 975));
        const auto* first = dialog.findChild<QLabel*>(QStringLiteral("LblFolder_Owner"));
        QVERIFY(first);
        QCOMPARE(first->text(), QStringLiteral("Folder Owner"));
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("Label8"))->text(),
                 QStringLiteral("MM/DD/YYYY"));
        // Label1 keeps its designed place and height but may be wider than designed.
        const QRect designed = twipsRect(600, 1320, 1815, 375);
        const QRect hanging = dialog.findChild<QLabel*>(QStringLiteral("Label1"))->geometry();
        QCOMPARE(hanging.topLeft(), designed.topLeft());
        QCOMPARE(hanging.height(), designed.height());
        QVERIFY(hanging.width() >= designed.width());
    }

    void labelsShowTheirWholeText_data() {
        QTest::addColumn<QString>("level");
        for (const QString& level :
             {NodeLevels::FolderOwner, NodeLevels::FileCabinet, NodeLevels::HangingFolder,
              NodeLevels::FileFolder, NodeLevels::Document})
            QTest::newRow(qPrintable(level)) << level;
    }

    // Each label must be single-line, its text must fit its contents width, and it must not
    // overlap any other direct child of its parent. A failure reports the label's text and the
    // other widget's name.
    void labelsShowTheirWholeText() {
        QFETCH(QString, level);
        const std::unique_ptr<EntryDialog> dialog = dialogOf(level);
        const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
        QVERIFY(!labels.isEmpty());
        for (const QLabel* label : labels) {
            QVERIFY(!label->wordWrap());
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <=
                         label->contentsRect().width(),
                     qPrintable(label->text()));
            const QList<QWidget*> neighbours =
                label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            for (const QWidget* other : neighbours)
                QVERIFY2(other == label || !label->geometry().intersects(other->geometry()),
                         qPrintable(label->text() + QLatin1Char('/') + other->objectName()));
        }
    }

    void focusOrder_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("folder owner")
            << NodeLevels::FolderOwner
            << QStringList{"mFolder_Owner", "cmdSave", "cmdCancel", "cmdHelp", "mFolder_Owner"};
        QTest::newRow("file cabinet")
            << NodeLevels::FileCabinet
            << QStringList{"mFile_Cabinet", "cmdSave", "cmdCancel", "cmdHelp", "mFile_Cabinet"};
        QTest::newRow("hanging folder")
            << NodeLevels::HangingFolder
            << QStringList{"mHanging_Folder", "cmdSave", "cmdCancel", "cmdHelp", "mHanging_Folder"};
        QTest::newRow("file folder")
            << NodeLevels::FileFolder
            << QStringList{"mFile_Folder", "cmdSave", "cmdCancel", "cmdHelp", "mFile_Folder"};
        QTest::newRow("document") << NodeLevels::Document
                                  << QStringList{"mDocument", "mDocumentDate", "mChkActive",
                                                 "mComments", "cmdSave",       "cmdHelp",
                                                 "cmdCancel", "mDocument"};
    }

    // The locked parent boxes are skipped; every opening starts in the own box.
    void focusOrder() {
        QFETCH(QString, level);
        QFETCH(QStringList, order);
        const std::unique_ptr<EntryDialog> dialog = dialogOf(level);
        writeNames(*dialog, {"Ann", "Desk", "Bills", "Water", "Jan"});
        showActive(*dialog);
        // Records the focused widget's name after opening and after each Tab, until there are as
        // many names as the row expects. Each row ends with its first box again, so the test also
        // checks that the order wraps round; the document row reaches Help before Cancel.
        QStringList visited{QApplication::focusWidget()->objectName()};
        while (visited.size() < order.size()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(visited, order);
    }

    void openingSelectsTheOwnName_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("selected");
        QTest::newRow("folder owner") << NodeLevels::FolderOwner << true;
        QTest::newRow("file cabinet") << NodeLevels::FileCabinet << true;
        QTest::newRow("hanging folder") << NodeLevels::HangingFolder << true;
        QTest::newRow("file folder") << NodeLevels::FileFolder << false;
        QTest::newRow("document") << NodeLevels::Document << true;
    }

    // In modify mode the own box opens with its name selected, except in the file-folder dialog.
    void openingSelectsTheOwnName() {
        QFETCH(QString, level);
        QFETCH(bool, selected);
        const std::unique_ptr<EntryDialog> dialog = dialogOf(level);
        writeNames(*dialog, {"Ann", "Desk", "Bills", "Water", "Jan"});
        showActive(*dialog);
        QLineEdit* own = nameBoxesOf(*dialog).last();
        QCOMPARE(QApplication::focusWidget(), own);
        // Compares against the whole text or against nothing, so a partial selection fails either
        // way.
        QCOMPARE(own->selectedText(), selected ? own->text() : QString());
        // Tabbing round to the box again behaves the same.
        own->setCursorPosition(1);
        // Runs at least once, since the focus starts in the own box, and stops when Tab brings it
        // back there.
        do
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        while (QApplication::focusWidget() != own);
        QCOMPARE(own->selectedText(), selected ? own->text() : QString());
    }

    void namesShowFromTheirStart_data() {
        QTest::addColumn<QString>("level");
        QTest::newRow("folder owner") << NodeLevels::FolderOwner;
        QTest::newRow("file cabinet") << NodeLevels::FileCabinet;
        QTest::newRow("hanging folder") << NodeLevels::HangingFolder;
        QTest::newRow("file folder") << NodeLevels::FileFolder;
        QTest::newRow("document") << NodeLevels::Document;
    }

    // Names of the full 40 characters, wider than their boxes, are in sight from their first
    // character: in the locked parent boxes and in the own box, selected or not.
    void namesShowFromTheirStart() {
        QFETCH(QString, level);
        // Each name is exactly 40 characters, the boxes' limit. The loop also checks that each one
        // is wider than its box, so scrolling could hide its start.
        const QStringList names{QStringLiteral("MORTGAGE DOCUMENTS WOODWARD AVENUE HOMES"),
                                QStringLiteral("WALNUT CABINET IN THE UPSTAIRS OFFICE 02"),
                                QStringLiteral("HANGING FOLDER OF HOME INSURANCE MATTERS"),
                                QStringLiteral("WARRANTIES AND MANUALS OF THE WORKSHOP 4"),
                                QStringLiteral("DOCUMENT OF THE MOWER WARRANTY OF MAY 05")};
        const std::unique_ptr<EntryDialog> dialog = dialogOf(level);
        writeNames(*dialog, names);
        showActive(*dialog);
        for (QLineEdit* box : nameBoxesOf(*dialog)) {
            QCOMPARE(box->text().size(), 40);
            QVERIFY(box->fontMetrics().horizontalAdvance(box->text()) > box->width());
            QVERIFY2(firstCharacterShown(box) == 0, qPrintable(box->objectName()));
        }
    }

    void tabbingIntoCommentsSelectsThem() {
        frmAddDocument dialog;
        writeNames(dialog, {"Ann", "Desk", "Bills", "Water", "Jan"});
        writeDocumentBoxes(dialog, "01/02/2003", true, "first line\r\nsecond");
        showActive(dialog);
        dialog.mChkActive->setFocus(Qt::TabFocusReason);
        // Entering the comments by Tab from the check box selects their whole text, line break
        // included.
        QTest::keyClick(dialog.mChkActive, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog.mComments);
        QCOMPARE(dialog.mComments->selectedText(), QStringLiteral("first line\r\nsecond"));
    }

    void opensCentredOnTheScreen() {
        frmAddFileCabinet dialog;
        writeNames(dialog, {"Ann", ""});
        showActive(dialog);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QRect frame = dialog.frameGeometry();
        // Allows one pixel either way, because halving an odd leftover width or height rounds
        // down. For example, 1920 less 501 halves to 709, and a frame at 710 also passes.
        QVERIFY(qAbs(frame.left() - (screen.width() - frame.width()) / 2) <= 1);
        QVERIFY(qAbs(frame.top() - (screen.height() - frame.height()) / 2) <= 1);
    }

    void helpOpensTheDialogsTopic_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<int>("context");
        QTest::newRow("folder owner") << NodeLevels::FolderOwner << 37;
        QTest::newRow("file cabinet") << NodeLevels::FileCabinet << 38;
        QTest::newRow("hanging folder") << NodeLevels::HangingFolder << 39;
        QTest::newRow("file folder") << NodeLevels::FileFolder << 40;
        QTest::newRow("document") << NodeLevels::Document << 41;
    }

    // F1 anywhere in the dialog and the Help button open the same topic.
    void helpOpensTheDialogsTopic() {
        QFETCH(QString, level);
        QFETCH(int, context);
        // The calls made while the dialog is open are read back from help.calls below.
        RecordingHelp help;
        setApplicationHelpFile(QStringLiteral("/opt/tessaleaf/quirewell.hlp"));
        const std::unique_ptr<EntryDialog> dialog = dialogOf(level);
        writeNames(*dialog, {"Ann", "Desk", "Bills", "Water", "Jan"});
        showActive(*dialog);
        int presses = 0;
        // Presses F1 in each control that Tab reaches, starting in the own box where the dialog
        // opens, and stops when Tab comes back to it. The Help button then adds one more call,
        // hence presses + 1.
        do {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
            ++presses;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        } while (QApplication::focusWidget() != nameBoxesOf(*dialog).last());
        QTest::mouseClick(dialog->cmdHelp, Qt::LeftButton);
        QCOMPARE(help.calls.size(), presses + 1);
        for (const RecordingHelp::Call& call : help.calls) {
            QCOMPARE(call.file, QStringLiteral("/opt/tessaleaf/quirewell.hlp"));
            QCOMPARE(call.command, HELP_CONTEXT);
            QCOMPARE(call.data.toInt(), context);
            // Every call, from F1 or from the button, names the dialog as its owner, uses the same
            // help file and command, and carries the row's context number.
            QCOMPARE(call.ownerAddress, dialog.get());
        }
        // Clears the help file again so later tests don't inherit it.
        setApplicationHelpFile(QString());
    }

    void escapeDoesNothing() {
        frmAddFileCabinet dialog;
        writeNames(dialog, {"Ann", "Desk"});
        showActive(dialog);
        QSignalSpy finished(&dialog, &QDialog::finished);
        // Escape in the own box neither hides the dialog nor finishes it.
        QTest::keyClick(dialog.mFile_Cabinet, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        QCOMPARE(finished.count(), 0);
    }

    void cancelAndTheCloseBoxSaveNothing_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Cancel") << false;
        QTest::newRow("close box") << true;
    }

    void cancelAndTheCloseBoxSaveNothing() {
        QFETCH(bool, closeBox);
        ProgramFolder folder;
        TemporaryRegistry registry;
        folder.addTree({QStringLiteral("Ann")});
        // Set beforehand so the test can see that closing without saving doesn't overwrite it. It
        // is cleared at the end for later tests.
        gNewNodeKey = QStringLiteral("File Cabinet: Ann|Old");
        frmAddFileCabinet dialog;
        writeNames(dialog, {"Ann", "Desk"});
        showActive(dialog);
        QSignalSpy finished(&dialog, &QDialog::finished);
        if (closeBox)
            dialog.close();
        else
            QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
        // Both ways finish the dialog once and hide it, while the folder rows and gNewNodeKey stay
        // as they were.
        QCOMPARE(finished.count(), 1);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(folder.rows(), QStringList{QStringLiteral("Ann")});
        QCOMPARE(gNewNodeKey, QStringLiteral("File Cabinet: Ann|Old"));
        gNewNodeKey.clear();
    }

    void enterSavesFromANameBox() {
        ProgramFolder folder;
        TemporaryRegistry registry;
        SetRegString(ProgramKey(), QStringLiteral("AddMoreData"), QStringLiteral("False"));
        folder.addTree({QStringLiteral("Ann")});
        // Add mode, so the typed name becomes a new row under Ann rather than a change to an
        // existing one.
        gModifyMode = false;
        frmAddFileCabinet dialog;
        writeNames(dialog, {"Ann", ""});
        showActive(dialog);
        QTest::keyClicks(dialog.mFile_Cabinet, QStringLiteral("Desk"));
        // Return in a name box saves: the dialog closes and 'Ann/Desk' is added beside 'Ann'.
        QTest::keyClick(dialog.mFile_Cabinet, Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(folder.rows(), (QStringList{"Ann", "Ann/Desk"}));
    }

    // Enter in the comments box breaks the line and saves nothing; Ctrl+Enter presses Save.
    void enterInTheCommentsBreaksTheLine() {
        ProgramFolder folder;
        TemporaryRegistry registry;
        folder.addTree({QStringLiteral("Ann/Desk/Bills/Water")});
        const QStringList before = folder.rows();
        gModifyMode = false;
        frmAddDocument dialog;
        writeNames(dialog, {"Ann", "Desk", "Bills", "Water", "Jan"});
        writeDocumentBoxes(dialog, "01/31/2004", true, QString());
        showActive(dialog);
        dialog.mComments->setFocus(Qt::MouseFocusReason);
        // Made before typing, so any message box that Return or Enter might open is counted.
        ScriptedMessages boxes;
        QTest::keyClicks(dialog.mComments, QStringLiteral("First line"));
        QTest::keyClick(dialog.mComments, Qt::Key_Return);
        QTest::keyClicks(dialog.mComments, QStringLiteral("second"));
        // Keypad Enter breaks the line just as Return does, and each break is stored as \r\n.
        QTest::keyClick(dialog.mComments, Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClicks(dialog.mComments, QStringLiteral("third"));
        QCOMPARE(boxes.count(), 0);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.mComments->text(), QStringLiteral("First line\r\nsecond\r\nthird"));
        QCOMPARE(folder.rows(), before);

        // The answer is set before Ctrl+Return because the More Data? box opens while that key is
        // being handled. The answer No lets the dialog close.
        boxes.answer(vbNo);
        QTest::keyClick(dialog.mComments, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).title, QStringLiteral("More Data?"));
        QVERIFY(!dialog.isVisible());
        // Reads the saved comments back from the records table, with their line breaks.
        QCOMPARE(folder.value(QStringLiteral("SELECT Comments FROM records WHERE Document = ?"),
                              {QStringLiteral("Jan")}),
                 QVariant(QStringLiteral("First line\r\nsecond\r\nthird")));
    }
};

QTEST_MAIN(TestEntryFrame)
#include "tst_entry_frame.moc"
