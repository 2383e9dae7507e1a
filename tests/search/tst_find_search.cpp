/*
 * Qt Test suite that drives the search window through the FindWindowUnderTest fixture the way a
 * user would: choose a kind, type the search text, set the match and active options and a location
 * node, press Find, then compare the paths, headers, object count, status text, description and
 * any message boxes. Most of the suite works the window's two date pickers with simulated keys,
 * clicks, wheel events and calendar picks, under a default locale chosen per data row and often
 * typed on a KeyboardLayout. Those tests check the date held while typing against the text and
 * date once the focus leaves. init fixes Clock's today so two-digit years always resolve the same
 * way, and cleanup clears it. The helpers in the anonymous namespace find a field's pixel position
 * in the picker's text, move between fields with Tab or the arrows, and move the focus in and out
 * of the pickers; they expect the window to be open with the date kind chosen, as
 * openOnTheDateRange leaves it.
 */
#include "find_window_under_test.h"
#include "platform/app/app.h"
#include "platform/ui/events.h"
#include "record_store/database_access.h"
#include "record_store/encoding.h"
#include "record_store/node_record.h"
#include "search/date_picker.h"
#include "support/keyboard_layouts.h"
#include "support/scripted_messages.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

namespace {

// Location of the 2003 file folder under Taxes, in the form clickNode takes: the node's kind, a
// colon, then its path with '|' between names. Rows that use it see only that folder's documents.
const QString kTaxes2003 = QStringLiteral("File Folder: Ann|Desk|Taxes|2003");
// Date each picker holds when the window opens, which takesADateTypedWhole checks first. Rows
// typed over it keep its year 1999 while the year field is still being typed.
const QDate kDesignDate(1999, 4, 19);

// The default locale for the lifetime of the scope.
class LocaleScope {
public:
    // mPrevious is default-constructed before this body runs, so it holds the default locale from
    // before the change, and the destructor puts that locale back.
    explicit LocaleScope(const QString& name) { QLocale::setDefault(QLocale(name)); }
    ~LocaleScope() { QLocale::setDefault(mPrevious); }
    // Not copyable, so no second object can restore the locale a second time.
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    // A copy of the default locale taken when the scope began.
    QLocale mPrevious;
};

// The search window open on the kind that searches a date range, shown and active, as the user
// has it before typing dates.
void openOnTheDateRange(FindWindowUnderTest& find) {
    // open returns the window. In Qt a widget becomes the application's focus widget, and hasFocus
    // turns true, only inside the active window, and the focus checks of the picker tests depend
    // on that.
    frmFind& window = find.open();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Only this kind enables both pickers, as choosingAKindAdaptsTheWindow checks.
    find.chooseKind(QStringLiteral("Document with Document Dates"));
}

// A date as the user types it in the picker of a locale, also a day its month does not have.
QString typedDate(const QString& locale, int day, int month, int year) {
    // Pads a value to two digits: 5 gives "05", and 17 stays "17".
    const auto two = [](int value) {
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    };
    // The day is not checked against the month, so 31, 2, 2023 in en_US gives "02/31/2023". This
    // is how the tests type a day that the month cannot have.
    if (locale == QLatin1String("en_US"))
        return two(month) + QLatin1Char('/') + two(day) + QLatin1Char('/') + QString::number(year);
    if (locale == QLatin1String("de_DE"))
        return two(day) + QLatin1Char('.') + two(month) + QLatin1Char('.') + QString::number(year);
    // Year-first order: 17 May 2023 gives "2023-05-17" in sv_SE.
    if (locale == QLatin1String("sv_SE"))
        return QString::number(year) + QLatin1Char('-') + two(month) + QLatin1Char('-') + two(day);
    if (locale == QLatin1String("ja_JP") || locale == QLatin1String("zh_CN"))
        return QString::number(year) + QLatin1Char('/') + two(month) + QLatin1Char('/') + two(day);
    // Separators of two characters and a closing full stop: "2023. 05. 17.".
    if (locale == QLatin1String("hu_HU") || locale == QLatin1String("ko_KR"))
        return QString::number(year) + QStringLiteral(". ") + two(month) + QStringLiteral(". ") +
               two(day) + QLatin1Char('.');
    // Any other locale, "C" among them, gets the day, the C locale's short English month name and
    // the year: "17 May 2023".
    return two(day) + QLatin1Char(' ') + QLocale::c().monthName(month, QLocale::ShortFormat) +
           QLatin1Char(' ') + QString::number(year);
}

// Used mostly to compare with the picker's text once the picker is left and shows its date in
// full.
QString typedDate(const QString& locale, const QDate& date) {
    return typedDate(locale, date.day(), date.month(), date.year());
}

// A point of the picker inside a field (0 is the first), between its first two characters,
// also where the text runs from right to left.
QPoint pointInField(DatePicker* picker, int field) {
    // Fields are the runs of letters or digits in the shown text. A month name therefore counts as
    // one field, and the separators between fields may be several characters long.
    const QString shown = picker->text();
    // A digit outside the Basic Multilingual Plane takes two units.
    const auto inField = [](QChar c) { return c.isLetterOrNumber() || c.isSurrogate(); };
    qsizetype start = 0;
    // Each pass skips the current field and then the separator after it. For field 1 of
    // "05/17/2023" it skips "05" and "/", so start is 3.
    for (int passed = 0; passed < field; ++passed) {
        while (inField(shown.at(start)))
            ++start;
        while (!inField(shown.at(start)))
            ++start;
    }
    // Text position just after the field's first character, which is 4 in that example. A digit
    // stored as a surrogate pair ends two units later.
    const qsizetype second = start + (shown.at(start).isSurrogate() ? 2 : 1);
    // Vertical middle of the picker, where cursorPositionAt reads the line of text.
    const int y = picker->rect().center().y();
    int x = 0;
    // Scans pixels from the left edge until a click there would put the cursor at that position.
    // Matching by cursor position, not by where the characters are drawn, keeps the search
    // independent of layout direction. If no pixel matches, x ends at the picker's width.
    while (x < picker->width() && picker->cursorPositionAt(QPoint(x, y)) != second)
        ++x;
    return QPoint(x, y);
}

// Clicks into a field of the picker (0 is the first), between its first two characters.
void clickField(DatePicker* picker, int field) {
    // processEvents lets anything the click queued be handled before the next key reaches the
    // picker.
    QTest::mouseClick(picker, Qt::LeftButton, {}, pointInField(picker, field));
    QCoreApplication::processEvents();
}

// The picker's field that shows a field of the date, counted from the first.
int fieldOf(const DatePicker* picker, TypedDate::Field field) {
    // The position depends on the locale's order: the month is field 0 in en_US, the day in de_DE,
    // and the year in sv_SE.
    return picker->typedDate().fieldIndex(field);
}

// Moves from the field the picker has selected to another with Tab or Shift+Tab.
void tabToField(DatePicker* picker, int field) {
    // Each loop sends at most as many presses as the picker has fields. If a Tab no longer moves
    // the selection, the loop ends and the comparison below fails, so the test does not hang.
    const qsizetype fields = picker->typedDate().fields().size();
    for (qsizetype key = 0; key < fields && picker->currentField() < field; ++key)
        QTest::keyClick(picker, Qt::Key_Tab);
    for (qsizetype key = 0; key < fields && picker->currentField() > field; ++key)
        QTest::keyClick(picker, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(picker->currentField(), field);
}

// The keyboards the dates are typed on: the first three with every way of typing a date.
const QList<KeyboardLayout>& layouts() {
    // Built once. The data rows store an index into this list, so the order matters: us is 0, fr 1
    // and de 4. Only indices below 3 get the extra rows of aDateIsWhatWasTyped.
    static const QList<KeyboardLayout> all{
        KeyboardLayout::us(),
        KeyboardLayout::fr(),
        KeyboardLayout::es(),
        KeyboardLayout::it(),
        KeyboardLayout::de(),
        KeyboardLayout::us().withKeypadDigits(),
        KeyboardLayout::fr().withCapsLockFirst(),
    };
    return all;
}

// Moves from the field the picker has selected to another with the Left and Right keys, or
// those of the keypad, which a keyboard sends marked as the keypad's.
void arrowToField(DatePicker* picker, int field, bool keypad) {
    // With KeypadModifier set, the same keys arrive as the keypad's arrows.
    const Qt::KeyboardModifiers modifiers = keypad ? Qt::KeypadModifier : Qt::NoModifier;
    const qsizetype fields = picker->typedDate().fields().size();
    for (qsizetype key = 0; key < fields && picker->currentField() < field; ++key)
        QTest::keyClick(picker, Qt::Key_Right, modifiers);
    for (qsizetype key = 0; key < fields && picker->currentField() > field; ++key)
        QTest::keyClick(picker, Qt::Key_Left, modifiers);
    QCOMPARE(picker->currentField(), field);
}

// Tabs on until the focus leaves the picker, which it does from its last field.
void tabOutOf(DatePicker* picker) {
    // From the first field it takes one Tab per field to leave, so there is at most one press more
    // than the number of fields. Each key goes to whichever widget has the focus at that moment.
    for (int field = 0; field <= picker->typedDate().fields().size() && picker->hasFocus(); ++field)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(!picker->hasFocus());
}

// Tabs into the picker from the control before it.
void tabInto(frmFind& window, DatePicker* picker) {
    // The tab order runs from cmbFolderType to DTStart to DTEnd. A Tab from the combo box enters
    // DTStart, and DTEnd is entered by tabbing out of DTStart. The caller checks where the focus
    // lands and that the first field is selected.
    if (picker == window.DTStart) {
        QTest::keyClick(window.cmbFolderType, Qt::Key_Tab);
    } else {
        window.DTStart->setFocus(Qt::TabFocusReason);
        tabOutOf(window.DTStart);
    }
}

// Comes back into the picker with Shift+Tab from the control after it.
void backtabInto(frmFind& window, DatePicker* picker) {
    // The control after DTStart is DTEnd, and the control after DTEnd is the search text mlocate.
    // Shift+Tab from there lands in the picker's last field, which aDateIsWhatWasTyped checks.
    QWidget* after = picker == window.DTStart ? static_cast<QWidget*>(window.DTEnd)
                                              : static_cast<QWidget*>(window.mlocate);
    after->setFocus(Qt::TabFocusReason);
    QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
}

// Turns the mouse wheel by whole notches over a field of the picker, as the window system
// sends it: a wheel event from outside the program, forwards (positive) or back.
void turnWheelOverField(DatePicker* picker, int field, int notches) {
    const QPoint at = pointInField(picker, field);
    // One notch is DefaultDeltasPerStep, 120, of angle delta, so notches of -2 send -240. The
    // pixel delta stays empty and the direction is not inverted.
    QWheelEvent wheel(at, picker->mapToGlobal(at), QPoint(),
                      QPoint(0, notches * QWheelEvent::DefaultDeltasPerStep), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Marked spontaneous, the event reads as coming from the window system. notify then hands it
    // straight to the picker, without going through the event queue.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::instance()->notify(picker, &wheel);
}

// Drops the calendar down with the picker's button and clicks a day of the month it shows.
void pickInCalendar(DatePicker* picker, int day) {
    // The drop-down button is found by its object name among the picker's children.
    QTest::mouseClick(picker->findChild<QToolButton*>(QStringLiteral("calendarButton")),
                      Qt::LeftButton);
    // The popup may appear after the click returns, hence the retrying check.
    QTRY_VERIFY(picker->calendar()->isVisible());
    // The days grid of QCalendarWidget is its QTableView child.
    auto* days = picker->calendar()->findChild<QTableView*>();
    QVERIFY(days);
    // A day from the 14th to the 21st is shown once, whatever the month, past the row of the
    // week's days and the column of the weeks' numbers.
    const QString text = picker->calendar()->locale().toString(day);
    // Starting at row 1 and column 1 skips those headers. The text compared is the day written in
    // the calendar's locale, as the cells show it.
    for (int row = 1; row < days->model()->rowCount(); ++row) {
        for (int column = 1; column < days->model()->columnCount(); ++column) {
            const QModelIndex cell = days->model()->index(row, column);
            if (cell.data().toString() == text) {
                QTest::mouseClick(days->viewport(), Qt::LeftButton, {},
                                  days->visualRect(cell).center());
                // The popup closing confirms that the click picked the day.
                QTRY_VERIFY(!picker->calendar()->isVisible());
                return;
            }
        }
    }
    // Reached only when no cell shows the day.
    QFAIL("The calendar does not show the day.");
}

// The text with its digits 0 to 9 written in the digits of a script, from its zero.
QString inDigitsOf(const QString& text, char32_t zero) {
    // Each digit becomes zero plus its value, so with a zero Z, "17" becomes Z+1 followed by Z+7,
    // and other characters are copied. A zero above U+FFFF yields surrogate pairs, two UTF-16
    // units per digit.
    QString written;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            const char32_t digit = zero + (c.unicode() - u'0');
            written += QString::fromUcs4(&digit, 1);
        } else {
            written += c;
        }
    }
    return written;
}

} // namespace

