/*
 * Shared setup for the print window tests: a fixture that stages the report templates and a small
 * catalogue in a temporary program folder, writes program settings and builds the explorer window
 * with its tree filled, plus helpers that read and click the print window's record list and tabs.
 * The members are built before the constructor body runs, so the registry, folder, desktop and
 * modal fakes exist when the window is made, and the destructor drops the window before they go.
 * print() selects a node through click(), then triggers the Print menu, whose modal dialog
 * ScriptedModal hands to the test's script.
 */
#pragma once

#include "explorer/frmDatabaseExplorer.h"
#include "printing/frmPrint.h"
#include "printing/up_down.h"
#include "shell/settings.h"
#include "shell/start_end.h"
#include "shell/window_helpers.h"
#include "support/fake_desktop.h"
#include "support/program_folder.h"
#include "support/scripted_messages.h"
#include "support/scripted_modal.h"
#include "support/temporary_registry.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <memory>

namespace PrintTesting {

// Keys the explorer gives its tree nodes: a level name, a colon and a blank, then the path from
// the owner joined by "|"; click() looks nodes up by them through nodeByKey.
const QString kOwner = QStringLiteral("Folder Owner: Ann");
const QString kCabinet = QStringLiteral("File Cabinet: Ann|Tax");
const QString kHanging = QStringLiteral("Hanging Folder: Ann|Tax|2006");
const QString kFolder = QStringLiteral("File Folder: Ann|Tax|2006|Bankch39s");

// The main window after its start-up on a small catalogue: owner Ann with the cabinets Tax and
// Home; Tax holds the hanging folders 2006 and 2007; 2006 the file folders "Bank's" and Cards;
// "Bank's" three documents, one of them without a date and comments.
class PrintFixture {
public:
    // Templates, rows and settings go in before the window exists; TimerPopulateTree_Timer is then
    // called directly, so the tree is filled before the constructor returns.
    PrintFixture() {
        installTemplates();
        folder.addTree({QStringLiteral("Ann/Tax/2006/Bank's/Statement"),
                        QStringLiteral("Ann/Tax/2006/Bank's/Receipt #1"),
                        QStringLiteral("Ann/Tax/2006/Cards/Visa"),
                        QStringLiteral("Ann/Tax/2007/Car/Insurance"),
                        QStringLiteral("Ann/Home/Deeds/House/Title")});
        folder.addRow(QStringLiteral("Ann/Tax/2006/Bank's/Loose"),
                      {{QStringLiteral("Active_Document"), QStringLiteral("NO")}});
        folder.sql(QStringLiteral("UPDATE records SET Comments = ? WHERE Document = ?"),
                   {QStringLiteral("ch39Kept'"), QStringLiteral("Statement")});
        for (const auto& [name, value] :
             {std::pair{"UpdateDb", "2"}, {"ShowRateThisProduct", "True"}})
            SetRegString(ProgramKey(), QLatin1String(name), QLatin1String(value));
        // Any path that would end the program fails the running test instead; gProgramRunning
        // stays set from before the window is built until the destructor.
        setProgramEnd([] { QFAIL("The program ended."); });
        gProgramRunning = true;
        window = std::make_unique<frmDatabaseExplorer>();
        window->TimerPopulateTree_Timer();
    }

    // The window is reset while the end handler is still installed, so a program end during its
    // teardown still fails the test; the handler goes last.
    ~PrintFixture() {
        gProgramRunning = false;
        window.reset();
        setProgramEnd({});
    }

    // Goes the way a user's click does: current key set, item selected, then the click handler
    // run. A missing key fails the test, but QVERIFY2 returns only from click, so the caller
    // carries on.
    void click(const QString& key) {
        QTreeWidgetItem* node = window->nodeByKey(key);
        QVERIFY2(node, qPrintable(key));
        window->mCurrentNode = key;
        window->selectNode(node);
        window->tv1_Click();
    }

    // File > Print Preview on a tree node; the script drives the print window while it is open.
    void print(const QString& key, const std::function<void(frmPrint&)>& script) {
        click(key);
        // The hook holds script by reference; print() clears the hook once trigger() has returned,
        // so no later dialog can run a script that no longer exists.
        modal.script = [&script](QDialog& dialog) {
            auto* window = qobject_cast<frmPrint*>(&dialog);
            QVERIFY(window);
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            script(*window);
        };
        window->mnuPrint->trigger();
        modal.script = nullptr;
    }

    // The report templates, as the installer stages them in the program folder.
    void installTemplates() {
        // Copies each .rpt file from the build's template directory into the program folder;
        // QFile::copy does not overwrite a file already there.
        const QDir source(QStringLiteral(TESSALEAF_REPORT_TEMPLATES));
        for (const QString& name : source.entryList({QStringLiteral("*.rpt")}, QDir::Files))
            QFile::copy(source.filePath(name), QDir(folder.path()).filePath(name));
    }

    int marked() const {
        return folder.value(QStringLiteral("SELECT count(*) FROM records WHERE Record_Marked"))
            .toInt();
    }

    TemporaryRegistry registry;
    ProgramFolder folder;
    FakeDesktop desktop;
    ScriptedModal modal;
    std::unique_ptr<frmDatabaseExplorer> window;
};

inline QStringList headers(const QTreeWidget& list) {
    QStringList texts;
    for (int i = 0; i < list.columnCount(); ++i)
        texts.append(list.headerItem()->text(i));
    return texts;
}

inline QStringList rowTexts(const QTreeWidget& list) {
    QStringList rows;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < list.columnCount(); ++c)
            cells.append(list.topLevelItem(i)->text(c));
        rows.append(cells.join(QLatin1Char('|')));
    }
    rows.sort();
    return rows;
}

// Clicks a row of the record list, with Ctrl to add it to the selection.
inline void clickRow(frmPrint& window, const QString& firstCells, bool add = false) {
    // Matches by prefix: the first row whose cells, joined by "|", begin with firstCells is
    // clicked. Scrolling first puts the row's rectangle inside the viewport before the click.
    QTreeWidget* list = window.ListView1;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list->topLevelItem(i);
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells.append(row->text(c));
        if (!cells.join(QLatin1Char('|')).startsWith(firstCells))
            continue;
        list->scrollToItem(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton,
                          add ? Qt::ControlModifier : Qt::NoModifier,
                          list->visualItemRect(row).center());
        return;
    }
    QFAIL(qPrintable(QStringLiteral("No row ") + firstCells));
}

inline void clickTab(frmPrint& window, int index) {
    QTabBar* bar = window.TabStrip1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
}

} // namespace PrintTesting
