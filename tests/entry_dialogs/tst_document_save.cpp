/*
 * Tests what frmAddDocument's Save does in each case. Each test builds a temporary program folder
 * and registry, fills the dialog through openForAdd as an opener would, and calls cmdSave_Click.
 * ScriptedMessages records the message boxes raised and supplies scripted answers. The tests check
 * how dates are read under two locales, the order of the checks, the length limit, and the rows
 * and gCurrentNode left by an add or a modify. They also cover the AddMoreData setting's question
 * and pastes that carry NUL characters. init resets the global add or modify state and fixes
 * today's date, so reset dates are predictable.
 */
#include "entry_dialog_testing.h"
#include "platform/ui/events.h"
#include "shell/settings.h"
#include "support/program_folder.h"
#include "support/scripted_messages.h"
#include "support/temporary_registry.h"

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QPushButton>

namespace {

// The four names above the document, owner first; openForAdd appends the document name as the
// fifth box.
const QStringList kFolder{"Ann", "Desk", "Bills", "Water"};
const QDate kToday(2006, 7, 14);

// The catalogue's row of a document, as stored: name, active flag, date, comments.
QVariantList storedDocument(const ProgramFolder& folder, const QString& name) {
    // One query per column, so index 0 is the name, 1 the flag, 2 the date and 3 the comments.
    QVariantList values;
    for (const char* column : {"Document", "Active_Document", "Document_Date", "Comments"})
        values.append(folder.value(
            QStringLiteral("SELECT %1 FROM records WHERE Document = ?").arg(QLatin1String(column)),
            {name}));
    return values;
}

void openForAdd(frmAddDocument& dialog, const QString& name, const QString& date, bool active,
                const QString& comments) {
    // Copies the constant list before appending, so kFolder itself stays four names long.
    writeNames(dialog, QStringList(kFolder) << name);
    writeDocumentBoxes(dialog, date, active, comments);
}

// gCurrentNode as Modify fills it for the stored document Jan.
void modifyJan() {
    // Starts from a blank record so no field carries over from an earlier test; the values match
    // addJan's row, so an unchanged save is a duplicate.
    gCurrentNode = NodeRecord();
    gCurrentNode.Folder_Owner = kFolder.at(0);
    gCurrentNode.File_Cabinet = kFolder.at(1);
    gCurrentNode.Hanging_Folder = kFolder.at(2);
    gCurrentNode.File_Folder = kFolder.at(3);
    gCurrentNode.Document = QStringLiteral("Jan");
    gCurrentNode.NodeLevel = NodeLevels::Document;
    gCurrentNode.Active_Document = QStringLiteral("YES");
    gCurrentNode.Document_Date = QDate(2004, 1, 31);
    gCurrentNode.Comments = QStringLiteral("paid\r\nlate");
    // Modify mode makes Save rename or edit the record in gCurrentNode instead of adding one.
    gModifyMode = true;
}

void addJan(ProgramFolder& folder) {
    // Creates the four folder levels first, then the document row with the same flag, date and
    // comments that modifyJan puts in gCurrentNode.
    folder.addTree({kFolder.join(QLatin1Char('/'))});
    folder.addRow(QStringLiteral("Ann/Desk/Bills/Water/Jan"),
                  {{QStringLiteral("Active_Document"), QStringLiteral("YES")},
                   {QStringLiteral("Document_Date"), QStringLiteral("2004-01-31")},
                   {QStringLiteral("Comments"), QStringLiteral("paid\r\nlate")}});
}

} // namespace

class TestDocumentSave : public QObject {
    Q_OBJECT

private slots:
    void init() {
        gModifyMode = false;
        gNewNodeKey.clear();
        gCurrentNode = NodeRecord();
        // A fixed today lets the tests compare the date that a duplicate or "Yes" answer writes
        // back into the date box.
        Clock::setToday(kToday);
    }

    void cleanup() {
        // Puts back the clock and the default locale so later tests see neither.
        Clock::setToday(QDate());
        QLocale::setDefault(QLocale::c());
    }

