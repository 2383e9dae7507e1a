// What a drag shows under the pointer: a small tag beside it, never the rows themselves over
// the node the user aims at.
#include "shown_catalogue.h"

#include <QDrag>
#include <QImage>

namespace {

const QString kWater = QStringLiteral("File Folder: Ann|Desk|Bills|Water");

// Presses at a point of a view and moves with the button held until the view starts a drag.
QDrag* dragFrom(QAbstractItemView* view, const QPoint& at) {
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
    for (int step = 1; step <= 2; ++step)
        QTest::mouseMove(view->viewport(),
                         at + QPoint(0, 3 * step * QApplication::startDragDistance()));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
    const QList<QDrag*> drags = view->findChildren<QDrag*>();
    return drags.isEmpty() ? nullptr : drags.last();
}

// The share of the picture's pixels that hide what lies under them completely.
double opaqueShare(const QPixmap& picture) {
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) == 255 ? 1 : 0;
    }
    return double(opaque) / double(image.width() * image.height());
}

void verifySmallAndBeside(const QDrag& drag, const QAbstractItemView& view, const QString& name) {
    const QSizeF size = drag.pixmap().deviceIndependentSize();
    // Beside the pointer: the hot spot lies above and left of the picture.
    QVERIFY2(drag.hotSpot().x() < 0 && drag.hotSpot().y() < 0,
             qPrintable(QStringLiteral("%1,%2").arg(drag.hotSpot().x()).arg(drag.hotSpot().y())));
    // A line high, and narrower than the view's rows.
    const int row = view.visualRect(view.model()->index(0, 0)).height();
    QVERIFY(size.height() <= 2 * row);
    QVERIFY(size.width() < view.viewport()->width());
    // It names what is dragged.
    QVERIFY(size.width() > view.fontMetrics().horizontalAdvance(name));
    // What lies under it shows through.
    QVERIFY(opaqueShare(drag.pixmap()) < 0.5);
}

} // namespace

class TestDragPicture : public QObject {
    Q_OBJECT

private slots:
    void aTreeDragShowsATagBesideThePointer() {
        Catalogue explorer({"Ann/Desk/Bills/Water/Jan", "Ann/Desk/Taxes"});
        frmDatabaseExplorer& window = *explorer.window;
        explorer.press(kWater);
        const QPoint water = window.tv1->visualItemRect(explorer.node(kWater)).center();
        QDrag* drag = dragFrom(window.tv1, water);
        QVERIFY(drag);
        verifySmallAndBeside(*drag, *window.tv1, QStringLiteral("Water"));
    }

    void aListDragShowsATagBesideThePointer() {
        Catalogue explorer({"Ann/Desk/Bills/Water/January statement", "Ann/Desk/Bills/Water/Feb",
                            "Ann/Desk/Bills/Water/Mar"});
        frmDatabaseExplorer& window = *explorer.window;
        explorer.press(kWater);
        QTreeWidget* list = window.ListView1;
        QCOMPARE(list->topLevelItemCount(), 3);
        explorer.selectRows({"January statement", "Feb", "Mar"});
        QTreeWidgetItem* january =
            list->findItems(QStringLiteral("January statement"), Qt::MatchExactly).value(0);
        QVERIFY(january);
        QDrag* drag = dragFrom(list, list->visualItemRect(january).center());
        QVERIFY(drag);
        verifySmallAndBeside(*drag, *list, QStringLiteral("January statement"));
    }
};

QTEST_MAIN(TestDragPicture)
#include "tst_drag_picture.moc"
