#pragma once

#include <QPointer>
#include <QWidget>

// Mouse pointers that the program sets on its windows.
enum MousePointer : int {
    vbDefault = 0,
    vbSizeWE = 9,
    vbHourglass = 11,
    vbArrowHourglass = 13,
};

void SetMousePointer(QWidget* window, int pointer);
int MousePointerOf(const QWidget* window);

// Sets a window's pointer for the lifetime of the scope and restores the default on every
// exit path, exceptions included.
class PointerScope {
public:
    PointerScope(QWidget* window, int pointer);
    ~PointerScope();
    PointerScope(const PointerScope&) = delete;
    PointerScope& operator=(const PointerScope&) = delete;

private:
    QPointer<QWidget> mWindow;
};
