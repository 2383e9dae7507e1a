#include "platform/ui/screen_area.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>

QRect AvailableScreenArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void FitWindowWithin(QWidget* window, const QRect& area) {
    if (!window || area.isEmpty())
        return;
    const QSize frame = window->frameGeometry().size() - window->size();
    const QSize room = (area.size() - frame).expandedTo(QSize(1, 1));
    const QSize size = window->size();
    if (size.width() <= room.width() && size.height() <= room.height())
        return;
    const QSize fitted = size.boundedTo(room);
    window->setMinimumSize(window->minimumSize().boundedTo(fitted));
    window->resize(fitted);
    // A window that is being shown has already been told its size: tell it the new one now, as
    // a shown window is told, so that it lays itself out for the size it will have.
    if (window->testAttribute(Qt::WA_PendingResizeEvent)) {
        window->setAttribute(Qt::WA_PendingResizeEvent, false);
        QResizeEvent resized(fitted, size);
        QCoreApplication::sendEvent(window, &resized);
    }
}

QPoint PlaceWithin(const QRect& outer, const QRect& area) {
    const int left = qMax(area.left(), qMin(outer.left(), area.right() + 1 - outer.width()));
    const int top = qMax(area.top(), qMin(outer.top(), area.bottom() + 1 - outer.height()));
    return QPoint(left, top);
}
