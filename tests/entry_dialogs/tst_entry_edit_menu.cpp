/*
 * Drives the entry dialogs' Edit menu and the keys and mouse buttons that reach it, and checks
 * what Cut, Copy and Paste do to the focused box and to the clipboard. Each test fills a dialog
 * through the shared helpers and puts the focus and a selection in a box. It then triggers a menu
 * item, presses a shortcut or clicks, and compares the box's text and the clipboard's text
 * afterwards. rightClick, choose and pasteItemOf work as a chain: rightClick opens a popup, choose
 * clicks an item of whichever popup is active, and pasteItemOf finds that item in the standard
 * context menu. Every test shares the one clipboard, so each test sets it before it reads it.
 */
#include "entry_dialog_testing.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPushButton>

namespace {

QClipboard* clipboard() {
    return QGuiApplication::clipboard();
}

// Reads the text of either kind of box the tests use. A CommentsBox is tried first, and anything
// else is taken as a QLineEdit, so callers pass only one of the two.
QString textOf(QWidget* box) {
    if (auto* comments = qobject_cast<CommentsBox*>(box))
        return comments->text();
    return qobject_cast<QLineEdit*>(box)->text();
}

// Counts the popups that open while it lives.
class PopupCounter : public QObject {
public:
    // Installed on the application object, so it sees the Show event of every widget. That
    // includes popups, which are top-level windows outside the box's own tree.
    PopupCounter() { qApp->installEventFilter(this); }
    int count() const { return mCount; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only widgets whose window type is Popup are counted, so other windows shown meanwhile
        // don't add to the count.
        if (event->type() == QEvent::Show && widget && widget->windowType() == Qt::Popup)
            ++mCount;
        // Returns false so every event still goes on to its receiver; the counter only watches.
        return false;
    }

private:
    int mCount = 0;
};

// The right button goes down and up at a point of the box as the window system sends it, to the
// window under the pointer; returns the popups it opened.
int rightClick(QWidget* box, const QPoint& at) {
    // The point is mapped into the window and both events go to the window's QWindow rather than
    // to the box, so Qt finds the widget under the pointer itself, as with a real click.
    QWidget* window = box->window();
    const QPoint inWindow = box->mapTo(window, at);
    // Made before the press, so a popup opened on the press or on the release is counted. It stops
    // counting when it goes out of scope on return.
    const PopupCounter popups;
    QTest::mousePress(window->windowHandle(), Qt::RightButton, {}, inWindow);
    QTest::mouseRelease(window->windowHandle(), Qt::RightButton, {}, inWindow);
    return popups.count();
}

// Clicks a popup's item.
void choose(QAction* item) {
    // Takes the topmost open popup. A failed QVERIFY marks the test failed and returns from this
    // helper only.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QVERIFY(menu->actions().contains(item));
    // Clicks the centre of the item's rectangle, so the item runs its handler from a click, as it
    // would for the user.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

// The Paste item of a box's own context menu, by its text.
QAction* pasteItemOf(QMenu* menu) {
    // Matched by prefix, so text after the label, such as a shortcut, doesn't stop the match. A
    // menu with no such item gives nullptr, which choose then rejects because the menu doesn't
    // contain it.
    for (QAction* action : menu->actions()) {
        if (action->text().startsWith(QLatin1String("&Paste")))
            return action;
    }
    return nullptr;
}

} // namespace

class TestEntryEditMenu : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test row. The loop repeats because closing one popup can leave another below
    // it active.
    void cleanup() {
        // A row that fails with a popup open would leave it to take the next row's keys.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    void copyWithAnEmptySelectionEmptiesTheClipboard_data() {
        QTest::addColumn<QString>("box");
        QTest::newRow("name box") << "mDocument";
        QTest::newRow("comments") << "mComments";
    }

    // With no selection in the focused box, Copy still replaces the clipboard's earlier text with
    // an empty one. The row names the focused box by its object name.
    void copyWithAnEmptySelectionEmptiesTheClipboard() {
        QFETCH(QString, box);
        frmAddDocument dialog;
        writeNames(dialog, {"Ann", "Desk", "Bills", "Water", "Jan"});
        writeDocumentBoxes(dialog, "01/31/2004", true, "paid");
        dialog.findChild<QWidget*>(box)->setFocus();
        clipboard()->setText(QStringLiteral("earlier"));
        dialog.mnuCopy->trigger();
        QCOMPARE(clipboard()->text(), QString());
    }

