// The main window's bands and panes as they are laid out on the screen, and the splitter drag.
#include "explorer_under_test.h"

#include "platform/ui/twips.h"

#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

namespace {

// Shows the window and waits until it is exposed, so the geometry comes from a real layout. A
// window that is never exposed only produces a warning, and pending events are then flushed before
// the caller measures.
frmDatabaseExplorer& shown(frmDatabaseExplorer& w) {
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        qWarning("The window was not exposed.");
    QCoreApplication::processEvents();
    return w;
}

// The bands fill the client area from the toolbar down to the status bar without a gap, and
// each pane's view reaches the pane's bottom.
void checkBands(const frmDatabaseExplorer& w) {
    // QRect::bottom() is the last pixel row, so each band must start one below the previous band's
    // bottom. For example, a toolbar bottom of 27 puts the splitter container at y 28.
    const QWidget* client = w.centralWidget();
    QCOMPARE(client->geometry().bottom(), w.rect().bottom());
    QCOMPARE(w.picSplitterContainer->y(), w.Toolbar1->geometry().bottom() + 1);
    QCOMPARE(w.picSplitterContainer->geometry().bottom() + 1, w.StatusBar1->y());
    QCOMPARE(w.StatusBar1->geometry().bottom(), client->height() - 1);
    for (const QWidget* pane : {w.picLeftPanel, w.picRightPanel})
        QCOMPARE(pane->geometry().bottom(), w.picSplitterContainer->height() - 1);
    QCOMPARE(w.tv1->geometry().bottom(), w.picLeftPanel->height() - 1);
    QCOMPARE(w.ListView1->geometry().bottom(), w.picRightPanel->height() - 1);
}

} // namespace

class TestExplorerLayout : public QObject {
    Q_OBJECT

private slots:
    // Checks the bands after loading, after growing the window by 150 by 90 pixels, with the
    // status bar hidden (the panes then reach the client bottom) and once it is shown again. The
    // list must never need a horizontal scroll bar.
    void thePanesEndWhereTheStatusBarStarts() {
        ExplorerUnderTest explorer;
        // Stored before load() so the value is present when the window is built.
        explorer.setting(QStringLiteral("PreserveLookAndFeel"), QStringLiteral("False"));
        frmDatabaseExplorer& w = shown(explorer.load());
        checkBands(w);
        QVERIFY(!w.ListView1->horizontalScrollBar()->isVisible());

        w.resize(w.width() + 150, w.height() + 90);
        QCoreApplication::processEvents();
        checkBands(w);
        QVERIFY(!w.ListView1->horizontalScrollBar()->isVisible());

        w.mnuStatusbar->trigger();
        QCOMPARE(w.picSplitterContainer->geometry().bottom(), w.centralWidget()->height() - 1);
        w.mnuStatusbar->trigger();
        checkBands(w);
    }

    // Drags the splitter bar 120 pixels past the container's right edge. The bar must stop at
    // least 500 twips short of that edge, allowing one pixel's worth of twips. The list must stay
    // visible and at least 470 twips wide, less one pixel for rounding.
    void aDragPastTheRightEdgeKeepsTheList() {
        ExplorerUnderTest explorer;
        frmDatabaseExplorer& w = shown(explorer.start());
        QWidget* bar = w.picVSplitter;
        const QPoint grab(bar->width() / 2, bar->height() / 2);
        const QPoint beyond = w.picSplitterContainer->mapToGlobal(
            QPoint(w.picSplitterContainer->width() + 120, bar->y() + grab.y()));
        QTest::mousePress(bar, Qt::LeftButton, {}, grab);
        QTest::mouseMove(bar, bar->mapFromGlobal(beyond));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, bar->mapFromGlobal(beyond));

        // WidgetPane reports positions and sizes in twips, so the limits are checked in twips and
        // converted to pixels with Twips only for the list width.
        const int hostWidth = WidgetPane(w.picSplitterContainer).Width();
        QVERIFY(WidgetPane(bar).Left() <= hostWidth - 500 + Twips::perPixelX());
        QVERIFY(w.ListView1->isVisible());
        QVERIFY(w.ListView1->width() >= Twips::toPixelsX(500 - 30) - 1);
        QCOMPARE(w.picRightPanel->geometry().right(), w.picSplitterContainer->width() - 1);
    }
};

QTEST_MAIN(TestExplorerLayout)
#include "tst_explorer_layout.moc"
