/*
 * Drives Save in each folder-level entry dialog and checks what it refuses and with which message,
 * what it writes to the records table, the key it leaves in gNewNodeKey, and whether the dialog
 * closes. Each test builds a fresh ProgramFolder and TemporaryRegistry and adds the one catalogue
 * before it creates a dialog, so rows and settings never carry over between tests. init resets
 * gModifyMode, gNewNodeKey and gCurrentNode, which the dialogs read and write during Save.
 * ScriptedMessages records every message box shown during Save and gives the replies queued before
 * the click. The data-driven tests add one row per level from folderLevels.
 */
#include "entry_dialog_testing.h"
#include "record_store/encoding.h"
#include "shell/settings.h"
#include "support/program_folder.h"
#include "support/scripted_messages.h"
#include "support/temporary_registry.h"

#include <QApplication>

namespace {

// The single path every test starts from. addTree gives one row per level, which is why untouched
// tables are checked for four rows.
const QStringList kCatalogue{QStringLiteral("Ann/Desk/Bills/Water")};

// The names of the entry's parents in the catalogue above.
QStringList parentsOf(const QString& level) {
    // Mirrors kCatalogue's path, so the parents typed into a dialog always exist in the table.
    const QStringList path{"Ann", "Desk", "Bills", "Water"};
    // The level's place in EntryLevels is how many names lie above it. The keys the tests expect
    // show that a file cabinet gets {"Ann"} and a file folder gets {"Ann", "Desk", "Bills"}.
    return path.mid(0, EntryLevels().indexOf(level));
}

// A path as the table holds it, its names encoded.
QString pathOf(const QStringList& names) {
    // Each name is encoded on its own so that the '/' separators stay literal, as folder.rows()
    // reports them.
    QStringList stored;
    for (const QString& name : names)
        stored.append(EncodeSpecialChars(name));
    return stored.join(QLatin1Char('/'));
}

// Owner first, then down the catalogue, so the data rows come out level by level.
const QStringList& folderLevels() {
    static const QStringList levels{NodeLevels::FolderOwner, NodeLevels::FileCabinet,
                                    NodeLevels::HangingFolder, NodeLevels::FileFolder};
    return levels;
}

// Turns underscores into blanks and lowercases the result. For example, a level written
// File_Cabinet with "empty" gives "file cabinet: empty".
QString rowName(const QString& level, const char* what) {
    return QString(level).replace(QLatin1Char('_'), QLatin1Char(' ')).toLower() +
           QStringLiteral(": ") + QLatin1String(what);
}

// The start of gNewNodeKey. The entry's names follow it, joined by '|'.
QString keyPrefix(const QString& level) {
    return QString(level).replace(QLatin1Char('_'), QLatin1Char(' ')) + QStringLiteral(": ");
}

// The prompt of the "More Data?" box, built from the level in the same way as keyPrefix.
QString question(const QString& level) {
    return QStringLiteral("Do you want to enter another ") +
           QString(level).replace(QLatin1Char('_'), QLatin1Char(' ')) + QLatin1Char('?');
}

} // namespace

