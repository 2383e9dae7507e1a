/*
 * Converts between twips and pixels at the primary screen's logical resolution, falling back to 96
 * DPI when there is no screen. Each call reads the resolution afresh and rounds to the nearest
 * whole number.
 */
#include "platform/ui/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {

double dpiX() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

double dpiY() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

} // namespace

namespace Twips {

int perPixelX() {
    // At 96 DPI, 1440 / 96 gives 15 twips a pixel; at 144 DPI it gives 10.
    return static_cast<int>(std::lround(1440.0 / dpiX()));
}
int perPixelY() {
    return static_cast<int>(std::lround(1440.0 / dpiY()));
}
int toPixelsX(int twips) {
    // At 96 DPI, 1000 twips is 1000 * 96 / 1440 = 66.67, which rounds to 67 pixels.
    return static_cast<int>(std::lround(twips * dpiX() / 1440.0));
}
int toPixelsY(int twips) {
    return static_cast<int>(std::lround(twips * dpiY() / 1440.0));
}
int fromPixelsX(int pixels) {
    return static_cast<int>(std::lround(pixels * 1440.0 / dpiX()));
}
int fromPixelsY(int pixels) {
    return static_cast<int>(std::lround(pixels * 1440.0 / dpiY()));
}

} // namespace Twips
