#pragma once

#include "explorer/ghosted_rows.h"
#include "explorer_under_test.h"

#include <QApplication>
#include <QTest>

// The main window on a small catalogue, shown and active so that the Edit menu's keys reach
// it as they reach the user's.
struct Catalogue : ExplorerUnderTest {
    explicit Catalogue(const QStringList& paths) {
        folder.addTree(paths);
        setting(QStringLiteral("ShowRateThisProduct"), QStringLiteral("True"));
        start();
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    // Clicks a node with the mouse, as the user does; the tree takes the focus.
    void press(const QString& key) {
        QTreeWidgetItem* item = node(key);
        QVERIFY2(item, qPrintable(key));
        for (QTreeWidgetItem* above = item->parent(); above; above = above->parent())
            above->setExpanded(true);
        window->tv1->scrollToItem(item);
        QTest::mouseClick(window->tv1->viewport(), Qt::LeftButton, {},
                          window->tv1->visualItemRect(item).center());
        QCOMPARE(window->selectedNode(), item);
    }

    // Selects list rows by their document names with the list focused.
    void selectRows(const QStringList& documents) {
        QTreeWidget* list = window->ListView1;
        list->setFocus(Qt::MouseFocusReason);
        list->clearSelection();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (documents.contains(list->topLevelItem(i)->text(0)))
                list->topLevelItem(i)->setSelected(true);
        }
    }

    void key(int key) { QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier); }

    QStringList listed() const {
        QStringList rows;
        for (int i = 0; i < window->ListView1->topLevelItemCount(); ++i)
            rows.append(window->ListView1->topLevelItem(i)->text(0));
        return rows;
    }

    QStringList ghosted() const {
        QStringList rows;
        for (int i = 0; i < window->ListView1->topLevelItemCount(); ++i) {
            if (IsGhosted(*window->ListView1->topLevelItem(i)))
                rows.append(window->ListView1->topLevelItem(i)->text(0));
        }
        return rows;
    }

    QStringList marked() const { return sorted(QStringLiteral("Record_Marked = 1")); }

    // The paths of the rows that meet a condition, sorted.
    QStringList sorted(const QString& condition) const {
        QStringList rows = folder.rows(condition);
        rows.sort();
        return rows;
    }
};
