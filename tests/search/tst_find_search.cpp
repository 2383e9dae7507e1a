#include "find_window_under_test.h"
#include "platform/app/app.h"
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

namespace {

const QString kTaxes2003 = QStringLiteral("File Folder: Ann|Desk|Taxes|2003");
const QDate kDesignDate(1999, 4, 19);

// The default locale for the lifetime of the scope.
class LocaleScope {
public:
    explicit LocaleScope(const QString& name) { QLocale::setDefault(QLocale(name)); }
    ~LocaleScope() { QLocale::setDefault(mPrevious); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    QLocale mPrevious;
};

// The search window open on the kind that searches a date range, shown and active, as the user
// has it before typing dates.
void openOnTheDateRange(FindWindowUnderTest& find) {
    frmFind& window = find.open();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    find.chooseKind(QStringLiteral("Document with Document Dates"));
}

// A date as the user types it in the picker of a locale, also a day its month does not have.
QString typedDate(const QString& locale, int day, int month, int year) {
    const auto two = [](int value) {
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    };
    if (locale == QLatin1String("en_US"))
        return two(month) + QLatin1Char('/') + two(day) + QLatin1Char('/') + QString::number(year);
    if (locale == QLatin1String("de_DE"))
        return two(day) + QLatin1Char('.') + two(month) + QLatin1Char('.') + QString::number(year);
    if (locale == QLatin1String("sv_SE"))
        return QString::number(year) + QLatin1Char('-') + two(month) + QLatin1Char('-') + two(day);
    if (locale == QLatin1String("ja_JP") || locale == QLatin1String("zh_CN"))
        return QString::number(year) + QLatin1Char('/') + two(month) + QLatin1Char('/') + two(day);
    if (locale == QLatin1String("hu_HU") || locale == QLatin1String("ko_KR"))
        return QString::number(year) + QStringLiteral(". ") + two(month) + QStringLiteral(". ") +
               two(day) + QLatin1Char('.');
    return two(day) + QLatin1Char(' ') + QLocale::c().monthName(month, QLocale::ShortFormat) +
           QLatin1Char(' ') + QString::number(year);
}

QString typedDate(const QString& locale, const QDate& date) {
    return typedDate(locale, date.day(), date.month(), date.year());
}

// Clicks into a field of the picker (0 is the first), between its first two characters.
void clickField(DatePicker* picker, int field) {
    const QString shown = picker->text();
    qsizetype start = 0;
    for (int passed = 0; passed < field; ++passed) {
        while (shown.at(start).isLetterOrNumber())
            ++start;
        while (!shown.at(start).isLetterOrNumber())
            ++start;
    }
    const int y = picker->rect().center().y();
    int x = 0;
    while (x < picker->width() && picker->cursorPositionAt(QPoint(x, y)) <= start)
        ++x;
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(x, y));
    QCoreApplication::processEvents();
}

// The picker's field that shows a field of the date, counted from the first.
int fieldOf(const DatePicker* picker, TypedDate::Field field) {
    return picker->typedDate().fieldIndex(field);
}

// Moves from the field the picker has selected to another with Tab or Shift+Tab.
void tabToField(DatePicker* picker, int field) {
    while (picker->currentField() < field)
        QTest::keyClick(picker, Qt::Key_Tab);
    while (picker->currentField() > field)
        QTest::keyClick(picker, Qt::Key_Backtab, Qt::ShiftModifier);
}

// The keyboards the dates are typed on: the first three with every way of typing a date.
const QList<KeyboardLayout>& layouts() {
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
    const Qt::KeyboardModifiers modifiers = keypad ? Qt::KeypadModifier : Qt::NoModifier;
    while (picker->currentField() < field)
        QTest::keyClick(picker, Qt::Key_Right, modifiers);
    while (picker->currentField() > field)
        QTest::keyClick(picker, Qt::Key_Left, modifiers);
}

// Tabs on until the focus leaves the picker, which it does from its last field.
void tabOutOf(DatePicker* picker) {
    for (int field = 0; field <= picker->typedDate().fields().size() && picker->hasFocus(); ++field)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(!picker->hasFocus());
}

} // namespace

