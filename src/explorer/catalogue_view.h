#pragma once

#include <QTreeWidget>
#include <functional>

// The tree or list of the main window as a drag source. Its drags are copies, so the view
// never removes rows of its own when a drag ends: the record store moves entries. The data of
// each drag carries this program's mark, by which the tree tells the window's own drags from
// anything dragged in from elsewhere.
class CatalogueView : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

    // Runs when a drag starts here, with the drag's data to fill.
    std::function<void(QMimeData&)> onDragStart;
    // Runs when a drag that started here has ended, dropped or cancelled.
    std::function<void()> onDragEnd;

    // True when data is that of a drag that started in a CatalogueView of this program.
    static bool isOwnDrag(const QMimeData* data);

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    Qt::DropActions supportedDropActions() const override;
    void startDrag(Qt::DropActions supportedActions) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap dragPicture(const QTreeWidgetItem& item, int count) const;

    // A press that the window keeps from the view (beside every node) leaves the view holding
    // the item pressed before: only after a press the view itself has seen may moving with a
    // button held drag or select, and the release act.
    bool mPressSeen = false;
};
