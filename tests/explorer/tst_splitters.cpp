/*
 * Drives VSplit and HSplit against FakeElement panes so that their geometry can be read back as
 * plain numbers. Each split is wired to a host, two panes and a bar through its setters.
 * ResizePanes then moves the bar by an offset and sizes the panes from the host's scale size.
 * SetPointer must reach only the host, and a split with nothing but a bar wired must leave the bar
 * where it was.
 */
#include "explorer/splitters.h"

#include <QTest>

namespace {

// An element with plain numbers; a negative size is refused as a window would refuse it.
struct FakeElement : PaneElement {
    int left = 0, top = 0, width = 0, height = 0, scaleWidth = 0, scaleHeight = 0, pointer = 0;
    int Left() const override { return left; }
    int Top() const override { return top; }
    int Width() const override { return width; }
    int Height() const override { return height; }
    void setLeft(int v) override { left = v; }
    void setTop(int v) override { top = v; }
    // A negative width leaves the old one in place, so an unclamped negative size shows up as no
    // change.
    void setWidth(int v) override { width = v >= 0 ? v : width; }
    void setHeight(int v) override { height = v >= 0 ? v : height; }
    int ScaleWidth() const override { return scaleWidth; }
    int ScaleHeight() const override { return scaleHeight; }
    void setMousePointer(int p) override { pointer = p; }
};

} // namespace

class TestSplitters : public QObject {
    Q_OBJECT

private slots:
    void verticalGeometry_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("barLeft");
        QTest::addColumn<int>("leftWidth");
        QTest::addColumn<int>("rightLeft");
        QTest::addColumn<int>("rightWidth");
        QTest::newRow("in place") << 0 << 3000 << 3000 << 3030 << 5970;
        // With a 9000 wide host and the bar at 3000, an offset of 150 puts the bar at 3150 and
        // makes the left pane 3150 wide. The right pane then starts at 3150 + 30 = 3180 and is
        // 9000 - 3180 = 5820 wide.
        QTest::newRow("moved right") << 150 << 3150 << 3150 << 3180 << 5820;
        // Nothing is clamped: a negative width is refused and the left pane keeps its old one.
        QTest::newRow("past the left edge") << -3500 << -500 << 1234 << -470 << 7736;
    }

    void verticalGeometry() {
        QFETCH(int, offset);
        QFETCH(int, barLeft);
        QFETCH(int, leftWidth);
        QFETCH(int, rightLeft);
        QFETCH(int, rightWidth);
        FakeElement host, left, right, bar;
        host.scaleWidth = 9000;
        host.scaleHeight = 4000;
        bar.left = 3000;
        // A known old width, so the refused negative width in the last row reads back as 1234.
        left.width = 1234;
        VSplit split;
        split.setHostPane(&host);
        split.setLeftPane(&left);
        split.setRightPane(&right);
        split.setSplitBar(&bar);
        split.ResizePanes(offset);
        QCOMPARE(bar.left, barLeft);
        QCOMPARE(bar.width, 30);
        QCOMPARE(bar.height, 4000);
        QCOMPARE(left.width, leftWidth);
        QCOMPARE(right.left, rightLeft);
        QCOMPARE(right.width, rightWidth);
        QCOMPARE(left.height, 4000);
        QCOMPARE(right.height, 4000);
    }

    void horizontalGeometry() {
        FakeElement host, top, bottom, bar;
        host.scaleWidth = 9000;
        host.scaleHeight = 4000;
        bar.top = 1000;
        HSplit split;
        split.setHostPane(&host);
        split.setTopPane(&top);
        split.setBottomPane(&bottom);
        split.setSplitBar(&bar);
        // The bar moves from 1000 to 1200, and the bottom pane starts 30 below it at 1230 and is
        // 4000 - 1230 = 2770 high.
        split.ResizePanes(200);
        QCOMPARE(bar.top, 1200);
        QCOMPARE(top.height, 1200);
        QCOMPARE(bottom.top, 1230);
        QCOMPARE(bottom.height, 2770);
        QCOMPARE(bottom.width, 9000);
    }

    void pointerGoesToTheHostOnly() {
        FakeElement host, left, right, bar;
        VSplit split;
        split.setHostPane(&host);
        split.setLeftPane(&left);
        split.setRightPane(&right);
        split.setSplitBar(&bar);
        split.SetPointer(9);
        QCOMPARE(host.pointer, 9);
        QCOMPARE(bar.pointer, 0);
    }

    void emptyReferencesDoNothing() {
        FakeElement bar;
        bar.left = 3000;
        VSplit split;
        split.setSplitBar(&bar);
        // With no host or panes set, neither call may move or size the bar.
        split.ResizePanes(100);
        split.SetPointer(9);
        QCOMPARE(bar.left, 3000);
    }
};

QTEST_MAIN(TestSplitters)
#include "tst_splitters.moc"
