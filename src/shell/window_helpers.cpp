/*
 * Defines the program-wide screen and scaling variables and implements the window helpers declared
 * with them. ResizeFormControls picks a window's controls with isControl and isLine and uses
 * keepsHeight to decide which of them keep their height. It scales each coordinate through twips
 * with scaledX or scaledY, which round back to whole pixels. CenterOnScreen first fits the window
 * to the available area and then centres its outer frame.
 */
#include "shell/window_helpers.h"

#include "platform/ui/screen_area.h"
#include "platform/ui/twips.h"

#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QWidget>
#include <cmath>

int gScreenWidth = 0;
int gScreenHeight = 0;
int gSavedScreenWidth = 0;
int gSavedScreenHeight = 0;
bool gblnScaleWholeForm = false;
bool gResizeReady = false;

namespace {

// Controls of these five types keep their height when scaled; their left, top and width are still
// scaled.
bool keepsHeight(const QWidget* control) {
    return qobject_cast<const QComboBox*>(control) || qobject_cast<const QStatusBar*>(control) ||
           qobject_cast<const QLineEdit*>(control) ||
           qobject_cast<const QPlainTextEdit*>(control) ||
           qobject_cast<const QPushButton*>(control);
}

// A line has no position of its own to scale (it stays where it is).
bool isLine(const QWidget* control) {
    const auto* frame = qobject_cast<const QFrame*>(control);
    return frame && (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine);
}

// Top-level windows, unnamed widgets and widgets whose name starts with "qt_" are not treated as
// controls.
bool isControl(const QWidget* widget) {
    const QString name = widget->objectName();
    return !widget->isWindow() && !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

// Twips times a factor, handed to the window system, which rounds to whole pixels.
int scaledX(int pixels, float factor) {
    const double twips = static_cast<double>(Twips::fromPixelsX(pixels)) * factor;
    // std::lround rounds halves away from zero, so each call rounds on its own and repeated
    // scaling can drift by a pixel.
    return static_cast<int>(std::lround(twips / Twips::perPixelX()));
}

int scaledY(int pixels, float factor) {
    const double twips = static_cast<double>(Twips::fromPixelsY(pixels)) * factor;
    return static_cast<int>(std::lround(twips / Twips::perPixelY()));
}

} // namespace

void GetScreenSize(int& width, int& height) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen ? screen->geometry() : QRect();
    // right() + 1 - left() is QRect's inclusive width; with no primary screen the null QRect gives
    // 0 by 0.
    width = desktop.right() + 1 - desktop.left();
    height = desktop.bottom() + 1 - desktop.top();
}

void ResizeFormControls(float xFactor, float yFactor, QWidget* window) {
    if (!window)
        return;
    const QList<QWidget*> controls = window->findChildren<QWidget*>();
    for (QWidget* control : controls) {
        if (!isControl(control) || isLine(control))
            continue;
        if (keepsHeight(control)) {
            // Left is scaled first; the top is then scaled from the position just set, and only
            // the width is changed.
            control->move(scaledX(control->x(), xFactor), control->y());
            control->move(control->x(), scaledY(control->y(), yFactor));
            control->resize(scaledX(control->width(), xFactor), control->height());
        } else {
            control->setGeometry(scaledX(control->x(), xFactor), scaledY(control->y(), yFactor),
                                 scaledX(control->width(), xFactor),
                                 scaledY(control->height(), yFactor));
        }
    }
    // The outer frame is scaled, and the unscaled frame margins are subtracted because resize sets
    // the client size; the window's outer size then matches the scaled frame.
    if (gblnScaleWholeForm) {
        const QRect outer = window->frameGeometry();
        const QSize frame = outer.size() - window->size();
        window->move(scaledX(outer.x(), xFactor), scaledY(outer.y(), yFactor));
        window->resize(scaledX(outer.width(), xFactor) - frame.width(),
                       scaledY(outer.height(), yFactor) - frame.height());
    }
}

QString TrimText(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    // Only code 32 is stripped, unlike QString::trimmed: tabs and line breaks stay, and a text
    // made only of spaces becomes empty.
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

void CenterOnScreen(QWidget* window) {
    // A minimized, maximized or full-screen window is left where it is.
    if (!window || (window->windowState() &
                    (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect area = AvailableScreenArea();
    // With no available area there is nowhere to centre the window.
    if (area.isEmpty())
        return;
    // A window taller or wider than the screen would put its title, menus or buttons out of
    // reach: it is made to fit first.
    FitWindowWithin(window, area);
    const QSize outer = FrameRect(window).size();
    // Example: an area 1024 wide starting at 0 and a frame 400 wide give a left of (1024 - 400) /
    // 2 = 312.
    const QPoint centred(area.x() + (area.width() - outer.width()) / 2,
                         area.y() + (area.height() - outer.height()) / 2);
    MoveFrameTo(window, PlaceWithin(QRect(centred, outer), area));
}