    void copyPutsTheSelectedText() {
        frmAddFileCabinet dialog;
        writeNames(dialog, {"Ann", "Desk drawer"});
        dialog.mFile_Cabinet->setFocus();
        // Six characters from position 5 of 'Desk drawer' are 'drawer'; copying leaves the box
        // unchanged.
        dialog.mFile_Cabinet->setSelection(5, 6);
        dialog.mnuCopy->trigger();
        QCOMPARE(clipboard()->text(), QStringLiteral("drawer"));
        QCOMPARE(dialog.mFile_Cabinet->text(), QStringLiteral("Desk drawer"));
    }

    // Cut in one box and Paste in another moves the text; it stays for further pastes.
    void cutAndPasteMoveTheSelection() {
        frmAddDocument dialog;
        writeNames(dialog, {"Ann", "Desk", "Bills", "Water", "Jan notes"});
        writeDocumentBoxes(dialog, "01/31/2004", true, "Paid early.");
        dialog.mDocument->setFocus();
        // Six characters from position 3 of 'Jan notes' are ' notes', including its leading space,
        // so the cut leaves 'Jan'.
        dialog.mDocument->setSelection(3, 6);
        dialog.mnuCut->trigger();
        QCOMPARE(dialog.mDocument->text(), QStringLiteral("Jan"));
        QCOMPARE(clipboard()->text(), QStringLiteral(" notes"));
        dialog.mComments->setFocus();
        QTextCursor cursor = dialog.mComments->textCursor();
        // Anchors at 5 and moves to 10 in 'Paid early.', selecting 'early'. The paste then gives
        // 'Paid ' + ' notes' + '.', with two spaces.
        cursor.setPosition(5);
        cursor.setPosition(10, QTextCursor::KeepAnchor);
        dialog.mComments->setTextCursor(cursor);
        dialog.mnuPaste->trigger();
        QCOMPARE(dialog.mComments->text(), QStringLiteral("Paid  notes."));
        // The second paste goes in at the cursor left after the first one, and the clipboard still
        // holds ' notes' afterwards.
        dialog.mnuPaste->trigger();
        QCOMPARE(dialog.mComments->text(), QStringLiteral("Paid  notes notes."));
        QCOMPARE(clipboard()->text(), QStringLiteral(" notes"));
    }

    void pasteWithoutTextDeletesTheSelection() {
        frmAddFileCabinet dialog;
        writeNames(dialog, {"Ann", "Desk drawer"});
        dialog.mFile_Cabinet->setFocus();
        // With the clipboard empty, a paste at a bare cursor changes nothing, while a paste over a
        // selection still deletes it.
        clipboard()->clear();
        dialog.mFile_Cabinet->setCursorPosition(2);
        dialog.mnuPaste->trigger();
        QCOMPARE(dialog.mFile_Cabinet->text(), QStringLiteral("Desk drawer"));
        // Seven characters from position 4 are ' drawer', so the empty paste leaves 'Desk'.
        dialog.mFile_Cabinet->setSelection(4, 7);
        dialog.mnuPaste->trigger();
        QCOMPARE(dialog.mFile_Cabinet->text(), QStringLiteral("Desk"));
    }

    // A name box holds one line of at most 40 characters.
    void pasteIntoANameBoxKeepsOneLineThatFits() {
        frmAddFileCabinet dialog;
        writeNames(dialog, {"Ann", ""});
        dialog.mFile_Cabinet->setFocus();
        // Each line break, whether \r\n or a lone \n, becomes one space, giving 'Top drawer left'.
        clipboard()->setText(QStringLiteral("Top\r\ndrawer\nleft"));
        dialog.mnuPaste->trigger();
        QCOMPARE(dialog.mFile_Cabinet->text(), QStringLiteral("Top drawer left"));
        dialog.mFile_Cabinet->clear();
        // Forty-five characters are cut to the box's limit of 40.
        clipboard()->setText(QString(45, QLatin1Char('x')));
        dialog.mnuPaste->trigger();
        QCOMPARE(dialog.mFile_Cabinet->text(), QString(40, QLatin1Char('x')));
    }

    void pastedLineBreaksStayInTheComments() {
        frmAddDocument dialog;
        writeNames(dialog, {"Ann", "Desk", "Bills", "Water", "Jan"});
        dialog.mComments->setFocus();
        clipboard()->setText(QStringLiteral("one\r\ntwo"));
        dialog.mnuPaste->trigger();
        // The comments box keeps the \r\n exactly as pasted.
        QCOMPARE(dialog.mComments->text(), QStringLiteral("one\r\ntwo"));
    }