// Test slots that QTest runs. Each slot ending in _data fills the rows that the slot of the same
// name without the suffix reads one at a time with QFETCH. Every test builds its own
// FindWindowUnderTest, so no window or data is carried from one test to the next.
class TestFindSearch : public QObject {
    Q_OBJECT

private slots:
    // Two-digit years are read around today.
    void init() { Clock::setToday(QDate(2026, 3, 10)); }
    // Undoes init by setting a null date as today.
    void cleanup() { Clock::setToday(QDate()); }

    // Columns: the kind chosen, whole word or pattern, the text, the index of the active option (1
    // is active only and 2 inactive only, as the row names read), a location node or an empty
    // string for none, and the expected paths in order.
    void findsTheRowsOfTheRequest_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("active");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QStringList>("expected");

        const QString doc = QStringLiteral("Document");
        // Path of a document in the 2003 Taxes folder, with names joined by backslashes as paths()
        // returns them.
        const auto taxes = [](const char* name) {
            return QStringLiteral("Ann\\Desk\\Taxes\\2003\\") + QLatin1String(name);
        };
        const QString billsSmith = QStringLiteral("Ann\\Desk\\Bills\\2003\\Smith");
        const QString boSmith = QStringLiteral("Bo\\Shelf\\Taxes\\2003\\Smith");
        // A pattern without wildcards matches names that begin with it, in any letter case and
        // under every owner, "Smi" itself included.
        QTest::newRow("pattern Smi: names that begin with it")
            << doc << false << "Smi" << 0 << QString()
            << QStringList{billsSmith, taxes("Smi"), taxes("Smith"), taxes("Smithers"), boSmith};
        QTest::newRow("pattern *smith: anywhere in the name")
            << doc << false << "*smith" << 0 << kTaxes2003
            << QStringList{taxes("Blacksmith"), taxes("Smith"), taxes("Smithers")};
        QTest::newRow("whole word Smith")
            << doc << true << "Smith" << 0 << kTaxes2003 << QStringList{taxes("Smith")};
        QTest::newRow("whole word Smi is not Smith")
            << doc << true << "smi" << 0 << kTaxes2003 << QStringList{taxes("Smi")};
        QTest::newRow("whole word 50% finds it")
            << doc << true << "50%" << 0 << QString() << QStringList{taxes("50%")};
        QTest::newRow("pattern 50 finds 50%")
            << doc << false << "50" << 0 << QString() << QStringList{taxes("50%")};
        // The % is taken literally. No name begins with "S%", so there are no rows.
        QTest::newRow("percent sign is no wildcard")
            << doc << false << "S%" << 0 << QString() << QStringList{};
        // Names are matched from their start: a B or a 5 followed by any one character picks 50%
        // and Blacksmith.
        QTest::newRow("pattern characters keep their meaning")
            << doc << false << "[B5]?" << 0 << kTaxes2003
            << QStringList{taxes("50%"), taxes("Blacksmith")};
        // Of the four names beginning with Smith, active 1 keeps two; active 2 in the next row
        // keeps the other two.
        QTest::newRow("active only") << doc << false << "Smith" << 1 << QString()
                                     << QStringList{billsSmith, taxes("Smithers")};
        QTest::newRow("inactive only")
            << doc << false << "Smith" << 2 << QString() << QStringList{taxes("Smith"), boSmith};
        // The hanging folder node keeps only documents below that Taxes folder. The Smith under
        // Bills and the one in the other owner's Taxes folder drop out.
        QTest::newRow("hanging folder location excludes a same-named folder elsewhere")
            << doc << false << "Smith" << 0 << QStringLiteral("Hanging Folder: Ann|Desk|Taxes")
            << QStringList{taxes("Smith"), taxes("Smithers")};
        // An owner node keeps only that owner's documents.
        QTest::newRow("owner location")
            << doc << true << "Smith" << 0 << QStringLiteral("Folder Owner: Bo")
            << QStringList{boSmith};
        // The text is matched against the Comments column. Without a leading * the comment must
        // begin with the text; the next row's * lets it appear anywhere.
        QTest::newRow("comments that begin with the text")
            << QStringLiteral("Comments in Documents") << false << "invoice" << 0 << QString()
            << QStringList{taxes("Smi"), taxes("Smith")};
        QTest::newRow("comments that hold the text")
            << QStringLiteral("Comments in Documents") << false << "*invoice" << 1 << QString()
            << QStringList{taxes("Smi"), taxes("Smithers")};
        // File folder searches give one row per folder, four names deep.
        QTest::newRow("one row per file folder")
            << QStringLiteral("File Folder") << false << "2003" << 0 << QString()
            << QStringList{QStringLiteral("Ann\\Desk\\Bills\\2003"),
                           QStringLiteral("Ann\\Desk\\Taxes\\2003"),
                           QStringLiteral("Bo\\Shelf\\Taxes\\2003")};
        // This kind disables the active options, so the row's value 2 is set without a click and
        // changes nothing.
        QTest::newRow("hanging folders of one owner, active filter ignored")
            << QStringLiteral("Hanging Folder") << false << "T" << 2
            << QStringLiteral("Folder Owner: Ann")
            << QStringList{QStringLiteral("Ann\\Desk\\Taxes")};
        QTest::newRow("every cabinet")
            << QStringLiteral("File Cabinet") << false << "*" << 0 << QString()
            << QStringList{QStringLiteral("Ann\\Desk"), QStringLiteral("Bo\\Shelf")};
    }

    void findsTheRowsOfTheRequest() {
        QFETCH(QString, kind);
        QFETCH(bool, wholeWord);
        QFETCH(QString, text);
        QFETCH(int, active);
        QFETCH(QString, location);
        QFETCH(QStringList, expected);

        FindWindowUnderTest find;
        frmFind& window = find.open();
        find.chooseKind(kind);
        find.typeText(text);
        // Index 0 of optPatternMatching is whole word, and index 1 is pattern matching.
        QTest::mouseClick(window.optPatternMatching[wholeWord ? 0 : 1], Qt::LeftButton);
        // A click on a button inside a disabled frame does nothing. In that case the option is
        // checked directly, to show that the search ignores it.
        if (window.frmActiveDocuments->isEnabled())
            QTest::mouseClick(window.optActiveDocumentsOnly[active], Qt::LeftButton);
        else
            window.optActiveDocumentsOnly[active]->setChecked(true);
        // Rows with an empty location expect matches from every owner.
        find.clickNode(location);
        find.pressFind();
        // Number of leading columns joined into each path: owner, cabinet, hanging folder, file
        // folder and document for the document kinds, and fewer for the kinds above them, matching
        // the headers that showsTheColumnsAndDescriptionOfTheKind lists.
        const int names = kind == QLatin1String("File Folder")      ? 4
                          : kind == QLatin1String("Hanging Folder") ? 3
                          : kind == QLatin1String("File Cabinet")   ? 2
                                                                    : 5;
        QCOMPARE(find.paths(names), expected);
        // The count label starts with a space and is singular up to 1: " 0 object found.", " 1
        // object found.", " 2 objects found.".
        QCOMPARE(window.lblObjectCount->text(),
                 QLatin1Char(' ') + QString::number(expected.size()) +
                     (expected.size() <= 1 ? QStringLiteral(" object found.")
                                           : QStringLiteral(" objects found.")));
        // Status panel 1 repeats the label.
        QCOMPARE(window.statusPanelText(1), window.lblObjectCount->text());
    }

    // Names are stored with their special characters written as letter codes; the search text
    // finds them as the user reads them. In a pattern, a set of one character stands for that
    // character itself, the only way to write a [, * or ? that is no wildcard; after a *
    // wildcard such an asterisk may be any of the name's, the first stored otherwise.
    void findsNamesThatHoldSpecialCharacters_data() {
        // Columns: the kind, whole word or pattern, the text, and the document names expected,
        // sorted.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        const QString doc = QStringLiteral("Document");
        QTest::newRow("whole word 50% off") << doc << true << "50% off" << QStringList{"50% off"};
        QTest::newRow("pattern 50% off") << doc << false << "50% off" << QStringList{"50% off"};
        QTest::newRow("pattern 50%") << doc << false << "50%" << QStringList{"50%", "50% off"};
        QTest::newRow("pattern holding %") << doc << false << "*% o" << QStringList{"50% off"};
        QTest::newRow("whole word Box [A]") << doc << true << "Box [A]" << QStringList{"Box [A]"};
        QTest::newRow("pattern Box [[]A]") << doc << false << "Box [[]A]" << QStringList{"Box [A]"};
        QTest::newRow("pattern Box [[]") << doc << false << "Box [[]" << QStringList{"Box [A]"};
        // Here [A] is a set that matches the letter A, so Box A1 is found and Box [A] is not.
        QTest::newRow("a set keeps its meaning")
            << doc << false << "Box [A]" << QStringList{"Box A1"};
        // A ] with no [ before it is an ordinary character.
        QTest::newRow("a ] outside a set") << doc << false << "*A]" << QStringList{"Box [A]"};
        QTest::newRow("whole word Letter [")
            << doc << true << "Letter [" << QStringList{"Letter ["};
        QTest::newRow("whole word with asterisks")
            << doc << true << "2*3*4" << QStringList{"2*3*4"};
        QTest::newRow("pattern with both asterisks")
            << doc << false << "2[*]3[*]" << QStringList{"2*3*4"};
        // The second literal asterisk must be followed by 5, but 2*3*4 has 4 there.
        QTest::newRow("pattern with a later asterisk")
            << doc << false << "2[*]3[*]5" << QStringList{};
        QTest::newRow("pattern Box[?]") << doc << false << "Box[?]" << QStringList{"Box?"};
        QTest::newRow("pattern Box[*]") << doc << false << "Box[*]" << QStringList{"Box*"};
        // After the leading *, the literal asterisk may be the name's second one, as in x*y*z, or
        // its only one, as in y*z.
        QTest::newRow("an asterisk after a wildcard, first or later in the name")
            << doc << false << "*y[*]z" << QStringList{"x*y*z", "y*z"};
        QTest::newRow("comments") << QStringLiteral("Comments in Documents") << false
                                  << "[[]urgent]" << QStringList{"Letter ["};
    }

    void findsNamesThatHoldSpecialCharacters() {
        QFETCH(QString, kind);
        QFETCH(bool, wholeWord);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        FindWindowUnderTest find;
        // Extra documents in one 2006 folder, added before the window opens. addRow takes the path
        // with '/' between names.
        for (const char* name : {"50% off", "Box [A]", "Box A1", "2*3*4", "Box?", "BoxA", "Box1",
                                 "Box*", "x*y*z", "y*z"})
            find.folder.addRow(QStringLiteral("Cy/Files/Misc/2006/") + QLatin1String(name));
        // The comment is stored as written by EncodeSpecialChars, so the comments search has to
        // match it as "[urgent] reply".
        find.folder.addRow(
            QStringLiteral("Cy/Files/Misc/2006/Letter ["),
            {{QStringLiteral("Comments"), EncodeSpecialChars(QStringLiteral("[urgent] reply"))}});
        frmFind& window = find.open();
        find.chooseKind(kind);
        find.typeText(text);
        QTest::mouseClick(window.optPatternMatching[wholeWord ? 0 : 1], Qt::LeftButton);
        // Message boxes are counted from here on. A count of 0 shows that none of these texts is
        // refused as an invalid pattern.
        ScriptedMessages boxes;
        find.pressFind();
        QCOMPARE(boxes.count(), 0);
        QStringList found;
        // Cell 4 of the backslash-joined row is the document name. Sorting makes the order of the
        // rows irrelevant.
        for (int row = 0; row < find.rowCount(); ++row)
            found.append(find.rowText(row).section(QLatin1Char('\\'), 4, 4));
        found.sort();
        QCOMPARE(found, expected);
    }

    // The columns of each kind and the description that the print window takes over.
    void showsTheColumnsAndDescriptionOfTheKind() {
        FindWindowUnderTest find;
        frmFind& window = find.open();
        find.chooseKind(QStringLiteral("Comments in Documents"));
        find.typeText(QStringLiteral("half"));
        find.pressFind();
        // Eight columns for comments: the five path names, Active?, Doc. Date and Comments.
        QCOMPARE(find.headers(),
                 (QStringList{"Folder Owner", "File Cabinet", "Hanging Folder", "File Folder",
                              "Document", "Active?", "Doc. Date", "Comments"}));
        QCOMPARE(find.rowCount(), 1);
        // An empty cell, here the date, leaves two backslashes side by side.
        QCOMPARE(find.rowText(0), QStringLiteral("Ann\\Desk\\Taxes\\2003\\50%\\YES\\\\half"));
        // The description names the kind and the text. For documents the kind is singular; for
        // hanging folders and cabinets, further down, it is plural.
        QCOMPARE(gSelectedRecordsText, QStringLiteral("Document = half"));

        find.chooseKind(QStringLiteral("Hanging Folder"));
        find.typeText(QStringLiteral("Bills"));
        find.pressFind();
        QCOMPARE(find.headers(), (QStringList{"Folder Owner", "File Cabinet", "Hanging Folder"}));
        QCOMPARE(find.rowText(0), QStringLiteral("Ann\\Desk\\Bills"));
        QCOMPARE(gSelectedRecordsText, QStringLiteral("Hanging Folders = Bills"));
        QCOMPARE(window.lblObjectCount->text(), QStringLiteral(" 1 object found."));

        // A search with no rows keeps the kind's three headers and reports " 0 object found.".
        find.typeText(QStringLiteral("Nothing"));
        find.pressFind();
        QCOMPARE(find.rowCount(), 0);
        QCOMPARE(find.headers().size(), 3);
        QCOMPARE(window.lblObjectCount->text(), QStringLiteral(" 0 object found."));

        find.chooseKind(QStringLiteral("File Cabinet"));
        // * as a cabinet name lists every cabinet.
        find.typeText(QStringLiteral("*"));
        find.pressFind();
        QCOMPARE(window.lblObjectCount->text(), QStringLiteral(" 2 objects found."));
        QCOMPARE(gSelectedRecordsText, QStringLiteral("File Cabinets = *"));
    }

    // Both days of the range are included, a date stored with a time of day (older and foreign
    // files) by its day, and the user's locale changes nothing.
    void findsDocumentsDatedInTheRange_data() {
        // Columns: the default locale, and the stored text that replaces every date of 2004-03-31
        // before the window opens.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("lastDayStored");
        QTest::newRow("en_US") << "en_US"
                               << "2004-03-31";
        QTest::newRow("de_DE") << "de_DE"
                               << "2004-03-31";
        QTest::newRow("a time of day on the last day") << "en_US"
                                                       << "2004-03-31 16:45:00";
    }

    void findsDocumentsDatedInTheRange() {
        QFETCH(QString, locale);
        QFETCH(QString, lastDayStored);
        // Default-constructed, previous holds the default locale from before setDefault. It is put
        // back right after the search, before the results are compared.
        const QLocale previous;
        QLocale::setDefault(QLocale(locale));
        FindWindowUnderTest find;
        // Rewrites every stored date of 2004-03-31 to the row's text, so the last row stores that
        // day with a time of day.
        find.folder.sql(QStringLiteral("UPDATE records SET Document_Date = ? WHERE Document_Date "
                                       "= '2004-03-31'"),
                        {lastDayStored});
        frmFind& window = find.open();
        find.chooseKind(QStringLiteral("Document with Document Dates"));
        QVERIFY(window.DTStart->isEnabled() && window.DTEnd->isEnabled());
        // Each picker takes the date typed into its fields, shown in the user's locale.
        for (const auto& [picker, date] :
             {std::pair{window.DTStart, QDate(2004, 3, 1)}, {window.DTEnd, QDate(2004, 3, 31)}}) {
            // Entered with tab focus, the picker selects its first field, and tabToField moves on
            // from there.
            picker->setFocus(Qt::TabFocusReason);
            // Year and month first, so the day is never cut to a shorter month.
            for (const auto& [field, value] : {std::pair{TypedDate::Field::Year, date.year()},
                                               {TypedDate::Field::Month, date.month()},
                                               {TypedDate::Field::Day, date.day()}}) {
                tabToField(picker, fieldOf(picker, field));
                // Each value is typed zero-padded: 2004, 03, 01 for the start, and 2004, 03, 31
                // for the end.
                QTest::keyClicks(picker, QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')));
            }
            QCOMPARE(picker->date(), date);
        }
        // * matches every name, so only the date range decides which rows appear.
        find.typeText(QStringLiteral("*"));
        find.pressFind();
        QLocale::setDefault(previous);
        // The same three rows in every locale and for either stored form of the last day.
        QCOMPARE(find.paths(5), (QStringList{QStringLiteral("Ann\\Desk\\Bills\\2003\\Smith"),
                                             QStringLiteral("Ann\\Desk\\Taxes\\2003\\Smi"),
                                             QStringLiteral("Ann\\Desk\\Taxes\\2003\\Smith")}));
        // Column 6 is Doc. Date. Its text is ten characters long in the de_DE row too.
        QCOMPARE(find.rowText(0).section(QLatin1Char('\\'), 6, 6).size(), 10); // MM/dd/yyyy
    }

    // A date typed whole, from the picker's first field, is taken as typed, whatever the picker
    // showed before: also a day that the month shown (April, February) does not have, and a day
    // of 30 or 31 in a month shown as February, which has no day that begins with 3. Only a day
    // the month typed cannot have becomes its last day.
    void takesADateTypedWhole_data() {
        // Columns: the locale, the date typed first when it differs from kDesignDate, the text
        // typed whole, whether the picker is clicked into rather than tabbed into, and the date
        // expected.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("clicked");
        QTest::addColumn<QDate>("date");
        const QDate newYear(2025, 1, 1);
        const QDate yearEnd(2024, 12, 31);
        const QDate leapDay(2024, 2, 29);
        const QDate marchEnd(2024, 3, 31);
        QTest::newRow("C, tabbed into") << "C" << kDesignDate << "01 Jan 2025" << false << newYear;
        QTest::newRow("en_US, tabbed into")
            << "en_US" << kDesignDate << "01/01/2025" << false << newYear;
        QTest::newRow("de_DE, tabbed into")
            << "de_DE" << kDesignDate << "01.01.2025" << false << newYear;
        QTest::newRow("C, clicked into") << "C" << kDesignDate << "01 Jan 2025" << true << newYear;
        QTest::newRow("de_DE, clicked into")
            << "de_DE" << kDesignDate << "01.01.2025" << true << newYear;
        QTest::newRow("C, 31 Dec") << "C" << kDesignDate << "31 Dec 2024" << false << yearEnd;
        QTest::newRow("C, 29 Feb") << "C" << kDesignDate << "29 Feb 2024" << false << leapDay;
        QTest::newRow("C, 31 Mar") << "C" << kDesignDate << "31 Mar 2024" << false << marchEnd;
        QTest::newRow("en_US, 31 Dec")
            << "en_US" << kDesignDate << "12/31/2024" << false << yearEnd;
        QTest::newRow("en_US, 29 Feb")
            << "en_US" << kDesignDate << "02/29/2024" << false << leapDay;
        QTest::newRow("en_US, 31 Mar")
            << "en_US" << kDesignDate << "03/31/2024" << false << marchEnd;
        QTest::newRow("de_DE, 31 Dec")
            << "de_DE" << kDesignDate << "31.12.2024" << false << yearEnd;
        QTest::newRow("de_DE, 29 Feb")
            << "de_DE" << kDesignDate << "29.02.2024" << false << leapDay;
        QTest::newRow("de_DE, 31 Mar")
            << "de_DE" << kDesignDate << "31.03.2024" << false << marchEnd;
        QTest::newRow("de_DE, 31 Mar, clicked into")
            << "de_DE" << kDesignDate << "31.03.2024" << true << marchEnd;
        // Without separators over February: the 3 of a typed 03 is the day's second digit, so
        // the digit after it is the next field's.
        QTest::newRow("en_US, 02031999 over 29 Feb")
            << "en_US" << leapDay << "02031999" << true << QDate(1999, 2, 3);
        QTest::newRow("de_DE, 03021999 over 29 Feb")
            << "de_DE" << leapDay << "03021999" << true << QDate(1999, 2, 3);
        QTest::newRow("sv_SE, 19990203 over 29 Feb")
            << "sv_SE" << leapDay << "19990203" << true << QDate(1999, 2, 3);
        // Typed exactly as the picker shows it, separators of more than one character too.
        const QDate may17(2023, 5, 17);
        QTest::newRow("hu_HU, as shown")
            << "hu_HU" << kDesignDate << "2023. 05. 17." << false << may17;
        QTest::newRow("hu_HU, as shown, clicked into")
            << "hu_HU" << kDesignDate << "2023. 05. 17." << true << may17;
        QTest::newRow("ko_KR, as shown")
            << "ko_KR" << kDesignDate << "2023. 05. 17." << false << may17;
        QTest::newRow("en_US, as shown")
            << "en_US" << kDesignDate << "05/17/2023" << false << may17;
        QTest::newRow("sv_SE, as shown")
            << "sv_SE" << kDesignDate << "2023-05-17" << false << may17;
        QTest::newRow("sv_SE, as shown, clicked into")
            << "sv_SE" << kDesignDate << "2023-05-17" << true << may17;

        // Typed over a date typed before, after a click into the first field, as after a search.
        struct Typed {
            int day;
            int month;
            int year;
            QDate date;
        };
        // Only the last date, 31 February 2023, is a day its month cannot have, so it becomes 28
        // February. The others stand whatever month the picker showed.
        const Typed dates[] = {{31, 12, 2024, yearEnd},
                               {30, 3, 2024, QDate(2024, 3, 30)},
                               {31, 5, 2023, QDate(2023, 5, 31)},
                               {31, 2, 2023, QDate(2023, 2, 28)}};
        // Three locales, three dates shown before, and four dates typed give 36 rows, named like
        // "en_US, 12/31/2024 over 2024-02-29".
        for (const char* locale : {"C", "en_US", "de_DE"}) {
            for (const QDate& start : {leapDay, QDate(2023, 2, 28), kDesignDate}) {
                for (const Typed& date : dates) {
                    const QString typed = typedDate(locale, date.day, date.month, date.year);
                    QTest::addRow("%s, %s over %s", locale, qPrintable(typed),
                                  qPrintable(start.toString(Qt::ISODate)))
                        << locale << start << typed << true << date.date;
                }
            }
        }
    }

    void takesADateTypedWhole() {
        QFETCH(QString, locale);
        QFETCH(QDate, start);
        QFETCH(QString, typed);
        QFETCH(bool, clicked);
        QFETCH(QDate, date);
        // The default locale lasts until the test returns, also when a failed check returns early.
        const LocaleScope scope(locale);
        // Built with false, as in every picker test here, and opened by openOnTheDateRange.
        FindWindowUnderTest find(false);
        openOnTheDateRange(find);
        frmFind& window = *find.window;
        // Both pickers go through the same steps, one after the other.
        for (DatePicker* picker : {window.DTStart, window.DTEnd}) {
            QCOMPARE(picker->date(), kDesignDate);
            // The kDesignDate rows type over the date the window opens with. The other rows first
            // type their start date in full.
            if (start != kDesignDate) {
                picker->setFocus(Qt::TabFocusReason);
                QTest::keyClicks(picker, typedDate(locale, start));
                QCOMPARE(picker->date(), start);
            }
            if (clicked) {
                // A click between the first field's two digits leaves the cursor inside it.
                clickField(picker, 0);
            } else {
                // Tabbed into, the picker selects its text, which typing replaces.
                picker->setFocus(Qt::TabFocusReason);
            }
            // keyClicks sends each character of the text as its own key.
            QTest::keyClicks(picker, typed);
            QCOMPARE(picker->date(), date);
            // The calendar drops down on the date typed.
            QTest::keyClick(picker, Qt::Key_Down, Qt::AltModifier);
            QVERIFY(picker->calendar()->isVisible());
            QCOMPARE(picker->calendar()->selectedDate(), date);
            // Escape closes the calendar without changing the date.
            QTest::keyClick(picker->calendar(), Qt::Key_Escape);
            QVERIFY(!picker->calendar()->isVisible());
            // Leaving the picker rewrites its text in the locale's full form, as typedDate writes
            // it.
            tabOutOf(picker);
            QCOMPARE(picker->text(), typedDate(locale, date));
            QCOMPARE(picker->date(), date);
        }
    }

    // A day cut to the month's last day gives way to a day typed again in its place, and an
    // arrow key steps from the date shown: neither brings the day first typed back.
    void aCutDayGivesWayToWhatFollows_data() {
        // Columns: the day typed again, or an empty string to skip it; the date after that; and
        // the date after one Up in the month field.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("retyped");
        QTest::addColumn<QDate>("before");
        QTest::addColumn<QDate>("stepped");
        // Typed as 31 February 2023, the day becomes the 28th. Typing 15 again gives the 15th, and
        // Up then gives 15 March. Without it, Up from 28 February gives 28 March, not the 31st
        // typed first.
        for (const char* locale : {"C", "en_US", "de_DE"}) {
            QTest::addRow("%s, the day typed again", locale)
                << locale << "15" << QDate(2023, 2, 15) << QDate(2023, 3, 15);
            QTest::addRow("%s, the month stepped", locale)
                << locale << "" << QDate(2023, 2, 28) << QDate(2023, 3, 28);
        }
    }

    void aCutDayGivesWayToWhatFollows() {
        QFETCH(QString, locale);
        QFETCH(QString, retyped);
        QFETCH(QDate, before);
        QFETCH(QDate, stepped);
        const LocaleScope scope(locale);
        FindWindowUnderTest find(false);
        openOnTheDateRange(find);
        frmFind& window = *find.window;
        DatePicker* picker = window.DTStart;
        picker->setFocus(Qt::TabFocusReason);
        // 29 February 2024 first, so the picker shows February when the whole date is typed over
        // it from the first field.
        QTest::keyClicks(picker, typedDate(locale, QDate(2024, 2, 29)));
        clickField(picker, 0);
        QTest::keyClicks(picker, typedDate(locale, 31, 2, 2023));
        QCOMPARE(picker->date(), QDate(2023, 2, 28));
        if (!retyped.isEmpty()) {
            clickField(picker, fieldOf(picker, TypedDate::Field::Day));
            QTest::keyClicks(picker, retyped);
        }
        QCOMPARE(picker->date(), before);
        // Up in the month field steps the month by one and keeps the day shown.
        clickField(picker, fieldOf(picker, TypedDate::Field::Month));
        QTest::keyClick(picker, Qt::Key_Up);
        QCOMPARE(picker->date(), stepped);
        QCOMPARE(picker->text(), typedDate(locale, stepped));
    }

    // A day typed before its month stands once the month allows it, whatever the order of the
    // fields: the 30th typed while the picker shows February is the 30th of the April typed
    // next. The user reaches the fields with Tab and Shift+Tab, from the first field that
    // tabbing into the picker selects, or with a click.
    void keepsADayTypedBeforeItsMonth_data() {
        // Columns: the locale, click or Tab to reach a field, the day and the month typed, and the
        // date expected. The year stays 2024 from the leap day typed first.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("clicked");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QDate>("date");
        // Day first, month first, and the day last.
        for (const char* locale : {"de_DE", "en_US", "sv_SE", "hu_HU", "ko_KR", "ja_JP", "zh_CN"}) {
            for (const bool clicked : {false, true}) {
                const char* how = clicked ? "clicks" : "Tab";
                QTest::addRow("%s, 30 then April, %s", locale, how) << locale << clicked << "30"
                                                                    << "04" << QDate(2024, 4, 30);
                QTest::addRow("%s, 31 then March, %s", locale, how) << locale << clicked << "31"
                                                                    << "03" << QDate(2024, 3, 31);
            }
        }
        // April has no 31st, so the day typed first becomes April's last day.
        QTest::newRow("sv_SE, 31 then April, Tab") << "sv_SE" << false << "31"
                                                   << "04" << QDate(2024, 4, 30);
    }

    void keepsADayTypedBeforeItsMonth() {
        QFETCH(QString, locale);
        QFETCH(bool, clicked);
        QFETCH(QString, day);
        QFETCH(QString, month);
        QFETCH(QDate, date);
        const LocaleScope scope(locale);
        FindWindowUnderTest find(false);
        openOnTheDateRange(find);
        DatePicker* picker = find.window->DTStart;
        picker->setFocus(Qt::TabFocusReason);
        // The leap day makes the picker show February, which has no 30th or 31st.
        QTest::keyClicks(picker, typedDate(locale, QDate(2024, 2, 29)));
        QCOMPARE(picker->date(), QDate(2024, 2, 29));
        // The user comes back to the picker, which selects its first field.
        find.window->mlocate->setFocus(Qt::TabFocusReason);
        picker->setFocus(Qt::TabFocusReason);
        // The day first, then the month, each reached the way the row says.
        for (const auto& [field, typed] :
             {std::pair{TypedDate::Field::Day, day}, {TypedDate::Field::Month, month}}) {
            if (clicked)
                clickField(picker, fieldOf(picker, field));
            else
                tabToField(picker, fieldOf(picker, field));
            // Confirms that the click or Tab reached the field before anything is typed.
            QCOMPARE(picker->currentField(), fieldOf(picker, field));
            QTest::keyClicks(picker, typed);
        }
        QCOMPARE(picker->date(), date);
        tabOutOf(picker);
        QCOMPARE(picker->text(), typedDate(locale, date));
        QCOMPARE(picker->date(), date);
    }

    // Once the focus leaves a picker, or the Find button's key runs the search from it, the
    // picker shows the date it holds, whatever was typed into it, and the search runs on that
    // date: here the end of the range, from 1 January 1999.
    void showsTheDateItHoldsOnceLeft_data() {
        // Columns: the locale, the text typed into DTEnd, Tab out or Alt+F, the date DTEnd must
        // hold afterwards, and the document names found from 1 January 1999 up to that date.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("tabbedOut");
        QTest::addColumn<QDate>("held");
        QTest::addColumn<QStringList>("found");
        const QStringList leapDay{QStringLiteral("Blacksmith")};
        const QStringList none;
        // Each case runs twice: left with Tab, and searched with Alt+F. The found lists follow the
        // held end date: 3 February finds none, 29 February finds Blacksmith, and 1 March also
        // finds Smi.
        for (const bool tabbedOut : {true, false}) {
            const char* how = tabbedOut ? "Tab" : "Alt+F";
            QTest::addRow("en_US, a day ended early, then a short year, %s", how)
                << "en_US"
                << "0231999" << tabbedOut << QDate(2004, 2, 29) << leapDay;
            QTest::addRow("en_US, a day ended early, %s", how)
                << "en_US"
                << "023" << tabbedOut << QDate(2004, 2, 3) << none;
            QTest::addRow("en_US, a day ended early, then its second digit, %s", how)
                << "en_US"
                << "0230" << tabbedOut << QDate(2004, 2, 29) << leapDay;
            QTest::addRow("de_DE, a day ended early, %s", how)
                << "de_DE"
                << "3" << tabbedOut << QDate(2004, 2, 3) << none;
            QTest::addRow("de_DE, a half typed year, %s", how)
                << "de_DE"
                << "0102200" << tabbedOut << QDate(2004, 2, 1) << none;
            QTest::addRow("sv_SE, a half typed year, %s", how)
                << "sv_SE"
                << "200" << tabbedOut << QDate(2004, 2, 29) << leapDay;
            QTest::addRow("sv_SE, a half typed day, %s", how)
                << "sv_SE"
                << "2004031" << tabbedOut << QDate(2004, 3, 1) << QStringList{"Blacksmith", "Smi"};
            QTest::addRow("hu_HU, a half typed year, %s", how)
                << "hu_HU"
                << "199" << tabbedOut << QDate(2004, 2, 29) << leapDay;
            QTest::addRow("hu_HU, a day ended early, %s", how)
                << "hu_HU"
                << "2004. 02. 3" << tabbedOut << QDate(2004, 2, 3) << none;
        }
    }

    void showsTheDateItHoldsOnceLeft() {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(bool, tabbedOut);
        QFETCH(QDate, held);
        QFETCH(QStringList, found);
        const LocaleScope scope(locale);
        FindWindowUnderTest find;
        openOnTheDateRange(find);
        frmFind& window = *find.window;
        find.typeText(QStringLiteral("*"));
        // The range from 1 January 1999 to 29 February 2004, each date typed whole.
        for (const auto& [picker, date] :
             {std::pair{window.DTStart, QDate(1999, 1, 1)}, {window.DTEnd, QDate(2004, 2, 29)}}) {
            picker->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(picker, typedDate(locale, date));
            QCOMPARE(picker->date(), date);
        }
        // The focus goes to the search text and back, so DTEnd selects its first field before the
        // row's text is typed.
        window.mlocate->setFocus(Qt::TabFocusReason);
        window.DTEnd->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(window.DTEnd, typed);
        if (tabbedOut) {
            tabOutOf(window.DTEnd);
            QCOMPARE(window.DTEnd->text(), typedDate(locale, held));
            find.pressFind();
        } else {
            // The button answers its key with a click a moment later, the focus left where it is.
            QTest::keyClick(window.DTEnd, Qt::Key_F, Qt::AltModifier);
            // The count label stays empty until this window's first search, so text in it shows
            // that the search ran.
            QTRY_VERIFY(!window.lblObjectCount->text().isEmpty());
            QVERIFY(window.DTEnd->hasFocus());
        }
        QCOMPARE(window.DTEnd->text(), typedDate(locale, held));
        QCOMPARE(window.DTEnd->date(), held);
        QStringList names;
        for (int row = 0; row < find.rowCount(); ++row)
            names.append(find.rowText(row).section(QLatin1Char('\\'), 4, 4));
        names.sort();
        QCOMPARE(names, found);
    }

    // The date held is the date typed, on the keyboards of several layouts as they send it (a
    // Shift press before each shifted character, keypad digits, a Caps Lock press), in locales of
    // every order of the fields: typed whole with the locale's separator or another, after Tab or
    // a click; field by field with Tab, or backwards with Shift+Tab; and a day typed before a year
    // whose February is shorter, then its month. Dates as users write them: a two-digit year,
    // once its field is left, is the year of its century around today (1976 to 2075 in 2026);
    // a date written year first; digits written outside the Basic Multilingual Plane; a field
    // emptied with Delete or Backspace keeps its date's value. And the other ways to a date: the
    // mouse wheel over a field, a day picked in the calendar, Shift+Tab out of the first field
    // and back into the last. `typing` is the date before the picker is left.
    void aDateIsWhatWasTyped_data() {
        // Columns: the locale, an index into layouts(), how the date is entered, the entries
        // typed, the date set first, the date after leaving, the text shown then, whether DTEnd is
        // used instead of DTStart, and the date while still typing.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QDate>("over");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("end");
        QTest::addColumn<QDate>("typing");
        // order lists the letters D, M and Y in the order the locale shows the fields. may17 and
        // april30 are those two dates as the locale writes them.
        struct Locale {
            const char* name;
            const char* order;
            const char* may17;
            const char* april30;
        };
        const Locale locales[] = {
            {"en_US", "MDY", "05/17/2023", "04/30/2023"},
            {"en_GB", "DMY", "17/05/2023", "30/04/2023"},
            {"de_DE", "DMY", "17.05.2023", "30.04.2023"},
            {"fr_FR", "DMY", "17/05/2023", "30/04/2023"},
            {"sv_SE", "YMD", "2023-05-17", "2023-04-30"},
            {"hu_HU", "YMD", "2023. 05. 17.", "2023. 04. 30."},
            {"ko_KR", "YMD", "2023. 05. 17.", "2023. 04. 30."},
            {"ja_JP", "YMD", "2023/05/17", "2023/04/30"},
        };
        const QDate may17(2023, 5, 17);
        const QDate april30(2023, 4, 30);
        const QDate leapDay(2024, 2, 29);
        // Arranges day, month and year in the locale's order: for "MDY" with 17, 05, 2023 it gives
        // 05, 17, 2023.
        const auto fields = [](const char* order, const QString& d, const QString& m,
                               const QString& y) {
            QStringList inOrder;
            for (const char* c = order; *c; ++c)
                inOrder.append(*c == 'D' ? d : *c == 'M' ? m : y);
            return inOrder;
        };
        for (int layout = 0; layout < layouts().size(); ++layout) {
            const KeyboardLayout& keyboard = layouts().at(layout);
            // The first three layouts get every way of typing. The others get only the three rows
            // before the continue.
            const bool everyWay = layout < 3;
            for (const Locale& locale : locales) {
                // Starts a row named by locale, keyboard and way, and returns it after the locale
                // and layout columns so the caller can stream the rest.
                const auto row = [&](const char* way) {
                    return &(
                        QTest::addRow("%s, %s, %s", locale.name, keyboard.name.constData(), way)
                        << QString::fromLatin1(locale.name) << layout);
                };
                const QStringList may = fields(locale.order, "17", "05", "2023");
                *row("whole as shown") << "whole" << QStringList{locale.may17} << kDesignDate
                                       << may17 << locale.may17 << false << may17;
                // Tags each field with its letter, in order. For en_US this gives "M:05", "D:17",
                // "Y:2023".
                QStringList inOrder;
                for (const QString& field : may) {
                    const char kind = locale.order[inOrder.size()];
                    inOrder.append(QString(QLatin1Char(kind)) + QLatin1Char(':') + field);
                }
                *row("field by field with Tab") << "fields" << inOrder << kDesignDate << may17
                                                << locale.may17 << false << may17;
                *row("a day before a shorter year, then its month")
                    << "fields" << QStringList{"D:30", "Y:2023", "M:04"} << leapDay << april30
                    << locale.april30 << false << april30;
                if (!everyWay)
                    continue;
                for (const char* arrows : {"arrows", "keypad arrows"}) {
                    *row(qPrintable(QStringLiteral("a day before a shorter year, then its month, "
                                                   "with the %1")
                                        .arg(QLatin1String(arrows))))
                        << arrows << QStringList{"D:30", "Y:2023", "M:04"} << leapDay << april30
                        << locale.april30 << false << april30;
                }
                // The fields joined by other separators: en_US with "-" types "05-17-2023".
                for (const char* separator : {"-", "/", ".", " "}) {
                    *row(qPrintable(QStringLiteral("whole with \"%1\"").arg(separator)))
                        << "whole" << QStringList{may.join(QLatin1String(separator))} << kDesignDate
                        << may17 << locale.may17 << false << may17;
                }
                *row("whole as shown, clicked into")
                    << "click" << QStringList{locale.may17} << leapDay << may17 << locale.may17
                    << false << may17;
                // Reversed, the fields are typed from the last to the first, with tabToField
                // reaching each earlier field by Shift+Tab.
                std::reverse(inOrder.begin(), inOrder.end());
                *row("field by field with Shift+Tab from the last")
                    << "fields" << inOrder << leapDay << may17 << locale.may17 << false << may17;
            }
        }

        // Indices into layouts().
        const int us = 0;
        const int fr = 1;
        const int de = 4;
        // Streams end before typing, the order of the columns, so that callers can leave out end
        // for DTStart.
        const auto add = [](const char* name, const char* locale, int layout, const char* how,
                            const QStringList& typed, const QDate& over, const QDate& date,
                            const QString& shown, const QDate& typing, bool end = false) {
            QTest::newRow(name) << QString::fromLatin1(locale) << layout << QString::fromLatin1(how)
                                << typed << over << date << shown << end << typing;
        };
        const auto text = [](const char* latin1) { return QString::fromLatin1(latin1); };

        // A year typed last is still being typed until the picker is left: the design date's.
        const QDate may17In1999(1999, 5, 17);
        // While the year field is still being typed, the date keeps 1999, kDesignDate's year.
        // Leaving the picker makes 23 the year 2023.
        add("en_US, a two-digit year", "en_US", us, "whole", {"5/17/23"}, kDesignDate, may17,
            text("05/17/2023"), may17In1999);
        add("en_US, a two-digit year, fr", "en_US", fr, "whole", {"5/17/23"}, kDesignDate, may17,
            text("05/17/2023"), may17In1999);
        add("en_US, a two-digit year, the end date", "en_US", us, "whole", {"5/17/23"}, kDesignDate,
            may17, text("05/17/2023"), may17In1999, true);
        add("en_GB, a two-digit year", "en_GB", us, "whole", {"17/05/23"}, kDesignDate, may17,
            text("17/05/2023"), may17In1999);
        add("de_DE, a two-digit year", "de_DE", de, "whole", {"17.05.23"}, kDesignDate, may17,
            text("17.05.2023"), may17In1999);
        // 85 is read as 1985 around today's 2026.
        add("en_US, a two-digit year of the last century", "en_US", us, "whole", {"5/17/85"},
            kDesignDate, QDate(1985, 5, 17), text("05/17/1985"), may17In1999);
        add("de_DE, a two-digit year of the last century, the end date", "de_DE", us, "whole",
            {"17.5.85"}, kDesignDate, QDate(1985, 5, 17), text("17.05.1985"), may17In1999, true);
        add("en_US, the first year around today", "en_US", us, "whole", {"5/17/76"}, kDesignDate,
            QDate(1976, 5, 17), text("05/17/1976"), may17In1999);
        add("en_US, the last year around today", "en_US", us, "whole", {"5/17/75"}, kDesignDate,
            QDate(2075, 5, 17), text("05/17/2075"), may17In1999);
        // A year typed first is left once the month is typed.
        add("ko_KR, a two-digit year", "ko_KR", us, "whole", {"23. 5. 17."}, kDesignDate, may17,
            text("2023. 05. 17."), may17);
        add("ko_KR, the first year around today", "ko_KR", us, "whole", {"76. 5. 17."}, kDesignDate,
            QDate(1976, 5, 17), text("1976. 05. 17."), QDate(1976, 5, 17));
        add("ko_KR, the last year around today", "ko_KR", fr, "whole", {"75. 5. 17."}, kDesignDate,
            QDate(2075, 5, 17), text("2075. 05. 17."), QDate(2075, 5, 17));
        // Tab from the year to the day leaves the year field, so 2023 holds at once. The month is
        // never typed and stays kDesignDate's April.
        add("en_US, a two-digit year left for the day", "en_US", us, "fields", {"Y:23", "D:17"},
            kDesignDate, QDate(2023, 4, 17), text("04/17/2023"), QDate(2023, 4, 17));
        // Three digits, like one, are not taken as a year, so 1999 still holds after leaving.
        add("en_US, three digits are no year", "en_US", us, "whole", {"5/17/202"}, kDesignDate,
            may17In1999, text("05/17/1999"), may17In1999);
        add("en_US, one digit is no year", "en_US", us, "whole", {"5/17/2"}, kDesignDate,
            may17In1999, text("05/17/1999"), may17In1999);

        // A date typed year first in a month-first locale is still read, and is shown again in
        // en_US order.
        add("en_US, year first", "en_US", us, "whole", {"2023-05-17"}, kDesignDate, may17,
            text("05/17/2023"), may17);
        add("de_DE, year first", "de_DE", de, "whole", {"2023-05-17"}, kDesignDate, may17,
            text("17.05.2023"), may17);
        add("fr_FR, year first", "fr_FR", fr, "whole", {"2023-05-17"}, kDesignDate, may17,
            text("17/05/2023"), may17);
        add("fr_FR, year first, the end date", "fr_FR", fr, "whole", {"2023-05-17"}, kDesignDate,
            may17, text("17/05/2023"), may17, true);
        add("en_US, year first with \"/\"", "en_US", us, "whole", {"2023/5/17"}, kDesignDate, may17,
            text("05/17/2023"), may17);
        add("en_GB, year first with \".\"", "en_GB", us, "whole", {"2023.05.17"}, kDesignDate,
            may17, text("17/05/2023"), may17);
        // The month and day run together, with a separator only before the year.
        add("en_US, a month and a day typed together, then the year", "en_US", us, "whole",
            {"0517/2023"}, kDesignDate, may17, text("05/17/2023"), may17);
        add("C, year first", "C", us, "whole", {"2023-05-17"}, kDesignDate, may17,
            text("17 May 2023"), may17);

        // Zeros above U+FFFF, so every digit is a surrogate pair in the text.
        const auto chakma = [](const char* latin1) {
            return inDigitsOf(QString::fromLatin1(latin1), 0x11136);
        };
        const auto adlam = [](const char* latin1) {
            return inDigitsOf(QString::fromLatin1(latin1), 0x1E950);
        };
        add("ccp_BD, whole as shown", "ccp_BD", us, "whole", {chakma("17/05/2023")}, kDesignDate,
            may17, chakma("17/05/2023"), may17);
        // A one-digit month and a two-digit year. The year is still being typed, so 1999 holds
        // until the picker is left.
        add("ccp_BD, as the locale writes it", "ccp_BD", us, "whole", {chakma("17/5/23")},
            kDesignDate, may17, chakma("17/05/2023"), may17In1999);
        add("ccp_BD, field by field with Tab", "ccp_BD", us, "fields",
            {"D:" + chakma("17"), "M:" + chakma("05"), "Y:" + chakma("2023")}, kDesignDate, may17,
            chakma("17/05/2023"), may17);
        // Nothing is typed: the picker is set to 17 May 2023, tabbed into and out of, and its own
        // text in these digits must give back the same date.
        add("ccp_BD, its own text tabbed through", "ccp_BD", us, "fields", {}, may17, may17,
            chakma("17/05/2023"), may17);
        add("ccp_BD, its own text tabbed through, the end date", "ccp_BD", us, "fields", {}, may17,
            may17, chakma("17/05/2023"), may17, true);
        add("ff_Adlm_GN, whole as shown", "ff_Adlm_GN", us, "whole", {adlam("17-05-2023")},
            kDesignDate, may17, adlam("17-05-2023"), may17);
        add("ff_Adlm_GN, its own text tabbed through", "ff_Adlm_GN", us, "fields", {}, may17, may17,
            adlam("17-05-2023"), may17);

        // "D:" empties the day and types nothing, so the date and its text stay the leap day's.
        add("en_US, the day emptied with Delete", "en_US", us, "Delete", {"D:"}, leapDay, leapDay,
            text("02/29/2024"), leapDay);
        add("en_US, the day emptied with Delete, the end date", "en_US", us, "Delete", {"D:"},
            leapDay, leapDay, text("02/29/2024"), leapDay, true);
        add("en_US, the month emptied with Backspace", "en_US", us, "Backspace", {"M:"}, leapDay,
            leapDay, text("02/29/2024"), leapDay);
        add("en_GB, the month emptied with Delete", "en_GB", us, "Delete", {"M:"}, leapDay, leapDay,
            text("29/02/2024"), leapDay);
        add("de_DE, the day emptied with Backspace", "de_DE", us, "Backspace", {"D:"}, leapDay,
            leapDay, text("29.02.2024"), leapDay);
        // Over the 9th, a field read in the place of the one emptied would be a month.
        const QDate ninth(2024, 2, 9);
        add("sv_SE, the month emptied with Delete", "sv_SE", us, "Delete", {"M:"}, ninth, ninth,
            text("2024-02-09"), ninth);
        add("ko_KR, the month emptied with Backspace", "ko_KR", us, "Backspace", {"M:"}, ninth,
            ninth, text("2024. 02. 09."), ninth);
        add("hu_HU, the year emptied with Delete", "hu_HU", us, "Delete", {"Y:"}, ninth, ninth,
            text("2024. 02. 09."), ninth);
        add("ja_JP, the day emptied with Delete", "ja_JP", us, "Delete", {"D:"}, leapDay, leapDay,
            text("2024/02/29"), leapDay);
        add("C, the day emptied with Delete", "C", us, "Delete", {"D:"}, leapDay, leapDay,
            text("29 Feb 2024"), leapDay);
        // In 1912 the year read in the month's place would be 2012.
        add("C, the month emptied with Delete", "C", us, "Delete", {"M:"}, QDate(1912, 2, 9),
            QDate(1912, 2, 9), text("09 Feb 1912"), QDate(1912, 2, 9));
        // The separator of an Arabic date is a right-to-left mark and a "/".
        add("ar_EG, the day emptied with Delete", "ar_EG", us, "Delete", {"D:"}, leapDay, leapDay,
            inDigitsOf(QStringLiteral("29\u200F/02\u200F/2024"), 0x660), leapDay);
        // A 3 typed into the emptied day gives the 3rd.
        add("en_US, the day emptied, then typed again", "en_US", us, "Delete", {"D:3"}, leapDay,
            QDate(2024, 2, 3), text("02/03/2024"), QDate(2024, 2, 3));

        // The number after the colon is the count of notches. D:1 turns one notch forward over the
        // day, giving 18 May; Y:-2 turns two notches back over the year, giving 2021.
        add("en_US, the wheel over the day", "en_US", us, "wheel", {"D:1"}, may17,
            QDate(2023, 5, 18), text("05/18/2023"), QDate(2023, 5, 18));
        add("en_US, the wheel over the year", "en_US", us, "wheel", {"Y:-2"}, may17,
            QDate(2021, 5, 17), text("05/17/2021"), QDate(2021, 5, 17));
        // The entries run in turn: the day back to the 16th, then the year on to 2024.
        add("de_DE, the wheel over the day and the year, the end date", "de_DE", us, "wheel",
            {"D:-1", "Y:1"}, may17, QDate(2024, 5, 16), text("16.05.2024"), QDate(2024, 5, 16),
            true);
        add("ko_KR, the wheel over the month", "ko_KR", us, "wheel", {"M:1"}, may17,
            QDate(2023, 6, 17), text("2023. 06. 17."), QDate(2023, 6, 17));

        // Over 2 May 2023 the calendar shows May, and picking 17 gives 17 May.
        add("en_US, a day picked in the calendar", "en_US", us, "calendar", {}, QDate(2023, 5, 2),
            may17, text("05/17/2023"), may17);
        add("de_DE, a day picked in the calendar, the end date", "de_DE", us, "calendar", {},
            QDate(2023, 5, 2), may17, text("17.05.2023"), may17, true);

        // Tabbed into, the first field, en_US's month, takes 12. Shift+Tab then leaves the picker
        // backwards, giving 29 December 2024.
        add("en_US, the first field typed, then Shift+Tab", "en_US", us, "Shift+Tab out", {"12"},
            leapDay, QDate(2024, 12, 29), text("12/29/2024"), QDate(2024, 12, 29));
        add("de_DE, the first field typed, then Shift+Tab, the end date", "de_DE", us,
            "Shift+Tab out", {"17"}, leapDay, QDate(2024, 2, 17), text("17.02.2024"),
            QDate(2024, 2, 17), true);
        // The year field, first in ko_KR, takes 23, and the date keeps the leap day while typing.
        // Leaving makes the year 2023, whose February ends on the 28th.
        add("ko_KR, a two-digit year, then Shift+Tab", "ko_KR", us, "Shift+Tab out", {"23"},
            leapDay, QDate(2023, 2, 28), text("2023. 02. 28."), leapDay);
        // Shift+Tab enters the last field, en_US's year. Four digits make 2023 at once, and 29
        // February becomes the 28th.
        add("en_US, back with Shift+Tab, the last field typed", "en_US", us, "Shift+Tab in",
            {"2023"}, leapDay, QDate(2023, 2, 28), text("02/28/2023"), QDate(2023, 2, 28));
        // Two digits count as still being typed, so the leap day holds until leaving gives 28
        // February 1985.
        add("en_US, back with Shift+Tab, a two-digit year, the end date", "en_US", us,
            "Shift+Tab in", {"85"}, leapDay, QDate(1985, 2, 28), text("02/28/1985"), leapDay, true);
        add("sv_SE, back with Shift+Tab, the last field typed", "sv_SE", us, "Shift+Tab in", {"17"},
            leapDay, QDate(2024, 2, 17), text("2024-02-17"), QDate(2024, 2, 17));
    }

    void aDateIsWhatWasTyped() {
        QFETCH(QString, locale);
        QFETCH(int, layout);
        QFETCH(QString, how);
        QFETCH(QStringList, typed);
        QFETCH(QDate, over);
        QFETCH(QDate, date);
        QFETCH(QString, shown);
        QFETCH(bool, end);
        QFETCH(QDate, typing);
        const LocaleScope scope(locale);
        const KeyboardLayout& keyboard = layouts().at(layout);
        // Typing needs no catalogue, and the window opens faster without one.
        FindWindowUnderTest find(false);
        openOnTheDateRange(find);
        frmFind& window = *find.window;
        // end chooses DTEnd; otherwise the row uses DTStart.
        DatePicker* picker = end ? window.DTEnd : window.DTStart;
        // setDate puts the starting date in place without typing.
        picker->setDate(over);
        // The picker is entered by a click into the first field, by Shift+Tab into the last, or by
        // Tab into the first. The wheel and calendar ways need no focus beforehand.
        if (how == QLatin1String("click")) {
            clickField(picker, 0);
        } else if (how == QLatin1String("Shift+Tab in")) {
            backtabInto(window, picker);
            QCOMPARE(QApplication::focusWidget(), picker);
            QCOMPARE(picker->currentField(), int(picker->typedDate().fields().size()) - 1);
        } else if (how != QLatin1String("wheel") && how != QLatin1String("calendar")) {
            tabInto(window, picker);
            QCOMPARE(QApplication::focusWidget(), picker);
            QCOMPARE(picker->currentField(), 0);
        }
        // Maps an entry's first letter to the field it names.
        const QHash<QChar, TypedDate::Field> kinds{{u'D', TypedDate::Field::Day},
                                                   {u'M', TypedDate::Field::Month},
                                                   {u'Y', TypedDate::Field::Year}};
        const auto fieldNamed = [&](const QString& entry) {
            return fieldOf(picker, kinds.value(entry.at(0)));
        };
        // mid(2) is the notch count, so "Y:-2" turns the wheel back two notches.
        if (how == QLatin1String("wheel")) {
            for (const QString& entry : typed)
                turnWheelOverField(picker, fieldNamed(entry), entry.mid(2).toInt());
            QCOMPARE(QApplication::focusWidget(), picker);
        } else if (how == QLatin1String("calendar")) {
            // date.day() is 17 in both calendar rows, a day the calendar shows only once.
            pickInCalendar(picker, date.day());
            QCOMPARE(QApplication::focusWidget(), picker);
        } else if (how == QLatin1String("whole") || how == QLatin1String("click") ||
                   how.startsWith(QLatin1String("Shift+Tab"))) {
            // These ways type their single entry whole, through the keyboard layout.
            keyboard.type(picker, typed.constFirst());
        } else {
            // Each entry reaches its field by a click followed by Delete or Backspace, by the
            // arrows, or by Tab. It then types the text after the colon, if there is any.
            for (const QString& field : typed) {
                const int target = fieldNamed(field);
                if (how == QLatin1String("Delete") || how == QLatin1String("Backspace")) {
                    // A click selects the field, which the key then empties.
                    clickField(picker, target);
                    QTest::keyClick(picker, how == QLatin1String("Delete") ? Qt::Key_Delete
                                                                           : Qt::Key_Backspace);
                } else if (how.contains(QLatin1String("arrows"))) {
                    arrowToField(picker, target, how == QLatin1String("keypad arrows"));
                } else {
                    tabToField(picker, target);
                }
                keyboard.type(picker, field.mid(2));
            }
        }
        // The date held before leaving, taken from the typing column.
        QCOMPARE(picker->date(), typing);
        // From the first field, Shift+Tab leaves the picker.
        if (how == QLatin1String("Shift+Tab out")) {
            QTest::keyClick(picker, Qt::Key_Backtab, Qt::ShiftModifier);
            QVERIFY(!picker->hasFocus());
        } else {
            tabOutOf(picker);
        }
        QCOMPARE(picker->text(), shown);
        QCOMPARE(picker->date(), date);
    }

    // A day that the picker ended at its first digit, a 3 while it shows February, is the 3rd
    // when the user clicks into another field next: what is typed there is that field's.
    void aClickEndsADayAtItsFirstDigit_data() {
        QTest::addColumn<QString>("locale");
        for (const char* locale : {"C", "en_US", "de_DE"})
            QTest::newRow(locale) << locale;
    }

    void aClickEndsADayAtItsFirstDigit() {
        QFETCH(QString, locale);
        const LocaleScope scope(locale);
        FindWindowUnderTest find(false);
        openOnTheDateRange(find);
        DatePicker* picker = find.window->DTStart;
        picker->setFocus(Qt::TabFocusReason);
        // The leap day makes the picker show February, where a 3 cannot begin any day.
        QTest::keyClicks(picker, typedDate(locale, QDate(2024, 2, 29)));
        clickField(picker, fieldOf(picker, TypedDate::Field::Day));
        QTest::keyClicks(picker, QStringLiteral("3"));
        // The click into the year field comes next, so 1999 goes to the year and not into the day.
        clickField(picker, fieldOf(picker, TypedDate::Field::Year));
        QTest::keyClicks(picker, QStringLiteral("1999"));
        QCOMPARE(picker->date(), QDate(1999, 2, 3));
    }

    // Columns: the text typed, and the text expected to be left in mlocate, trimmed of blanks at
    // both ends.
    void refusesAnInvalidSearchText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Blanks alone trim to nothing.
        QTest::newRow("blanks only") << "   "
                                     << "";
        QTest::newRow("apostrophe") << "O'Neil"
                                    << "O'Neil";
        // " x(1) " stays as "x(1)".
        QTest::newRow("parenthesis") << " x(1) "
                                     << "x(1)";
        QTest::newRow("full stop") << "a.b"
                                   << "a.b";
        QTest::newRow("dollar sign") << "$5"
                                     << "$5";
        QTest::newRow("a [ without its ]") << "Letter ["
                                           << "Letter [";
    }

    void refusesAnInvalidSearchText() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        FindWindowUnderTest find;
        frmFind& window = find.open();
        // A search that succeeds comes first. Its four rows and the marker description then show
        // that the refused search leaves both unchanged.
        find.typeText(QStringLiteral("Smith"));
        find.pressFind();
        QCOMPARE(find.rowCount(), 4);
        gSelectedRecordsText = QStringLiteral("before");

        ScriptedMessages boxes;
        find.typeText(typed);
        find.pressFind();
        // Exactly one box appears; its prompt has two spaces after the first full stop.
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(
            boxes.at(0).prompt,
            QStringLiteral("Incorrect entry or invalid pattern string.  Please enter a value."));
        QCOMPARE(boxes.at(0).title, QStringLiteral("User Entry Error!"));
        QCOMPARE(boxes.at(0).icon(), int(vbCritical));
        // The trimmed text stays in mlocate, selected, with the focus on mlocate.
        QCOMPARE(window.mlocate->text(), kept);
        QCOMPARE(window.mlocate->selectedText(), kept);
        QCOMPARE(QApplication::focusWidget(), window.mlocate);
        QCOMPARE(find.rowCount(), 4);
        QCOMPARE(gSelectedRecordsText, QStringLiteral("before"));
    }

    void refusesAStartDateAfterTheEndDate() {
        FindWindowUnderTest find;
        frmFind& window = find.open();
        find.chooseKind(QStringLiteral("Document with Document Dates"));
        // setDate puts the start one day after the end.
        window.DTStart->setDate(QDate(2004, 3, 2));
        window.DTEnd->setDate(QDate(2004, 3, 1));
        ScriptedMessages boxes;
        find.pressFind();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt,
                 QStringLiteral("Incorrect Entry!. Start date must be less or equal to End date."));
        QCOMPARE(boxes.at(0).title, App::Title());
        QCOMPARE(boxes.at(0).icon(), int(vbCritical));
        // The focus is sent to the start picker.
        QCOMPARE(QApplication::focusWidget(), window.DTStart);
        // No search runs, so there are no rows.
        QCOMPARE(find.rowCount(), 0);

        // The same day on both pickers passes; other kinds do not read the pickers.
        window.DTStart->setDate(QDate(2004, 3, 1));
        find.pressFind();
        QCOMPARE(find.paths(5), QStringList{QStringLiteral("Ann\\Desk\\Taxes\\2003\\Smi")});
        window.DTStart->setDate(QDate(2004, 3, 2));
        // Document does not read the pickers, so a start after the end passes: there is no new box
        // and all seven rows appear.
        find.chooseKind(QStringLiteral("Document"));
        find.pressFind();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(find.rowCount(), 7);
    }

    // Choosing a kind adapts the window and empties the list, but keeps headers and count.
    void choosingAKindAdaptsTheWindow() {
        FindWindowUnderTest find;
        frmFind& window = find.open();
        // The first search, on the kind the window opens with, gives seven rows.
        find.pressFind();
        QCOMPARE(find.rowCount(), 7);
        find.chooseKind(QStringLiteral("Comments in Documents"));
        // Label3 gives the search text's meaning for each kind, with & before its access key.
        QCOMPARE(window.Label3->text(), QStringLiteral("&Containing"));
        QVERIFY(window.frmActiveDocuments->isEnabled());
        QVERIFY(!window.DTStart->isEnabled());
        QCOMPARE(find.rowCount(), 0);
        // The new kind's eight headers show at once, while the count from the last search stays.
        QCOMPARE(find.headers().size(), 8);
        QCOMPARE(window.lblObjectCount->text(), QStringLiteral(" 7 objects found."));
        find.chooseKind(QStringLiteral("File Cabinet"));
        QCOMPARE(window.Label3->text(), QStringLiteral("&Named"));
        QVERIFY(!window.frmActiveDocuments->isEnabled());
        find.chooseKind(QStringLiteral("Document with Document Dates"));
        QVERIFY(window.DTStart->isEnabled() && window.DTEnd->isEnabled());
        QVERIFY(window.frmActiveDocuments->isEnabled());
        find.chooseKind(QStringLiteral("Document"));
        QVERIFY(!window.DTStart->isEnabled() && !window.DTEnd->isEnabled());
        QVERIFY(window.frmActiveDocuments->isEnabled());
    }

    // A data file that has gone: one message, the kind's headers without rows, the count of the
    // last search kept, and no file made in its place.
    void reportsAMissingDataFileOnce() {
        FindWindowUnderTest find;
        frmFind& window = find.open();
        // A search first, so the count label holds seven.
        find.pressFind();
        // The data file is deleted between the two searches.
        QVERIFY(QFile::remove(find.folder.dataFile()));
        find.chooseKind(QStringLiteral("File Folder"));
        find.typeText(QStringLiteral("2003"));
        ScriptedMessages boxes;
        find.pressFind();
        QCOMPARE(boxes.count(), 1);
        // The prompt is ReaderFailureLines of the file's not-found text, followed by CRLF.
        QCOMPARE(boxes.at(0).prompt,
                 ReaderFailureLines(
                     QStringLiteral("Could not find file '%1'.").arg(find.folder.dataFile())) +
                     QStringLiteral("\r\n"));
        QCOMPARE(boxes.at(0).title, App::Title());
        QCOMPARE(boxes.at(0).icon(), int(vbCritical));
        QCOMPARE(find.headers().size(), 4);
        QCOMPARE(find.rowCount(), 0);
        // The label keeps the count from the search before.
        QCOMPARE(window.lblObjectCount->text(), QStringLiteral(" 7 objects found."));
        QCOMPARE(gSelectedRecordsText, QStringLiteral("File Folders = 2003"));
        QVERIFY(!QFile::exists(find.folder.dataFile()));
    }
};

// QTEST_MAIN supplies main, which creates the application and runs every slot. The moc include is
// needed because this .cpp file declares a Q_OBJECT class.
QTEST_MAIN(TestFindSearch)
#include "tst_find_search.moc"
