#pragma once

#include "search/frmFind.h"
#include "search/look_in_node.h"
#include "search/result_list_model.h"
#include "support/program_folder.h"
#include "support/scripted_modal.h"
#include "support/temporary_registry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <memory>

// The catalogue of the search tests. Documents: Smi, Smith, Smithers, Blacksmith and 50% in
// Ann\Desk\Taxes\2003; a Smith in Ann\Desk\Bills\2003 (a file folder of the same name under
// another hanging folder) and in Bo\Shelf\Taxes\2003 (a hanging folder of the same name under
// another owner).
inline void AddSearchCatalogue(ProgramFolder& folder) {
    folder.addTree({"Ann/Desk/Taxes/2003", "Ann/Desk/Bills/2003", "Bo/Shelf/Taxes/2003", "Cy"});
    const auto document = [&folder](const QString& path, const char* active, const QDate& date,
                                    const QVariant& comments) {
        folder.addRow(
            path, {{QStringLiteral("Active_Document"), QLatin1String(active)},
                   {QStringLiteral("Document_Date"), date.isValid() ? QVariant(date) : QVariant()},
                   {QStringLiteral("Comments"), comments}});
    };
    document("Ann/Desk/Taxes/2003/Smi", "YES", QDate(2004, 3, 1), QStringLiteral("invoice paid"));
    document("Ann/Desk/Taxes/2003/Smith", "NO", QDate(2004, 3, 31), QStringLiteral("Invoice 7"));
    document("Ann/Desk/Taxes/2003/Smithers", "YES", QDate(2004, 4, 1),
             QStringLiteral("old invoice"));
    document("Ann/Desk/Taxes/2003/Blacksmith", "YES", QDate(2004, 2, 29), QVariant());
    document("Ann/Desk/Taxes/2003/50%", "YES", QDate(), QStringLiteral("half"));
    document("Ann/Desk/Bills/2003/Smith", "YES", QDate(2004, 3, 15), QStringLiteral("bill"));
    document("Bo/Shelf/Taxes/2003/Smith", "NO", QDate(2005, 1, 1), QStringLiteral("other"));
}

// A search window on a temporary program folder, shown as the user sees it, with the entry
// dialogs scripted.
class FindWindowUnderTest {
public:
    explicit FindWindowUnderTest(bool withCatalogue = true) {
        if (withCatalogue)
            AddSearchCatalogue(folder);
    }

    frmFind& open() {
        window = std::make_unique<frmFind>();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("The search window was not exposed.");
        return *window;
    }

    // Chooses a kind in the list with the keyboard, as the user does.
    void chooseKind(const QString& kind) {
        QComboBox* list = window->cmbFolderType;
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list, Qt::Key_Home);
        while (list->currentText() != kind && list->currentIndex() < list->count() - 1)
            QTest::keyClick(list, Qt::Key_Down);
    }

    void typeText(const QString& text) {
        QLineEdit* box = window->mlocate;
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }

    // Clicks the node of a look-in key; the root when the key is empty.
    void clickNode(const QString& key) {
        QTreeWidgetItem* node = window->nodeByKey(key.isEmpty() ? QStringLiteral("db") : key);
        QVERIFY2(node, qPrintable(key));
        window->tv1->scrollToItem(node);
        QTest::mouseClick(window->tv1->viewport(), Qt::LeftButton, {},
                          window->tv1->visualItemRect(node).center());
    }

    void pressFind() { QTest::mouseClick(window->cmdRun, Qt::LeftButton); }

    // Clicks a result row, with Ctrl to add it to the selection.
    void clickRow(int row, Qt::KeyboardModifiers modifiers = {}) {
        const QModelIndex index = window->results()->index(row, 0);
        window->ListView1->scrollTo(index);
        QTest::mouseClick(window->ListView1->viewport(), Qt::LeftButton, modifiers,
                          window->ListView1->visualRect(index).center());
    }

    int rowCount() const { return window->results()->rowCount(); }

    // A row's texts as shown, joined with "\".
    QString rowText(int row) const {
        QStringList texts;
        for (int column = 0; column < window->results()->columnCount(); ++column)
            texts.append(window->results()->index(row, column).data().toString());
        return texts.join(QLatin1Char('\\'));
    }

    // The path of each row (its names down to its level), sorted.
    QStringList paths(int names) const {
        QStringList found;
        for (int row = 0; row < rowCount(); ++row)
            found.append(rowText(row).section(QLatin1Char('\\'), 0, names - 1));
        found.sort();
        return found;
    }

    QStringList headers() const {
        QStringList texts;
        for (int column = 0; column < window->results()->columnCount(); ++column)
            texts.append(window->results()->headerData(column, Qt::Horizontal).toString());
        return texts;
    }

    TemporaryRegistry registry;
    ProgramFolder folder;
    ScriptedModal modal;
    std::unique_ptr<frmFind> window;
};