    void otherControlsOnlyEmptyTheClipboard_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("date box") << "mDocumentDate";
        QTest::newRow("check box") << "mChkActive";
        QTest::newRow("button") << "cmdSave";
    }

    // The row's control takes the focus while the date box keeps a whole selection, so Copy and
    // Cut are shown not to act on the date's text. Each item starts from a non-empty clipboard and
    // must leave it empty.
    void otherControlsOnlyEmptyTheClipboard() {
        QFETCH(QString, control);
        frmAddDocument dialog;
        writeNames(dialog, {"Ann", "Desk", "Bills", "Water", "Jan"});
        writeDocumentBoxes(dialog, "01/31/2004", true, "paid");
        dialog.mDocumentDate->selectAll();
        dialog.findChild<QWidget*>(control)->setFocus();
        for (QAction* item : {dialog.mnuCopy, dialog.mnuCut}) {
            clipboard()->setText(QStringLiteral("12/25/2005"));
            item->trigger();
            QCOMPARE(clipboard()->text(), QString());
        }
        // Paste keeps the clipboard's text and doesn't reach the date box, the check box or the
        // comments.
        clipboard()->setText(QStringLiteral("12/25/2005"));
        dialog.mnuPaste->trigger();
        QCOMPARE(clipboard()->text(), QStringLiteral("12/25/2005"));
        QCOMPARE(dialog.mDocumentDate->displayText(), QStringLiteral("01/31/2004"));
        QVERIFY(dialog.mChkActive->isChecked());
        QCOMPARE(dialog.mComments->text(), QStringLiteral("paid"));
    }

    // The keys of a text box reach the menu's handlers, so Ctrl+C with nothing selected
    // empties the clipboard and Ctrl+V leaves the date box as it is.
    void shortcutKeysReachTheMenu() {
        frmAddDocument dialog;
        writeNames(dialog, {"Ann", "Desk", "Bills", "Water", "Jan"});
        writeDocumentBoxes(dialog, "01/31/2004", true, "paid");
        showActive(dialog);
        dialog.mDocument->setFocus();
        // Deselects so that the Ctrl+C below copies an empty selection.
        dialog.mDocument->deselect();
        clipboard()->setText(QStringLiteral("earlier"));
        QTest::keyClick(dialog.mDocument, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard()->text(), QString());

        dialog.mComments->setFocus();
        dialog.mComments->selectAll();
        // Ctrl+X with all of 'paid' selected moves it to the clipboard and empties the box.
        QTest::keyClick(dialog.mComments, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(clipboard()->text(), QStringLiteral("paid"));
        QCOMPARE(dialog.mComments->text(), QString());

        dialog.mDocumentDate->setFocus();
        dialog.mDocumentDate->selectAll();
        // Digits are pasted over the date box's full selection, and the box still shows its old
        // date.
        clipboard()->setText(QStringLiteral("12252005"));
        QTest::keyClick(dialog.mDocumentDate, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(dialog.mDocumentDate->displayText(), QStringLiteral("01/31/2004"));
    }

    // A pasted text comes into the box without the zero characters some programs leave in what
    // they copy, as one step of its own that Ctrl+Z undoes, whichever way it is pasted: a right
    // click in a folder-level dialog's own box opens the dialog's Edit popup and nothing else.
    void aPasteDropsZerosAsAStepOfItsOwn_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("way");
        QTest::newRow("folder owner, the Edit popup") << NodeLevels::FolderOwner << "mFolder_Owner"
                                                      << "popup";
        QTest::newRow("file cabinet, the Edit popup") << NodeLevels::FileCabinet << "mFile_Cabinet"
                                                      << "popup";
        QTest::newRow("hanging folder, the Edit popup")
            << NodeLevels::HangingFolder << "mHanging_Folder"
            << "popup";
        QTest::newRow("file folder, the Edit popup") << NodeLevels::FileFolder << "mFile_Folder"
                                                     << "popup";
        QTest::newRow("comments, Ctrl+V") << NodeLevels::Document << "mComments"
                                          << "Ctrl+V";
        QTest::newRow("comments, the context menu") << NodeLevels::Document << "mComments"
                                                    << "context menu";
        QTest::newRow("comments, the middle button") << NodeLevels::Document << "mComments"
                                                     << "middle button";
    }

    void aPasteDropsZerosAsAStepOfItsOwn() {
        QFETCH(QString, level);
        QFETCH(QString, box);
        QFETCH(QString, way);
        // Only the middle-button row pastes from the selection clipboard, so it is skipped where
        // the platform has none.
        const bool selection = way == QLatin1String("middle button");
        if (selection && !clipboard()->supportsSelection())
            QSKIP("The platform has no selection for the middle button to paste.");
        std::unique_ptr<EntryDialog> dialog;
        if (level == NodeLevels::Document)
            dialog = std::make_unique<frmAddDocument>();
        else
            dialog = folderDialog(level);
        // The parents' names, and an empty own box.
        QStringList names{"Ann", "Desk", "Bills", "Water"};
        // Keeps one parent name for each parent box and adds an empty string for the own box. For
        // example, a dialog with two name boxes gets {"Ann", ""}.
        names = names.first(nameBoxesOf(*dialog).size() - 1) << QString();
        writeNames(*dialog, names);
        showActive(*dialog);
        auto* target = dialog->findChild<QWidget*>(box);
        target->setFocus(Qt::MouseFocusReason);
        // 'abc ' is typed first so that the paste below follows typing and its undo step can be
        // told apart.
        QTest::keyClicks(target, QStringLiteral("abc "));
        // The pasted text holds a zero character between 'due' and ' in May'. The middle-button
        // row puts it in the selection rather than the clipboard.
        clipboard()->setText(QStringLiteral("due%1 in May").arg(QChar(0)),
                             selection ? QClipboard::Selection : QClipboard::Clipboard);
        auto* comments = qobject_cast<CommentsBox*>(target);
        if (way == QLatin1String("popup")) {
            // Exactly one popup opens and it is the dialog's Edit menu, so the box's own context
            // menu doesn't open as well.
            QCOMPARE(rightClick(target, QPoint(5, 5)), 1);
            QCOMPARE(QApplication::activePopupWidget(), dialog->mnuEdit);
            choose(dialog->mnuPaste);
        } else if (way == QLatin1String("Ctrl+V")) {
            QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        } else if (way == QLatin1String("context menu")) {
            // Right-clicks at the text cursor inside the viewport, where the comments box gets its
            // mouse events. Its standard context menu is expected, and its Paste item is found by
            // text.
            QCOMPARE(rightClick(comments->viewport(), comments->cursorRect().center()), 1);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            choose(pasteItemOf(menu));
        } else {
            // A middle click at the cursor pastes the selection at the end of 'abc '.
            QTest::mouseClick(comments->viewport(), Qt::MiddleButton, {},
                              comments->cursorRect().center());
        }
        // Whichever way was used, no popup is left open and the zero is gone: 'abc ' + 'due in
        // May'.
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(textOf(target), QStringLiteral("abc due in May"));
        QTest::keyClicks(target, QStringLiteral(" now"));
        QCOMPARE(textOf(target), QStringLiteral("abc due in May now"));
        // The first Ctrl+Z undoes only ' now' and the second undoes only the paste. This shows the
        // paste is an undo step of its own, separate from the typing on both sides.
        QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(textOf(target), QStringLiteral("abc due in May"));
        QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(textOf(target), QStringLiteral("abc "));
    }

    void rightButtonInTheOwnBoxPopsUpTheEditMenu_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("popsUp");
        QTest::newRow("folder owner") << NodeLevels::FolderOwner << true;
        QTest::newRow("file cabinet") << NodeLevels::FileCabinet << true;
        QTest::newRow("hanging folder") << NodeLevels::HangingFolder << true;
        QTest::newRow("file folder") << NodeLevels::FileFolder << true;
        QTest::newRow("document") << NodeLevels::Document << false;
    }

    // A right-button press straight on the last name box, the own box, shows the Edit menu in the
    // four folder-level dialogs but not in the document dialog.
    void rightButtonInTheOwnBoxPopsUpTheEditMenu() {
        QFETCH(QString, level);
        QFETCH(bool, popsUp);
        std::unique_ptr<EntryDialog> dialog;
        if (level == NodeLevels::Document)
            dialog = std::make_unique<frmAddDocument>();
        else
            dialog = folderDialog(level);
        writeNames(*dialog, {"Ann", "Desk", "Bills", "Water", "Jan"});
        showActive(*dialog);
        QLineEdit* own = nameBoxesOf(*dialog).last();
        QTest::mousePress(own, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
        QCOMPARE(dialog->mnuEdit->isVisible(), popsUp);
        // Only a press is sent, so the menu may still be open; it is closed here as well as in
        // cleanup.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
};

QTEST_MAIN(TestEntryEditMenu)
#include "tst_entry_edit_menu.moc"