    void dates_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("stored"); // invalid: refused
        // Every row runs under both locales, so a day-first locale must not change how the text is
        // read.
        for (const char* locale : {"en_US", "de_DE"}) {
            const auto row = [locale](const char* what) {
                return QByteArray(locale) + ": " + what;
            };
            QTest::newRow(row("month first").constData())
                << locale << "05/13/2004" << QDate(2004, 5, 13);
            // Either reading of this text is a valid date; expecting the third month proves the
            // month is taken first.
            QTest::newRow(row("day and month both fit").constData())
                << locale << "03/04/2005" << QDate(2005, 3, 4);
            QTest::newRow(row("leap day").constData())
                << locale << "02/29/2004" << QDate(2004, 2, 29);
            QTest::newRow(row("day first").constData()) << locale << "13/05/2004" << QDate();
            QTest::newRow(row("no such day").constData()) << locale << "02/30/2004" << QDate();
            QTest::newRow(row("no leap day").constData()) << locale << "02/29/2005" << QDate();
            QTest::newRow(row("unfilled").constData()) << locale << "" << QDate();
            // A two-digit year is refused rather than completed.
            QTest::newRow(row("incomplete").constData()) << locale << "05/13/20" << QDate();
        }
    }

    // A date is read strictly as month/day/year whatever the user's locale.
    void dates() {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QDate, stored);
        QLocale::setDefault(QLocale(locale));
        ProgramFolder folder;
        TemporaryRegistry registry;
        // Any case of "false" skips the another-Document question, so a valid save closes with no
        // box at all.
        SetRegString(ProgramKey(), QStringLiteral("AddMoreData"), QStringLiteral("False"));
        folder.addTree({kFolder.join(QLatin1Char('/'))});
        frmAddDocument dialog;
        openForAdd(dialog, QStringLiteral("Jan"), typed, true, QString());
        showActive(dialog);
        ScriptedMessages boxes;
        dialog.cmdSave_Click();
        if (stored.isValid()) {
            QCOMPARE(boxes.count(), 0);
            QVERIFY(!dialog.isVisible());
            QCOMPARE(storedDocument(folder, QStringLiteral("Jan")).at(2).toDate(), stored);
            return;
        }
        QCOMPARE(boxes.count(), 1);
        verifyBox(boxes.at(0), kBadDate, QStringLiteral("User Error!"), vbCritical);
        QVERIFY(dialog.isVisible());
        QCOMPARE(QApplication::focusWidget(), dialog.mDocumentDate);
        // The whole date box is selected: ten characters, even when the row left it unfilled or
        // incomplete.
        QCOMPARE(dialog.mDocumentDate->selectedText().size(), 10);
        // Four rows are the folder levels only, so the refused document was not stored.
        QCOMPARE(folder.rows().size(), 4);
    }

    void anUnchangedModifyIsRefused_data() {
        QTest::addColumn<QString>("locale");
        QTest::newRow("en_US") << "en_US";
        QTest::newRow("de_DE") << "de_DE";
    }

    void anUnchangedModifyIsRefused() {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        ProgramFolder folder;
        TemporaryRegistry registry;
        addJan(folder);
        modifyJan();
        frmAddDocument dialog;
        // The typed values equal the stored row exactly, which is what makes the modify a no-op
        // and refused.
        openForAdd(dialog, QStringLiteral("Jan"), QStringLiteral("01/31/2004"), true,
                   QStringLiteral("paid\r\nlate"));
        showActive(dialog);
        ScriptedMessages boxes;
        dialog.cmdSave_Click();
        QCOMPARE(boxes.count(), 1);
        verifyBox(boxes.at(0),
                  QStringLiteral("Cannot rename/edit Jan. The exact information you specified "
                                 "for Jan already exists. Please edit the information or press "
                                 "Cancel to exit."),
                  QStringLiteral("User Entry Error!"), vbCritical);
        QVERIFY(dialog.isVisible());
        // The document name is selected so the user can retype it straight away.
        QCOMPARE(dialog.mDocument->selectedText(), QStringLiteral("Jan"));
    }

    void namesAreCheckedBeforeTheDate() {
        ProgramFolder folder;
        TemporaryRegistry registry;
        folder.addTree({kFolder.join(QLatin1Char('/'))});
        frmAddDocument dialog;
        // A blank name with an impossible date yields only the name message, and the comments keep
        // their spaces: nothing was trimmed or saved before the refusal.
        openForAdd(dialog, QStringLiteral("  "), QStringLiteral("13/13/2004"), true, "  x  ");
        ScriptedMessages boxes;
        dialog.cmdSave_Click();
        QCOMPARE(boxes.count(), 1);
        verifyBox(boxes.at(0), kEmptyName, QStringLiteral("User Error!"), vbCritical);
        QCOMPARE(dialog.mComments->text(), QStringLiteral("  x  "));
    }

    void aDocumentNameOf41StoredCharactersIsRefused() {
        ProgramFolder folder;
        TemporaryRegistry registry;
        folder.addTree({kFolder.join(QLatin1Char('/'))});
        frmAddDocument dialog;
        // 38 characters are typed; per the test's name the percent sign's conversion makes them 41
        // when stored, one over the 40 the name box holds.
        openForAdd(dialog, QStringLiteral("%") + QString(37, QLatin1Char('d')),
                   QStringLiteral("01/31/2004"), true, QString());
        ScriptedMessages boxes;
        dialog.cmdSave_Click();
        QCOMPARE(boxes.count(), 1);
        verifyBox(boxes.at(0), kTooLong, QStringLiteral("User Error!"), vbCritical);
    }

    void anAddStoresTheBoxes_data() {
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("comments");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("storedComments");
        // Comments are stored trimmed; a blank comment becomes empty; the special characters of
        // the second row are stored converted, as the expected text shows.
        QTest::newRow("ticked") << true << " due in May "
                                << "YES"
                                << "due in May";
        QTest::newRow("not ticked") << false << "it's [50%] #1"
                                    << "NO"
                                    << "itch39s ch9150ch37ch93 ch351";
        QTest::newRow("blank comments") << true << "    "
                                        << "YES"
                                        << "";
    }

    void anAddStoresTheBoxes() {
        QFETCH(bool, active);
        QFETCH(QString, comments);
        QFETCH(QString, flag);
        QFETCH(QString, storedComments);
        ProgramFolder folder;
        TemporaryRegistry registry;
        SetRegString(ProgramKey(), QStringLiteral("AddMoreData"), QStringLiteral("false"));
        folder.addTree({kFolder.join(QLatin1Char('/'))});
        frmAddDocument dialog;
        // The name is typed with spaces and looked up as "Feb", so the name is trimmed too.
        openForAdd(dialog, QStringLiteral(" Feb "), QStringLiteral("02/01/2004"), active, comments);
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.cmdSave_Click();
        QCOMPARE(finished.count(), 1);
        const QVariantList row = storedDocument(folder, QStringLiteral("Feb"));
        QCOMPARE(row.at(1).toString(), flag);
        QCOMPARE(row.at(2).toDate(), QDate(2004, 2, 1));
        QCOMPARE(row.at(3).toString(), storedComments);
        // An add leaves gNewNodeKey empty, as init set it.
        QCOMPARE(gNewNodeKey, QString());
    }

    // Some programs leave zero characters in what they copy: the boxes take the rest of it, as
    // one step that Ctrl+Z undoes, and as many characters as they hold, the zeros not counted.
    void aPastedZeroIsDropped_data() {
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("Ctrl+V in the box") << false;
        QTest::newRow("Edit > Paste") << true;
    }

    void aPastedZeroIsDropped() {
        QFETCH(bool, byMenu);
        ProgramFolder folder;
        TemporaryRegistry registry;
        SetRegString(ProgramKey(), QStringLiteral("AddMoreData"), QStringLiteral("false"));
        folder.addTree({kFolder.join(QLatin1Char('/'))});
        frmAddDocument dialog;
        openForAdd(dialog, QString(), QStringLiteral("02/01/2004"), true, QString());
        showActive(dialog);
        const QChar zero(0);
        // Focuses the box, puts the text on the clipboard, then pastes by the Edit menu or by
        // Ctrl+V according to the row.
        const auto paste = [&](QWidget* box, const QString& text) {
            box->setFocus();
            QGuiApplication::clipboard()->setText(text);
            if (byMenu)
                dialog.mnuPaste->trigger();
            else
                QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        };
        // Both NUL characters are dropped: "Fe", NUL, "b", NUL becomes "Feb".
        paste(dialog.mDocument, QStringLiteral("Fe%1b%1").arg(zero));
        QCOMPARE(dialog.mDocument->text(), QStringLiteral("Feb"));
        QTest::keyClicks(dialog.mDocument, QStringLiteral(" 20"));
        paste(dialog.mDocument, QStringLiteral("0") + zero + QStringLiteral("4"));
        QCOMPARE(dialog.mDocument->text(), QStringLiteral("Feb 2004"));
        // One Ctrl+Z removes the whole paste, "0" and "4" together, back to "Feb 20".
        QTest::keyClick(dialog.mDocument, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(dialog.mDocument->text(), QStringLiteral("Feb 20"));
        const QString name = QStringLiteral("Statement of the water rates, spring 2004");
        dialog.mDocument->selectAll();
        // The name is 41 characters; with a NUL inserted the paste is 42, and the box keeps the
        // first 40 real characters, so the final "4" is lost.
        paste(dialog.mDocument, name.left(20) + zero + name.mid(20));
        QCOMPARE(dialog.mDocument->text(), name.left(40));
        paste(dialog.mComments, QStringLiteral("due%1 in May").arg(zero));
        QCOMPARE(dialog.mComments->text(), QStringLiteral("due in May"));
        QSignalSpy finished(&dialog, &QDialog::finished);
        QTest::mouseClick(dialog.cmdSave, Qt::LeftButton);
        QCOMPARE(finished.count(), 1);
        // Comparing the stored comments as hex shows their exact bytes, so a NUL kept in storage
        // would appear as 00; only the document row has a Document value.
        QCOMPARE(folder.value(QStringLiteral("SELECT Document || ' ' || hex(Comments) FROM "
                                             "records WHERE Document IS NOT NULL")),
                 QVariant(name.left(40) + QStringLiteral(" 64756520696E204D6179")));
    }

    // A duplicate resets the date to today and ticks the flag; names and comments stay.
    void aDuplicateAddPreparesTheNextDocument() {
        ProgramFolder folder;
        TemporaryRegistry registry;
        addJan(folder);
        frmAddDocument dialog;
        // "JAN" differs from the stored "Jan" only in case and is still refused as a duplicate.
        openForAdd(dialog, QStringLiteral("JAN"), QStringLiteral("03/03/2003"), false,
                   QStringLiteral("copy"));
        showActive(dialog);
        ScriptedMessages boxes;
        dialog.cmdSave_Click();
        QCOMPARE(boxes.count(), 1);
        verifyBox(boxes.at(0),
                  QStringLiteral("Cannot add JAN. The name already exists. Please specify a "
                                 "different name."),
                  QStringLiteral("User Entry Error!"), vbCritical);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.mDocument->selectedText(), QStringLiteral("JAN"));
        QCOMPARE(QApplication::focusWidget(), dialog.mDocument);
        // After a duplicate the date box is reset to kToday and the flag is ticked again, while
        // the names and the comments stay.
        QCOMPARE(dialog.mDocumentDate->displayText(), QStringLiteral("07/14/2006"));
        QVERIFY(dialog.mChkActive->isChecked());
        QCOMPARE(dialog.mComments->text(), QStringLiteral("copy"));
    }

    void saveOutcomes_data() {
        QTest::addColumn<QString>("setting"); // "-" leaves AddMoreData missing
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("answer");
        // A missing or empty setting and "True" all ask the question; only "false", in any case,
        // skips it.
        QTest::newRow("missing, Yes") << "-" << true << int(vbYes);
        QTest::newRow("empty, No") << "" << true << int(vbNo);
        QTest::newRow("True, Yes") << "True" << true << int(vbYes);
        QTest::newRow("false") << "false" << false << 0;
        QTest::newRow("FALSE") << "FALSE" << false << 0;
    }

    void saveOutcomes() {
        QFETCH(QString, setting);
        QFETCH(bool, asked);
        QFETCH(int, answer);
        ProgramFolder folder;
        TemporaryRegistry registry;
        if (setting != QLatin1String("-"))
            SetRegString(ProgramKey(), QStringLiteral("AddMoreData"), setting);
        folder.addTree({kFolder.join(QLatin1Char('/'))});
        frmAddDocument dialog;
        openForAdd(dialog, QStringLiteral("Mar"), QStringLiteral("03/01/2004"), false,
                   QStringLiteral("kept"));
        showActive(dialog);
        QSignalSpy finished(&dialog, &QDialog::finished);
        ScriptedMessages boxes;
        // The answer is scripted before Save, because the question is asked during cmdSave_Click.
        if (asked)
            boxes.answer(answer);
        dialog.cmdSave_Click();
        QVERIFY(folder.rows().contains(QStringLiteral("Ann/Desk/Bills/Water/Mar")));
        QCOMPARE(boxes.count(), asked ? 1 : 0);
        if (asked)
            verifyBox(boxes.at(0), QStringLiteral("Do you want to enter another Document?"),
                      QStringLiteral("More Data?"), 0, vbYesNo);
        // Only a Yes keeps the dialog open for the next document; No or no question closes it.
        const bool staysOpen = asked && answer == vbYes;
        QCOMPARE(finished.count(), staysOpen ? 0 : 1);
        if (staysOpen) {
            QCOMPARE(dialog.mDocument->selectedText(), QStringLiteral("Mar"));
            QCOMPARE(QApplication::focusWidget(), dialog.mDocument);
            QCOMPARE(dialog.mDocumentDate->displayText(), QStringLiteral("07/14/2006"));
            QVERIFY(dialog.mChkActive->isChecked());
            QCOMPARE(dialog.mComments->text(), QStringLiteral("kept"));
        }
    }

    void aModifyHandsBackTheNewValues() {
        ProgramFolder folder;
        TemporaryRegistry registry;
        addJan(folder);
        modifyJan();
        // A field the dialog does not edit; it must survive the modify, showing that Save updates
        // gCurrentNode rather than rebuilding it.
        gCurrentNode.Document_Link_Size = 7;
        frmAddDocument dialog;
        openForAdd(dialog, QStringLiteral("January"), QStringLiteral("01/30/2004"), false,
                   QStringLiteral(" settled "));
        QSignalSpy finished(&dialog, &QDialog::finished);
        ScriptedMessages boxes;
        dialog.cmdSave_Click();
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(finished.count(), 1);
        // A rename replaces the document row instead of adding a second one.
        QCOMPARE(folder.rows(),
                 (QStringList{"Ann", "Ann/Desk", "Ann/Desk/Bills", "Ann/Desk/Bills/Water",
                              "Ann/Desk/Bills/Water/January"}));
        const QVariantList row = storedDocument(folder, QStringLiteral("January"));
        QCOMPARE(row.at(1).toString(), QStringLiteral("NO"));
        QCOMPARE(row.at(2).toDate(), QDate(2004, 1, 30));
        // The comments typed with spaces come back trimmed, in the row and in gCurrentNode alike.
        QCOMPARE(row.at(3).toString(), QStringLiteral("settled"));
        QCOMPARE(gCurrentNode.Document, QStringLiteral("January"));
        QCOMPARE(gCurrentNode.Active_Document, QStringLiteral("NO"));
        QCOMPARE(gCurrentNode.Document_Date, QDate(2004, 1, 30));
        QCOMPARE(gCurrentNode.Comments, QStringLiteral("settled"));
        QCOMPARE(gCurrentNode.NodeLevel, NodeLevels::Document);
        QCOMPARE(gCurrentNode.Document_Link_Size, 7);
    }

    // A change that the record store refuses keeps what the user entered.
    void aRefusedModifyKeepsTheBoxes() {
        ProgramFolder folder;
        TemporaryRegistry registry;
        addJan(folder);
        // A second document Feb makes the rename of Jan to "feb" collide, again regardless of
        // case.
        folder.addRow(QStringLiteral("Ann/Desk/Bills/Water/Feb"));
        modifyJan();
        frmAddDocument dialog;
        openForAdd(dialog, QStringLiteral("feb"), QStringLiteral("12/24/2004"), false,
                   QStringLiteral("mine"));
        showActive(dialog);
        ScriptedMessages boxes;
        dialog.cmdSave_Click();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).title, QStringLiteral("User Entry Error!"));
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.mDocument->selectedText(), QStringLiteral("feb"));
        QCOMPARE(dialog.mDocumentDate->displayText(), QStringLiteral("12/24/2004"));
        QVERIFY(!dialog.mChkActive->isChecked());
        QCOMPARE(dialog.mComments->text(), QStringLiteral("mine"));
        // The refused modify leaves gCurrentNode as it was, so the caller still sees the record
        // before the change.
        QCOMPARE(gCurrentNode.Document, QStringLiteral("Jan"));
    }
};

QTEST_MAIN(TestDocumentSave)
#include "tst_document_save.moc"
