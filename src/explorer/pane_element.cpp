/*
 * Lets the splitters place and size a Qt widget in twips. Each getter converts the widget's pixel
 * geometry through Twips. Each setter converts back and changes one coordinate or dimension,
 * keeping the other.
 */
#include "explorer/pane_element.h"

#include "platform/ui/pointer.h"
#include "platform/ui/twips.h"

#include <QWidget>

int WidgetPane::Left() const {
    return Twips::fromPixelsX(mWidget->x());
}
int WidgetPane::Top() const {
    return Twips::fromPixelsY(mWidget->y());
}
int WidgetPane::Width() const {
    return Twips::fromPixelsX(mWidget->width());
}
int WidgetPane::Height() const {
    return Twips::fromPixelsY(mWidget->height());
}
void WidgetPane::setLeft(int twips) {
    mWidget->move(Twips::toPixelsX(twips), mWidget->y());
}
void WidgetPane::setTop(int twips) {
    mWidget->move(mWidget->x(), Twips::toPixelsY(twips));
}

void WidgetPane::setWidth(int twips) {
    // A negative width is dropped here, so a pane squeezed past zero keeps its last size.
    if (twips >= 0)
        mWidget->resize(Twips::toPixelsX(twips), mWidget->height());
}

void WidgetPane::setHeight(int twips) {
    if (twips >= 0)
        mWidget->resize(mWidget->width(), Twips::toPixelsY(twips));
}

// The inner size comes from contentsRect, which leaves out contents margins, so it can be smaller
// than Width and Height.
int WidgetPane::ScaleWidth() const {
    return Twips::fromPixelsX(mWidget->contentsRect().width());
}
int WidgetPane::ScaleHeight() const {
    return Twips::fromPixelsY(mWidget->contentsRect().height());
}
void WidgetPane::setMousePointer(int pointer) {
    SetMousePointer(mWidget, pointer);
}
