/*
 * Sets a window's cursor from a pointer code and stores the code as a dynamic property, so
 * MousePointerOf reads back the code, not the cursor. PointerScope sets a code and restores the
 * default when destroyed.
 */
#include "platform/ui/pointer.h"

#include <QCursor>

namespace {

const char* const kPointerProperty = "tessaleafMousePointer";

Qt::CursorShape shapeOf(int pointer) {
    switch (pointer) {
    case vbSizeWE:
        return Qt::SizeHorCursor;
    case vbHourglass:
        return Qt::WaitCursor;
    case vbArrowHourglass:
        return Qt::BusyCursor;
    // Any other code maps to the arrow cursor.
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace

void SetMousePointer(QWidget* window, int pointer) {
    if (!window)
        return;
    window->setProperty(kPointerProperty, pointer);
    if (pointer == vbDefault)
        window->unsetCursor();
    else
        window->setCursor(QCursor(shapeOf(pointer)));
}

int MousePointerOf(const QWidget* window) {
    // A window never given a pointer has no property, and toInt yields 0, which is vbDefault.
    return window ? window->property(kPointerProperty).toInt() : vbDefault;
}

PointerScope::PointerScope(QWidget* window, int pointer)
    : mWindow(window) {
    SetMousePointer(window, pointer);
}

// If the window has been destroyed, QPointer has become null and SetMousePointer returns early.
PointerScope::~PointerScope() {
    SetMousePointer(mWindow, vbDefault);
}