class TestFolderEntrySave : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function. A test that expects gNewNodeKey to be empty, or a dialog to
    // be in add mode, relies on this reset.
    void init() {
        gModifyMode = false;
        gNewNodeKey.clear();
        gCurrentNode = NodeRecord();
    }

    // The empty and blank rows pad every parent name on both sides yet expect them trimmed
    // afterwards. This shows that Save trims the boxes above the one it reports.
    void refusedNames_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QStringList>("typed"); // owner first, the own box last
        QTest::addColumn<int>("refused");       // index of the box reported
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("afterward"); // the boxes' texts after the refusal
        for (const QString& level : folderLevels()) {
            QStringList parents = parentsOf(level);
            QStringList padded;
            for (const QString& name : parents)
                padded.append(QStringLiteral(" ") + name + QStringLiteral(" "));
            // The level's own box comes after its parents, so its index is the parent count. For
            // the owner that is 0.
            const int own = static_cast<int>(parents.size());
            QTest::newRow(qPrintable(rowName(level, "empty")))
                << level << (QStringList(padded) << QString()) << own << kEmptyName
                << (QStringList(parents) << QString());
            QTest::newRow(qPrintable(rowName(level, "blanks")))
                << level << (QStringList(padded) << QStringLiteral("   ")) << own << kEmptyName
                << (QStringList(parents) << QString());
            // Paired with the rows of fortyStoredCharactersFit, these two names lie just past the
            // length the dialog accepts. Two stars with 35 letters is saved, while two stars with
            // 36 is refused.
            const QString apostropheAnd37 = QLatin1Char('\'') + QString(37, QLatin1Char('a'));
            QTest::newRow(qPrintable(rowName(level, "an apostrophe and 37 letters")))
                << level << (QStringList(parents) << apostropheAnd37) << own << kTooLong
                << (QStringList(parents) << apostropheAnd37);
            const QString stars = QStringLiteral("**") + QString(36, QLatin1Char('b'));
            QTest::newRow(qPrintable(rowName(level, "two stars and 36 letters")))
                << level << (QStringList(parents) << stars) << own << kTooLong
                << (QStringList(parents) << stars);
            // The owner dialog has no box above its own, so it cannot have a blank owner over a
            // long name.
            if (parents.isEmpty())
                continue;
            // Only the topmost wrong box is told; the boxes below it are not even trimmed.
            QStringList blankOwner = padded;
            blankOwner[0] = QStringLiteral("  ");
            // The owner is reported even though the own box is also too long. Afterwards the owner
            // box holds an empty string, because trimming blanks leaves nothing.
            QTest::newRow(qPrintable(rowName(level, "blank owner above a long name")))
                << level << (QStringList(blankOwner) << QStringLiteral(" ") + apostropheAnd37) << 0
                << kEmptyName
                << (QStringList{QString()} + padded.mid(1)
                    << QStringLiteral(" ") + apostropheAnd37);
        }
    }

    void refusedNames() {
        QFETCH(QString, level);
        QFETCH(QStringList, typed);
        QFETCH(int, refused);
        QFETCH(QString, message);
        QFETCH(QStringList, afterward);
        ProgramFolder folder;
        TemporaryRegistry registry;
        folder.addTree(kCatalogue);
        // A snapshot taken before Save, so the last check can prove that a refusal writes nothing.
        const QStringList before = folder.rows();
        const std::unique_ptr<EntryDialog> dialog = folderDialog(level);
        writeNames(*dialog, typed);
        // The dialog must be shown and active before QApplication::focusWidget can report the box
        // that Save focused.
        showActive(*dialog);
        // Any emission of finished means the dialog closed, so the spy must exist before the
        // click.
        QSignalSpy finished(dialog.get(), &QDialog::finished);
        // Created before Save so that every box raised during it is recorded. A count of one rules
        // out a second box.
        ScriptedMessages boxes;
        dialog->cmdSave_Click();
        QCOMPARE(boxes.count(), 1);
        verifyBox(boxes.at(0), message, QStringLiteral("User Error!"), vbCritical);
        const QList<QLineEdit*> names = nameBoxesOf(*dialog);
        QStringList texts;
        for (const QLineEdit* box : names)
            texts.append(box->text());
        QCOMPARE(texts, afterward);
        const QLineEdit* told = names.at(refused);
        QCOMPARE(told->selectedText(), told->text());
        // Focus is checked only for an enabled box, because Qt gives no focus to a disabled
        // widget.
        if (told->isEnabled())
            QCOMPARE(QApplication::focusWidget(), told);
        QCOMPARE(finished.count(), 0);
        QCOMPARE(folder.rows(), before);
    }

    // Names Save must accept. The last row shows that blanks around a name are dropped before
    // storing while the inner blank is kept.
    void fortyStoredCharactersFit_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        for (const QString& level : folderLevels()) {
            QTest::newRow(qPrintable(rowName(level, "ten apostrophes")))
                << level << QString(10, QLatin1Char('\'')) << QString(10, QLatin1Char('\''));
            QTest::newRow(qPrintable(rowName(level, "two stars and 35 letters")))
                << level << QStringLiteral("**") + QString(35, QLatin1Char('c'))
                << QStringLiteral("**") + QString(35, QLatin1Char('c'));
            QTest::newRow(qPrintable(rowName(level, "blanks around")))
                << level << QStringLiteral("  Drawer 2 ") << QStringLiteral("Drawer 2");
        }
    }

    // Turning AddMoreData off removes the "More Data?" question, so Save closes the dialog with no
    // box to answer and no dialog to show.
    void fortyStoredCharactersFit() {
        QFETCH(QString, level);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        ProgramFolder folder;
        TemporaryRegistry registry;
        SetRegString(ProgramKey(), QStringLiteral("AddMoreData"), QStringLiteral("False"));
        folder.addTree(kCatalogue);
        const std::unique_ptr<EntryDialog> dialog = folderDialog(level);
        writeNames(*dialog, QStringList(parentsOf(level)) << typed);
        QSignalSpy finished(dialog.get(), &QDialog::finished);
        dialog->cmdSave_Click();
        QCOMPARE(finished.count(), 1);
        // The expected path goes through pathOf, so it is compared in the same encoded form as the
        // table's rows.
        QVERIFY(folder.rows().contains(pathOf(QStringList(parentsOf(level)) << stored)));
    }

    // Missing, empty and "True" all lead to the question. Only "false" and "FALSE" skip it, so the
    // off value is matched whatever its case.
    void saveOutcomes_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("setting"); // "-" leaves AddMoreData missing
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("answer");
        for (const QString& level : folderLevels()) {
            QTest::newRow(qPrintable(rowName(level, "missing, Yes")))
                << level << "-" << true << int(vbYes);
            QTest::newRow(qPrintable(rowName(level, "empty, Yes")))
                << level << "" << true << int(vbYes);
            QTest::newRow(qPrintable(rowName(level, "True, No")))
                << level << "True" << true << int(vbNo);
            QTest::newRow(qPrintable(rowName(level, "false"))) << level << "false" << false << 0;
            QTest::newRow(qPrintable(rowName(level, "FALSE"))) << level << "FALSE" << false << 0;
        }
    }

    void saveOutcomes() {
        QFETCH(QString, level);
        QFETCH(QString, setting);
        QFETCH(bool, asked);
        QFETCH(int, answer);
        ProgramFolder folder;
        TemporaryRegistry registry;
        // The temporary registry starts without the value, so the "-" rows test a setting that is
        // absent rather than empty.
        if (setting != QLatin1String("-"))
            SetRegString(ProgramKey(), QStringLiteral("AddMoreData"), setting);
        folder.addTree(kCatalogue);
        const std::unique_ptr<EntryDialog> dialog = folderDialog(level);
        // The own name holds an apostrophe and a '#'. The key checked below holds a stored form
        // that differs from the typed one.
        const QStringList names = QStringList(parentsOf(level)) << QStringLiteral("Nina's #2");
        writeNames(*dialog, names);
        showActive(*dialog);
        QSignalSpy finished(dialog.get(), &QDialog::finished);
        ScriptedMessages boxes;
        // A reply is queued only when a box is expected. An unasked row queues nothing, so an
        // unexpected box would also show up in the count.
        if (asked)
            boxes.answer(answer);
        dialog->cmdSave_Click();

        // The row is written before the question, whatever the answer turns out to be.
        QVERIFY(folder.rows().contains(pathOf(names)));
        QStringList stored = parentsOf(level);
        stored.append(QStringLiteral("Ninach39s ch352"));
        // For a file cabinet this is "File Cabinet: Ann|" followed by the stored own name.
        QCOMPARE(gNewNodeKey, keyPrefix(level) + stored.join(QLatin1Char('|')));
        QCOMPARE(boxes.count(), asked ? 1 : 0);
        if (asked)
            verifyBox(boxes.at(0), question(level), QStringLiteral("More Data?"), 0, vbYesNo);
        // Only a Yes keeps the dialog open. Both a No and a skipped question close it.
        const bool staysOpen = asked && answer == vbYes;
        QCOMPARE(finished.count(), staysOpen ? 0 : 1);
        // After Yes, the own box keeps the typed name and selects it with focus, ready for the
        // next entry to be typed over it.
        if (staysOpen) {
            QLineEdit* own = nameBoxesOf(*dialog).last();
            QCOMPARE(own->text(), QStringLiteral("Nina's #2"));
            QCOMPARE(own->selectedText(), own->text());
            QCOMPARE(QApplication::focusWidget(), own);
        }
    }

    // "More Data?" answered Yes keeps the dialog where it is, and the same name again is a
    // duplicate.
    void anotherEntryAfterYes() {
        ProgramFolder folder;
        TemporaryRegistry registry;
        folder.addTree(kCatalogue);
        frmAddFileCabinet dialog;
        writeNames(dialog, {"Ann", "Shelf"});
        showActive(dialog);
        // The dialog is moved so the next check can prove that answering Yes leaves it where the
        // user put it.
        dialog.move(dialog.pos() + QPoint(30, 20));
        const QPoint moved = dialog.pos();
        ScriptedMessages boxes;
        boxes.answer(vbYes);
        dialog.cmdSave_Click();
        QCOMPARE(dialog.pos(), moved);
        // The first Save wrote Ann/Shelf, so the same name is now a duplicate. Its box is at index
        // 1 because index 0 was the "More Data?" question.
        dialog.cmdSave_Click();
        QCOMPARE(boxes.count(), 2);
        verifyBox(boxes.at(1),
                  QStringLiteral("Cannot add Shelf. The name already exists. Please specify a "
                                 "different name."),
                  QStringLiteral("User Entry Error!"), vbCritical);
        QVERIFY(dialog.isVisible());
        // The refused name is selected in the cabinet box, ready to be typed over.
        QCOMPARE(dialog.mFile_Cabinet->selectedText(), QStringLiteral("Shelf"));
        dialog.mFile_Cabinet->setText(QStringLiteral("Safe"));
        // No closes the dialog after this save, which is the last one.
        boxes.answer(vbNo);
        dialog.cmdSave_Click();
        QVERIFY(!dialog.isVisible());
        // The key names the last entry saved, not the refused one.
        QCOMPARE(gNewNodeKey, QStringLiteral("File Cabinet: Ann|Safe"));
        // Both saved cabinets follow the catalogue's four rows, and the refused duplicate added
        // none.
        QCOMPARE(folder.rows(), (QStringList{"Ann", "Ann/Desk", "Ann/Desk/Bills",
                                             "Ann/Desk/Bills/Water", "Ann/Shelf", "Ann/Safe"}));
    }

    // The typed names differ from the stored ones only in case (DESK against Desk), so the
    // duplicate check ignores case. The key keeps the case as typed.
    void aRefusedDuplicateStillNamesTheEntry_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("key");
        QTest::newRow("file cabinet") << NodeLevels::FileCabinet << "DESK"
                                      << "File Cabinet: Ann|DESK";
        QTest::newRow("hanging folder") << NodeLevels::HangingFolder << "bills"
                                        << "Hanging Folder: Ann|Desk|bills";
        QTest::newRow("file folder") << NodeLevels::FileFolder << "Water"
                                     << "File Folder: Ann|Desk|Bills|Water";
    }

    // The key is set before the store is asked, so that it names the entry that exists.
    void aRefusedDuplicateStillNamesTheEntry() {
        QFETCH(QString, level);
        QFETCH(QString, typed);
        QFETCH(QString, key);
        ProgramFolder folder;
        TemporaryRegistry registry;
        folder.addTree(kCatalogue);
        const std::unique_ptr<EntryDialog> dialog = folderDialog(level);
        writeNames(*dialog, QStringList(parentsOf(level)) << typed);
        showActive(*dialog);
        ScriptedMessages boxes;
        // Each typed name matches a stored one, so Save raises one error box and stays open with
        // focus on the level's own box.
        dialog->cmdSave_Click();
        QCOMPARE(boxes.count(), 1);
        verifyBox(boxes.at(0),
                  QStringLiteral("Cannot add ") + typed +
                      QStringLiteral(". The name already exists. Please specify a different "
                                     "name."),
                  QStringLiteral("User Entry Error!"), vbCritical);
        QCOMPARE(gNewNodeKey, key);
        QVERIFY(dialog->isVisible());
        QCOMPARE(QApplication::focusWidget(), nameBoxesOf(*dialog).last());
        // Cancel leaves gNewNodeKey as the refused Save set it.
        dialog->cmdCancel_Click();
        QCOMPARE(gNewNodeKey, key);
        QCOMPARE(folder.rows().size(), 4);
    }

    // The owner dialog reports the trimmed name " ANN" as a duplicate of Ann. Unlike the lower
    // levels, it leaves gNewNodeKey empty.
    void anOwnerDuplicateKeepsTheKeyEmpty() {
        ProgramFolder folder;
        TemporaryRegistry registry;
        folder.addTree(kCatalogue);
        frmAddFolderOwner dialog;
        writeNames(dialog, {" ANN"});
        showActive(dialog);
        ScriptedMessages boxes;
        dialog.cmdSave_Click();
        QCOMPARE(boxes.count(), 1);
        verifyBox(boxes.at(0),
                  QStringLiteral("Cannot add ANN. The name already exists. Please specify a "
                                 "different name."),
                  QStringLiteral("User Entry Error!"), vbCritical);
        QCOMPARE(dialog.mFolder_Owner->selectedText(), QStringLiteral("ANN"));
        QVERIFY(dialog.isVisible());
        QCOMPARE(gNewNodeKey, QString());
    }

    // A failed insert of an owner closes the dialog with nothing named; the other dialogs stay
    // open on their own box.
    void aFailedInsert_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("key");
        QTest::newRow("folder owner") << NodeLevels::FolderOwner << true << "";
        QTest::newRow("file cabinet")
            << NodeLevels::FileCabinet << false << "File Cabinet: Ann|Safe";
        QTest::newRow("file folder")
            << NodeLevels::FileFolder << false << "File Folder: Ann|Desk|Bills|Safe";
    }

    void aFailedInsert() {
        QFETCH(QString, level);
        QFETCH(bool, closes);
        QFETCH(QString, key);
        ProgramFolder folder;
        TemporaryRegistry registry;
        folder.addTree(kCatalogue);
        // The trigger is created after addTree, so the catalogue's rows exist and every later
        // insert into records aborts with this text.
        folder.sql(QStringLiteral("CREATE TRIGGER full BEFORE INSERT ON records BEGIN "
                                  "SELECT RAISE(ABORT, 'the disk is full'); END"));
        const std::unique_ptr<EntryDialog> dialog = folderDialog(level);
        writeNames(*dialog, QStringList(parentsOf(level)) << QStringLiteral("Safe"));
        QSignalSpy finished(dialog.get(), &QDialog::finished);
        ScriptedMessages boxes;
        dialog->cmdSave_Click();
        QCOMPARE(boxes.count(), 1);
        // Only the error's text is checked, since the box's prompt may carry more than the trigger
        // message.
        QVERIFY(boxes.at(0).prompt.contains(QStringLiteral("the disk is full")));
        QCOMPARE(boxes.at(0).icon(), int(vbCritical));
        // The owner dialog closes with an empty key, while the others stay open with a key naming
        // the entry that was refused.
        QCOMPARE(finished.count(), closes ? 1 : 0);
        QCOMPARE(gNewNodeKey, key);
        QCOMPARE(folder.rows().size(), 4);
    }

    // A rename rewrites the level's own row and every row below it. For example, cabinet Desk
    // becoming Safe changes three of the four paths.
    void renameWritesTheNewNames_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QStringList>("renamed");
        QTest::newRow("file cabinet")
            << NodeLevels::FileCabinet
            << QStringList{"Ann", "Ann/Safe", "Ann/Safe/Bills", "Ann/Safe/Bills/Water"};
        QTest::newRow("hanging folder")
            << NodeLevels::HangingFolder
            << QStringList{"Ann", "Ann/Desk", "Ann/Desk/Safe", "Ann/Desk/Safe/Water"};
        QTest::newRow("file folder")
            << NodeLevels::FileFolder
            << QStringList{"Ann", "Ann/Desk", "Ann/Desk/Bills", "Ann/Desk/Bills/Safe"};
    }

    // A rename never asks for another entry, and hands the new names back in gCurrentNode.
    void renameWritesTheNewNames() {
        QFETCH(QString, level);
        QFETCH(QStringList, renamed);
        ProgramFolder folder;
        TemporaryRegistry registry;
        folder.addTree(kCatalogue);
        const QStringList path{"Ann", "Desk", "Bills", "Water"};
        // gCurrentNode describes the node being renamed at every level. Comments is set so the
        // test can show it survives the rename.
        gCurrentNode.Folder_Owner = path.at(0);
        gCurrentNode.File_Cabinet = path.at(1);
        gCurrentNode.Hanging_Folder = path.at(2);
        gCurrentNode.File_Folder = path.at(3);
        gCurrentNode.NodeLevel = level;
        gCurrentNode.Comments = QStringLiteral("kept");
        const std::unique_ptr<EntryDialog> dialog = folderDialog(level);
        // The blanks around " Safe " are trimmed before the rows and gCurrentNode are written.
        writeNames(*dialog, QStringList(parentsOf(level)) << QStringLiteral(" Safe "));
        // Set after the dialog is built, so Save reads the mode when it runs, not when the dialog
        // is created.
        gModifyMode = true;
        QSignalSpy finished(dialog.get(), &QDialog::finished);
        dialog->cmdSave_Click();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(folder.rows(), renamed);
        // PathNames gives the node's names down to its level, which now end in the new name.
        QCOMPARE(PathNames(gCurrentNode), QStringList(parentsOf(level)) << QStringLiteral("Safe"));
        QCOMPARE(gCurrentNode.Comments, QStringLiteral("kept"));
        QCOMPARE(
            gNewNodeKey,
            keyPrefix(level) +
                (QStringList(parentsOf(level)) << QStringLiteral("Safe")).join(QLatin1Char('|')));
    }

    // Renaming a cabinet to its own name is refused as an existing name. The box quotes both the
    // old and the new name.
    void renameToTheUnchangedNameIsRefused() {
        ProgramFolder folder;
        TemporaryRegistry registry;
        folder.addTree(kCatalogue);
        gCurrentNode.Folder_Owner = QStringLiteral("Ann");
        gCurrentNode.File_Cabinet = QStringLiteral("Desk");
        gCurrentNode.NodeLevel = NodeLevels::FileCabinet;
        gModifyMode = true;
        frmAddFileCabinet dialog;
        writeNames(dialog, {"Ann", "Desk"});
        showActive(dialog);
        ScriptedMessages boxes;
        dialog.cmdSave_Click();
        QCOMPARE(boxes.count(), 1);
        verifyBox(boxes.at(0),
                  QStringLiteral("Cannot rename Desk. The new name you specified, Desk, already "
                                 "exists. Please specify a different name."),
                  QStringLiteral("User Entry Error!"), vbCritical);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.mFile_Cabinet->selectedText(), QStringLiteral("Desk"));
        // The refused rename leaves gCurrentNode and the table as they were.
        QCOMPARE(gCurrentNode.File_Cabinet, QStringLiteral("Desk"));
        QCOMPARE(folder.rows().size(), 4);
    }

    // No window renames an owner through its dialog: in modify mode Save only checks the name.
    void theOwnerDialogInModifyModeSavesNothing() {
        ProgramFolder folder;
        TemporaryRegistry registry;
        folder.addTree(kCatalogue);
        gModifyMode = true;
        frmAddFolderOwner dialog;
        writeNames(dialog, {"Ann"});
        ScriptedMessages boxes;
        // "Ann" is already an owner, so the first Save raises one "User Entry Error!" box.
        dialog.cmdSave_Click();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).title, QStringLiteral("User Entry Error!"));
        // Created after the first Save, so the spy counts only the second one.
        QSignalSpy finished(&dialog, &QDialog::finished);
        // A new name closes the dialog without a box, a row or a key.
        dialog.mFolder_Owner->setText(QStringLiteral("Zed"));
        dialog.cmdSave_Click();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(folder.rows().size(), 4);
        QCOMPARE(gNewNodeKey, QString());
    }
};

// Builds the QApplication that the dialogs and focus checks need, then runs every private slot in
// turn.
QTEST_MAIN(TestFolderEntrySave)
#include "tst_folder_entry_save.moc"
