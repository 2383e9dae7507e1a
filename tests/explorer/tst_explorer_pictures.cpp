// The pictures of the toolbar, the menus, the tree's levels and the list's documents.
#include "explorer_under_test.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// Renders the icon at 16×16 in the given mode and converts it to ARGB32, so pixel reads and image
// comparisons all use one format.
QImage imageOf(const QIcon& icon, QIcon::Mode mode = QIcon::Normal) {
    return icon.pixmap(QSize(16, 16), mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The sum of a picture's opacity, and whether it has any colour.
std::pair<qint64, bool> inkOf(const QImage& image) {
    // For example, a 2×1 image of opaque grey (200,200,200,255) and fully transparent red gives
    // ink 255 and coloured false, because transparent pixels never count as coloured.
    qint64 ink = 0;
    bool coloured = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            ink += qAlpha(pixel);
            coloured = coloured || (qAlpha(pixel) > 0 && (qRed(pixel) != qGreen(pixel) ||
                                                          qGreen(pixel) != qBlue(pixel)));
        }
    }
    return {ink, coloured};
}

} // namespace

class TestExplorerPictures : public QObject {
    Q_OBJECT

private slots:
    // A button index of 0 means the command has no toolbar button, and an empty popup name means
    // it has no popup item; both are then skipped.
    void commandsShowWhatTheyDo_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("menuItem");
        QTest::addColumn<QString>("popupItem");
        QTest::addColumn<QString>("themeName");
        QTest::newRow("cut") << 7 << "mnuCut"
                             << "mnuPopupCut"
                             << "edit-cut";
        QTest::newRow("copy") << 8 << "mnuCopy"
                              << "mnuPopupCopy"
                              << "edit-copy";
        QTest::newRow("paste") << 9 << "mnuPaste"
                               << "mnuPopupPaste"
                               << "edit-paste";
        QTest::newRow("delete") << 10 << "mnuDelete"
                                << "mnuPopupDelete"
                                << "edit-delete";
        QTest::newRow("find") << 12 << "mnuFindFiles"
                              << "mnuPopupFind"
                              << "system-search";
        QTest::newRow("print") << 13 << "mnuPrint"
                               << "mnuPopupPrintPreview"
                               << "document-print-preview";
        QTest::newRow("help") << 15 << "mnuContents"
                              << ""
                              << "help-contents";
        QTest::newRow("open") << 0 << "mnuOpen"
                              << "mnuPopupOpen"
                              << "document-open";
        QTest::newRow("new") << 0 << "mnuNew"
                             << "mnuPopupNew"
                             << "document-new";
    }

    void commandsShowWhatTheyDo() {
        QFETCH(int, button);
        QFETCH(QString, menuItem);
        QFETCH(QString, popupItem);
        QFETCH(QString, themeName);
        ExplorerUnderTest explorer;
        frmDatabaseExplorer& w = explorer.load();
        // The theme installed with the program stands in when the platform names none.
        QVERIFY(!QIcon::themeName().isEmpty());
        QList<QAction*> items;
        if (button)
            items.append(w.toolbarButton(button));
        for (const QString& name : {menuItem, popupItem}) {
            if (name.isEmpty())
                continue;
            QAction* item = w.findChild<QAction*>(name);
            QVERIFY2(item, qPrintable(name));
            items.append(item);
        }
        for (const QAction* item : items) {
            // The toolbar button, the menu item and the popup item must all carry the same theme
            // name, render to a non-null image and report at least one available size.
            QCOMPARE(item->icon().name(), themeName);
            QVERIFY(!imageOf(item->icon()).isNull());
            QVERIFY(!item->icon().availableSizes().isEmpty());
        }
    }

    void everyButtonLooksUnlikeTheOthersAndDisabledLooksDisabled() {
        ExplorerUnderTest explorer;
        frmDatabaseExplorer& w = explorer.load();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QList<QImage> seen;
        // Buttons 1 to 15 are checked, skipping separators. Each picture must differ from every
        // earlier one, and the tooltip names any button that fails.
        for (int index = 1; index <= 15; ++index) {
            QAction* button = w.toolbarButton(index);
            if (button->isSeparator())
                continue;
            const QImage picture = imageOf(button->icon());
            QVERIFY2(!picture.isNull(), qPrintable(button->toolTip()));
            QVERIFY2(!seen.contains(picture), qPrintable(button->toolTip()));
            seen.append(picture);
            // Disabled: grey, and faint beside the enabled picture.
            const auto [disabledInk, disabledColoured] =
                inkOf(imageOf(button->icon(), QIcon::Disabled));
            QVERIFY2(!disabledColoured, qPrintable(button->toolTip()));
            // The disabled picture must have less than half the enabled opacity: an enabled
            // picture with ink 40000 needs disabled ink below 20000.
            QVERIFY2(disabledInk * 2 < inkOf(picture).first, qPrintable(button->toolTip()));
        }
        // At the root, New File Cabinet is offered nowhere: its button shows disabled.
        auto* newCabinet =
            qobject_cast<QToolButton*>(w.Toolbar1->widgetForAction(w.toolbarButton(2)));
        QVERIFY(newCabinet);
        QVERIFY(!newCabinet->isEnabled());
    }

    void theLevelsAreToldApart() {
        ExplorerUnderTest explorer;
        // One path gives five tree levels (the root, O, C, H and F) with D as the only list row;
        // the loop below walks down through the first child at each level.
        explorer.folder.addTree({"O/C/H/F/D"});
        explorer.setting(QStringLiteral("CurrentState"), QStringLiteral("File Folder: O|C|H|F"));
        frmDatabaseExplorer& w = explorer.start();
        QList<QTreeWidgetItem*> nodes;
        for (QTreeWidgetItem* node = w.tv1->topLevelItem(0); node;
             node = node->childCount() ? node->child(0) : nullptr)
            nodes.append(node);
        QCOMPARE(nodes.size(), 5);
        QCOMPARE(w.ListView1->topLevelItemCount(), 1);
        QList<QImage> pictures;
        for (const QTreeWidgetItem* node : nodes)
            pictures.append(imageOf(node->icon(0)));
        pictures.append(imageOf(w.ListView1->topLevelItem(0)->icon(0)));
        // Every picture differs from every other, and the failing index is printed; indices 0 to 5
        // run from the root down to the document row.
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            QVERIFY(!pictures.at(i).isNull());
            for (qsizetype j = i + 1; j < pictures.size(); ++j)
                QVERIFY2(pictures.at(i) != pictures.at(j), qPrintable(QString::number(i)));
        }
        // The New buttons show the level they add.
        QCOMPARE(imageOf(w.toolbarButton(3)->icon()), pictures.at(3));
        QCOMPARE(imageOf(w.mnuNewDocument->icon()), pictures.at(5));
    }
};

QTEST_MAIN(TestExplorerPictures)
#include "tst_explorer_pictures.moc"
