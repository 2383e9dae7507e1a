#include "explorer/catalogue_view.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QMouseEvent>

namespace {

const QString kOwnDragFormat = QStringLiteral("application/x-tessaleaf-catalogue-drag");

// The mark of this run of the program: a drag from another process never carries it.
QByteArray ownMark() {
    return QByteArray::number(QCoreApplication::applicationPid());
}

} // namespace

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
    QTreeWidget::startDrag(Qt::CopyAction);
    // The drag has taken the button's release.
    mPressSeen = false;
    if (onDragEnd)
        onDragEnd();
}