class TestFindSearch : public QObject {
    Q_OBJECT

private slots:
    void findsTheRowsOfTheRequest_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("active");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QStringList>("expected");

        const QString doc = QStringLiteral("Document");
        const auto taxes = [](const char* name) {
            return QStringLiteral("Ann\\Desk\\Taxes\\2003\\") + QLatin1String(name);
        };
        const QString billsSmith = QStringLiteral("Ann\\Desk\\Bills\\2003\\Smith");
        const QString boSmith = QStringLiteral("Bo\\Shelf\\Taxes\\2003\\Smith");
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
        QTest::newRow("percent sign is no wildcard")
            << doc << false << "S%" << 0 << QString() << QStringList{};
        QTest::newRow("pattern characters keep their meaning")
            << doc << false << "[B5]?" << 0 << kTaxes2003
            << QStringList{taxes("50%"), taxes("Blacksmith")};
        QTest::newRow("active only") << doc << false << "Smith" << 1 << QString()
                                     << QStringList{billsSmith, taxes("Smithers")};
        QTest::newRow("inactive only")
            << doc << false << "Smith" << 2 << QString() << QStringList{taxes("Smith"), boSmith};
        QTest::newRow("hanging folder location excludes a same-named folder elsewhere")
            << doc << false << "Smith" << 0 << QStringLiteral("Hanging Folder: Ann|Desk|Taxes")
            << QStringList{taxes("Smith"), taxes("Smithers")};
        QTest::newRow("owner location")
            << doc << true << "Smith" << 0 << QStringLiteral("Folder Owner: Bo")
            << QStringList{boSmith};
        QTest::newRow("comments that begin with the text")
            << QStringLiteral("Comments in Documents") << false << "invoice" << 0 << QString()
            << QStringList{taxes("Smi"), taxes("Smith")};
        QTest::newRow("comments that hold the text")
            << QStringLiteral("Comments in Documents") << false << "*invoice" << 1 << QString()
            << QStringList{taxes("Smi"), taxes("Smithers")};
        QTest::newRow("one row per file folder")
            << QStringLiteral("File Folder") << false << "2003" << 0 << QString()
            << QStringList{QStringLiteral("Ann\\Desk\\Bills\\2003"),
                           QStringLiteral("Ann\\Desk\\Taxes\\2003"),
                           QStringLiteral("Bo\\Shelf\\Taxes\\2003")};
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
        QTest::mouseClick(window.optPatternMatching[wholeWord ? 0 : 1], Qt::LeftButton);
        if (window.frmActiveDocuments->isEnabled())
            QTest::mouseClick(window.optActiveDocumentsOnly[active], Qt::LeftButton);
        else
            window.optActiveDocumentsOnly[active]->setChecked(true);
        find.clickNode(location);
        find.pressFind();
        const int names = kind == QLatin1String("File Folder")      ? 4
                          : kind == QLatin1String("Hanging Folder") ? 3
                          : kind == QLatin1String("File Cabinet")   ? 2
                                                                    : 5;
        QCOMPARE(find.paths(names), expected);
        QCOMPARE(window.lblObjectCount->text(),
                 QLatin1Char(' ') + QString::number(expected.size()) +
                     (expected.size() <= 1 ? QStringLiteral(" object found.")
                                           : QStringLiteral(" objects found.")));
        QCOMPARE(window.statusPanelText(1), window.lblObjectCount->text());
    }

    // Names are stored with their special characters written as letter codes; the search text
    // finds them as the user reads them. In a pattern, a set of one character stands for that
    // character itself, the only way to write a [, * or ? that is no wildcard; after a *
    // wildcard such an asterisk may be any of the name's, the first stored otherwise.
    void findsNamesThatHoldSpecialCharacters_data() {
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
        QTest::newRow("a set keeps its meaning")
            << doc << false << "Box [A]" << QStringList{"Box A1"};
        QTest::newRow("a ] outside a set") << doc << false << "*A]" << QStringList{"Box [A]"};
        QTest::newRow("whole word Letter [")
            << doc << true << "Letter [" << QStringList{"Letter ["};
        QTest::newRow("whole word with asterisks")
            << doc << true << "2*3*4" << QStringList{"2*3*4"};
        QTest::newRow("pattern with both asterisks")
            << doc << false << "2[*]3[*]" << QStringList{"2*3*4"};
        QTest::newRow("pattern with a later asterisk")
            << doc << false << "2[*]3[*]5" << QStringList{};
        QTest::newRow("pattern Box[?]") << doc << false << "Box[?]" << QStringList{"Box?"};
        QTest::newRow("pattern Box[*]") << doc << false << "Box[*]" << QStringList{"Box*"};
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
        for (const char* name : {"50% off", "Box [A]", "Box A1", "2*3*4", "Box?", "BoxA", "Box1",
                                 "Box*", "x*y*z", "y*z"})
            find.folder.addRow(QStringLiteral("Cy/Files/Misc/2006/") + QLatin1String(name));
        find.folder.addRow(
            QStringLiteral("Cy/Files/Misc/2006/Letter ["),
            {{QStringLiteral("Comments"), EncodeSpecialChars(QStringLiteral("[urgent] reply"))}});
        frmFind& window = find.open();
        find.chooseKind(kind);
        find.typeText(text);
        QTest::mouseClick(window.optPatternMatching[wholeWord ? 0 : 1], Qt::LeftButton);
        ScriptedMessages boxes;
        find.pressFind();
        QCOMPARE(boxes.count(), 0);
        QStringList found;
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
        QCOMPARE(find.headers(),
                 (QStringList{"Folder Owner", "File Cabinet", "Hanging Folder", "File Folder",
                              "Document", "Active?", "Doc. Date", "Comments"}));
        QCOMPARE(find.rowCount(), 1);
        QCOMPARE(find.rowText(0), QStringLiteral("Ann\\Desk\\Taxes\\2003\\50%\\YES\\\\half"));
        QCOMPARE(gSelectedRecordsText, QStringLiteral("Document = half"));

        find.chooseKind(QStringLiteral("Hanging Folder"));
        find.typeText(QStringLiteral("Bills"));
        find.pressFind();
        QCOMPARE(find.headers(), (QStringList{"Folder Owner", "File Cabinet", "Hanging Folder"}));
        QCOMPARE(find.rowText(0), QStringLiteral("Ann\\Desk\\Bills"));
        QCOMPARE(gSelectedRecordsText, QStringLiteral("Hanging Folders = Bills"));
        QCOMPARE(window.lblObjectCount->text(), QStringLiteral(" 1 object found."));

        find.typeText(QStringLiteral("Nothing"));
        find.pressFind();
        QCOMPARE(find.rowCount(), 0);
        QCOMPARE(find.headers().size(), 3);
        QCOMPARE(window.lblObjectCount->text(), QStringLiteral(" 0 object found."));

        find.chooseKind(QStringLiteral("File Cabinet"));
        find.typeText(QStringLiteral("*"));
        find.pressFind();
        QCOMPARE(window.lblObjectCount->text(), QStringLiteral(" 2 objects found."));
        QCOMPARE(gSelectedRecordsText, QStringLiteral("File Cabinets = *"));
    }

    // Both days of the range are included, a date stored with a time of day (older and foreign
    // files) by its day, and the user's locale changes nothing.
    void findsDocumentsDatedInTheRange_data() {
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
        const QLocale previous;
        QLocale::setDefault(QLocale(locale));
        FindWindowUnderTest find;
        find.folder.sql(QStringLiteral("UPDATE records SET Document_Date = ? WHERE Document_Date "
                                       "= '2004-03-31'"),
                        {lastDayStored});
        frmFind& window = find.open();
        find.chooseKind(QStringLiteral("Document with Document Dates"));
        QVERIFY(window.DTStart->isEnabled() && window.DTEnd->isEnabled());
        // Each picker takes the date typed into its fields, shown in the user's locale.
        for (const auto& [picker, date] :
             {std::pair{window.DTStart, QDate(2004, 3, 1)}, {window.DTEnd, QDate(2004, 3, 31)}}) {
            picker->setFocus(Qt::TabFocusReason);
            // Year and month first, so the day is never cut to a shorter month.
            for (const auto& [field, value] : {std::pair{TypedDate::Field::Year, date.year()},
                                               {TypedDate::Field::Month, date.month()},
                                               {TypedDate::Field::Day, date.day()}}) {
                tabToField(picker, fieldOf(picker, field));
                QTest::keyClicks(picker, QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')));
            }
            QCOMPARE(picker->date(), date);
        }
        find.typeText(QStringLiteral("*"));
        find.pressFind();
        QLocale::setDefault(previous);
        QCOMPARE(find.paths(5), (QStringList{QStringLiteral("Ann\\Desk\\Bills\\2003\\Smith"),
                                             QStringLiteral("Ann\\Desk\\Taxes\\2003\\Smi"),
                                             QStringLiteral("Ann\\Desk\\Taxes\\2003\\Smith")}));
        QCOMPARE(find.rowText(0).section(QLatin1Char('\\'), 6, 6).size(), 10); // MM/dd/yyyy
    }

    // A date typed whole, from the picker's first field, is taken as typed, whatever the picker
    // showed before: also a day that the month shown (April, February) does not have, and a day
    // of 30 or 31 in a month shown as February, which has no day that begins with 3. Only a day
    // the month typed cannot have becomes its last day.
    void takesADateTypedWhole_data() {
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
        const Typed dates[] = {{31, 12, 2024, yearEnd},
                               {30, 3, 2024, QDate(2024, 3, 30)},
                               {31, 5, 2023, QDate(2023, 5, 31)},
                               {31, 2, 2023, QDate(2023, 2, 28)}};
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
        const LocaleScope scope(locale);
        FindWindowUnderTest find(false);
        openOnTheDateRange(find);
        frmFind& window = *find.window;
        for (DatePicker* picker : {window.DTStart, window.DTEnd}) {
            QCOMPARE(picker->date(), kDesignDate);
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
            QTest::keyClicks(picker, typed);
            QCOMPARE(picker->date(), date);
            // The calendar drops down on the date typed.
            QTest::keyClick(picker, Qt::Key_Down, Qt::AltModifier);
            QVERIFY(picker->calendar()->isVisible());
            QCOMPARE(picker->calendar()->selectedDate(), date);
            QTest::keyClick(picker->calendar(), Qt::Key_Escape);
            QVERIFY(!picker->calendar()->isVisible());
            tabOutOf(picker);
            QCOMPARE(picker->text(), typedDate(locale, date));
            QCOMPARE(picker->date(), date);
        }
    }

    // A day cut to the month's last day gives way to a day typed again in its place, and an
    // arrow key steps from the date shown: neither brings the day first typed back.
    void aCutDayGivesWayToWhatFollows_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("retyped");
        QTest::addColumn<QDate>("before");
        QTest::addColumn<QDate>("stepped");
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
        QTest::keyClicks(picker, typedDate(locale, QDate(2024, 2, 29)));
        clickField(picker, 0);
        QTest::keyClicks(picker, typedDate(locale, 31, 2, 2023));
        QCOMPARE(picker->date(), QDate(2023, 2, 28));
        if (!retyped.isEmpty()) {
            clickField(picker, fieldOf(picker, TypedDate::Field::Day));
            QTest::keyClicks(picker, retyped);
        }
        QCOMPARE(picker->date(), before);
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
        QTest::keyClicks(picker, typedDate(locale, QDate(2024, 2, 29)));
        QCOMPARE(picker->date(), QDate(2024, 2, 29));
        // The user comes back to the picker, which selects its first field.
        find.window->mlocate->setFocus(Qt::TabFocusReason);
        picker->setFocus(Qt::TabFocusReason);
        for (const auto& [field, typed] :
             {std::pair{TypedDate::Field::Day, day}, {TypedDate::Field::Month, month}}) {
            if (clicked)
                clickField(picker, fieldOf(picker, field));
            else
                tabToField(picker, fieldOf(picker, field));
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
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("tabbedOut");
        QTest::addColumn<QDate>("held");
        QTest::addColumn<QStringList>("found");
        const QStringList leapDay{QStringLiteral("Blacksmith")};
        const QStringList none;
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
                << "20" << tabbedOut << QDate(2004, 2, 29) << leapDay;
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
        for (const auto& [picker, date] :
             {std::pair{window.DTStart, QDate(1999, 1, 1)}, {window.DTEnd, QDate(2004, 2, 29)}}) {
            picker->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(picker, typedDate(locale, date));
            QCOMPARE(picker->date(), date);
        }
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
    // whose February is shorter, then its month.
    void aDateIsWhatWasTyped_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QDate>("over");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("shown");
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
        const auto fields = [](const char* order, const QString& d, const QString& m,
                               const QString& y) {
            QStringList inOrder;
            for (const char* c = order; *c; ++c)
                inOrder.append(*c == 'D' ? d : *c == 'M' ? m : y);
            return inOrder;
        };
        for (int layout = 0; layout < layouts().size(); ++layout) {
            const KeyboardLayout& keyboard = layouts().at(layout);
            const bool everyWay = layout < 3;
            for (const Locale& locale : locales) {
                const auto row = [&](const char* way) {
                    return &(
                        QTest::addRow("%s, %s, %s", locale.name, keyboard.name.constData(), way)
                        << QString::fromLatin1(locale.name) << layout);
                };
                const QStringList may = fields(locale.order, "17", "05", "2023");
                *row("whole as shown")
                    << "whole" << QStringList{locale.may17} << kDesignDate << may17 << locale.may17;
                QStringList inOrder;
                for (const QString& field : may) {
                    const char kind = locale.order[inOrder.size()];
                    inOrder.append(QString(QLatin1Char(kind)) + QLatin1Char(':') + field);
                }
                *row("field by field with Tab")
                    << "fields" << inOrder << kDesignDate << may17 << locale.may17;
                *row("a day before a shorter year, then its month")
                    << "fields" << QStringList{"D:30", "Y:2023", "M:04"} << leapDay << april30
                    << locale.april30;
                if (!everyWay)
                    continue;
                for (const char* arrows : {"arrows", "keypad arrows"}) {
                    *row(qPrintable(QStringLiteral("a day before a shorter year, then its month, "
                                                   "with the %1")
                                        .arg(QLatin1String(arrows))))
                        << arrows << QStringList{"D:30", "Y:2023", "M:04"} << leapDay << april30
                        << locale.april30;
                }
                for (const char* separator : {"-", "/", ".", " "}) {
                    *row(qPrintable(QStringLiteral("whole with \"%1\"").arg(separator)))
                        << "whole" << QStringList{may.join(QLatin1String(separator))} << kDesignDate
                        << may17 << locale.may17;
                }
                *row("whole as shown, clicked into")
                    << "click" << QStringList{locale.may17} << leapDay << may17 << locale.may17;
                std::reverse(inOrder.begin(), inOrder.end());
                *row("field by field with Shift+Tab from the last")
                    << "fields" << inOrder << leapDay << may17 << locale.may17;
            }
        }
    }

    void aDateIsWhatWasTyped() {
        QFETCH(QString, locale);
        QFETCH(int, layout);
        QFETCH(QString, how);
        QFETCH(QStringList, typed);
        QFETCH(QDate, over);
        QFETCH(QDate, date);
        QFETCH(QString, shown);
        const LocaleScope scope(locale);
        const KeyboardLayout& keyboard = layouts().at(layout);
        FindWindowUnderTest find(false);
        openOnTheDateRange(find);
        DatePicker* picker = find.window->DTStart;
        picker->setDate(over);
        if (how == QLatin1String("click")) {
            clickField(picker, 0);
        } else {
            // Tabbed into from the kind list.
            QTest::keyClick(find.window->cmbFolderType, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), picker);
            QCOMPARE(picker->currentField(), 0);
        }
        if (how != QLatin1String("whole") && how != QLatin1String("click")) {
            const QHash<QChar, TypedDate::Field> kinds{{u'D', TypedDate::Field::Day},
                                                       {u'M', TypedDate::Field::Month},
                                                       {u'Y', TypedDate::Field::Year}};
            for (const QString& field : typed) {
                const int target = fieldOf(picker, kinds.value(field.at(0)));
                if (how == QLatin1String("fields"))
                    tabToField(picker, target);
                else
                    arrowToField(picker, target, how == QLatin1String("keypad arrows"));
                keyboard.type(picker, field.mid(2));
            }
        } else {
            keyboard.type(picker, typed.constFirst());
        }
        QCOMPARE(picker->date(), date);
        tabOutOf(picker);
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
        QTest::keyClicks(picker, typedDate(locale, QDate(2024, 2, 29)));
        clickField(picker, fieldOf(picker, TypedDate::Field::Day));
        QTest::keyClicks(picker, QStringLiteral("3"));
        clickField(picker, fieldOf(picker, TypedDate::Field::Year));
        QTest::keyClicks(picker, QStringLiteral("1999"));
        QCOMPARE(picker->date(), QDate(1999, 2, 3));
    }

    void refusesAnInvalidSearchText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("blanks only") << "   "
                                     << "";
        QTest::newRow("apostrophe") << "O'Neil"
                                    << "O'Neil";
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
        find.typeText(QStringLiteral("Smith"));
        find.pressFind();
        QCOMPARE(find.rowCount(), 4);
        gSelectedRecordsText = QStringLiteral("before");

        ScriptedMessages boxes;
        find.typeText(typed);
        find.pressFind();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(
            boxes.at(0).prompt,
            QStringLiteral("Incorrect entry or invalid pattern string.  Please enter a value."));
        QCOMPARE(boxes.at(0).title, QStringLiteral("User Entry Error!"));
        QCOMPARE(boxes.at(0).icon(), int(vbCritical));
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
        window.DTStart->setDate(QDate(2004, 3, 2));
        window.DTEnd->setDate(QDate(2004, 3, 1));
        ScriptedMessages boxes;
        find.pressFind();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt,
                 QStringLiteral("Incorrect Entry!. Start date must be less or equal to End date."));
        QCOMPARE(boxes.at(0).title, App::Title());
        QCOMPARE(boxes.at(0).icon(), int(vbCritical));
        QCOMPARE(QApplication::focusWidget(), window.DTStart);
        QCOMPARE(find.rowCount(), 0);

        // The same day on both pickers passes; other kinds do not read the pickers.
        window.DTStart->setDate(QDate(2004, 3, 1));
        find.pressFind();
        QCOMPARE(find.paths(5), QStringList{QStringLiteral("Ann\\Desk\\Taxes\\2003\\Smi")});
        window.DTStart->setDate(QDate(2004, 3, 2));
        find.chooseKind(QStringLiteral("Document"));
        find.pressFind();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(find.rowCount(), 7);
    }

    // Choosing a kind adapts the window and empties the list, but keeps headers and count.
    void choosingAKindAdaptsTheWindow() {
        FindWindowUnderTest find;
        frmFind& window = find.open();
        find.pressFind();
        QCOMPARE(find.rowCount(), 7);
        find.chooseKind(QStringLiteral("Comments in Documents"));
        QCOMPARE(window.Label3->text(), QStringLiteral("&Containing"));
        QVERIFY(window.frmActiveDocuments->isEnabled());
        QVERIFY(!window.DTStart->isEnabled());
        QCOMPARE(find.rowCount(), 0);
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
        find.pressFind();
        QVERIFY(QFile::remove(find.folder.dataFile()));
        find.chooseKind(QStringLiteral("File Folder"));
        find.typeText(QStringLiteral("2003"));
        ScriptedMessages boxes;
        find.pressFind();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt,
                 ReaderFailureLines(
                     QStringLiteral("Could not find file '%1'.").arg(find.folder.dataFile())) +
                     QStringLiteral("\r\n"));
        QCOMPARE(boxes.at(0).title, App::Title());
        QCOMPARE(boxes.at(0).icon(), int(vbCritical));
        QCOMPARE(find.headers().size(), 4);
        QCOMPARE(find.rowCount(), 0);
        QCOMPARE(window.lblObjectCount->text(), QStringLiteral(" 7 objects found."));
        QCOMPARE(gSelectedRecordsText, QStringLiteral("File Folders = 2003"));
        QVERIFY(!QFile::exists(find.folder.dataFile()));
    }
};

QTEST_MAIN(TestFindSearch)
#include "tst_find_search.moc"
