#include "explorer/catalogue_view.h"

#include <QCoreApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QString kOwnDragFormat = QStringLiteral("application/x-tessaleaf-catalogue-drag");

// The mark of this run of the program: a drag from another process never carries it.
QByteArray ownMark() {
    return QByteArray::number(QCoreApplication::applicationPid());
}

// Beside the pointer, below and right of its arrow.
const QPoint kPictureOffset(18, 18);
constexpr int kPadding = 3;
constexpr int kLongestName = 280;
constexpr int kBackgroundAlpha = 190;

} // namespace

// A small, see-through tag: the level's picture and the name of what is dragged, with the
// number of further entries when several are.
QPixmap CatalogueView::dragPicture(const QTreeWidgetItem& item, int count) const {
    const QFontMetrics metrics(font());
    QString name = metrics.elidedText(item.text(0), Qt::ElideRight, kLongestName);
    if (count > 1)
        name += QStringLiteral(" (+%1)").arg(count - 1);
    const QSize picture = iconSize().isValid() ? iconSize() : QSize(16, 16);
    const int height = qMax(picture.height(), metrics.height()) + 2 * kPadding;
    const QSize size(
        kPadding + picture.width() + kPadding + metrics.horizontalAdvance(name) + kPadding, height);
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QColor background = palette().color(QPalette::ToolTipBase);
    background.setAlpha(kBackgroundAlpha);
    QColor border = palette().color(QPalette::Mid);
    border.setAlpha(kBackgroundAlpha);
    painter.setPen(border);
    painter.setBrush(background);
    painter.drawRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1));
    item.icon(0).paint(&painter, QRect(QPoint(kPadding, (height - picture.height()) / 2), picture));
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.setFont(font());
    painter.drawText(QRect(kPadding + picture.width() + kPadding, 0, size.width(), height),
                     Qt::AlignLeft | Qt::AlignVCenter, name);
    return pixmap;
}

bool CatalogueView::isOwnDrag(const QMimeData* data) {
    return data && data->data(kOwnDragFormat) == ownMark();
}

QStringList CatalogueView::mimeTypes() const {
    return {kOwnDragFormat};
}

QMimeData* CatalogueView::mimeData(const QList<QTreeWidgetItem*>&) const {
    auto* data = new QMimeData;
    data->setData(kOwnDragFormat, ownMark());
    if (onDragStart)
        onDragStart(*data);
    return data;
}

Qt::DropActions CatalogueView::supportedDropActions() const {
    return Qt::CopyAction;
}

void CatalogueView::mousePressEvent(QMouseEvent* event) {
    mPressSeen = true;
    QTreeWidget::mousePressEvent(event);
}

void CatalogueView::mouseReleaseEvent(QMouseEvent* event) {
    // The release of a press the view never saw must not finish what an earlier press left
    // open, such as the selection a drag kept for its release: it would clear the selection.
    if (!mPressSeen)
        return;
    mPressSeen = false;
    QTreeWidget::mouseReleaseEvent(event);
}

void CatalogueView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() != Qt::NoButton && !mPressSeen)
        return;
    QTreeWidget::mouseMoveEvent(event);
}

void CatalogueView::startDrag(Qt::DropActions) {
    const QList<QTreeWidgetItem*> items = selectedItems();
    QTreeWidgetItem* grabbed = items.contains(currentItem()) ? currentItem() : items.value(0);
    if (grabbed) {
        auto* drag = new QDrag(this);
        drag->setMimeData(mimeData(items));
        drag->setPixmap(dragPicture(*grabbed, static_cast<int>(items.size())));
        // The picture trails the pointer, so that the node under it and its drop highlight
        // stay in sight.
        drag->setHotSpot(-kPictureOffset);
        drag->exec(Qt::CopyAction, Qt::CopyAction);
    }
    // The drag has taken the button's release.
    mPressSeen = false;
    if (onDragEnd)
        onDragEnd();
}
