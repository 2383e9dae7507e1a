#pragma once

#include <QString>

class QWidget;

// Window helpers and the scaling protocol's program-wide variables.

extern int gScreenWidth;        // desktop width in pixels, written by GetScreenSize's callers
extern int gScreenHeight;       // desktop height in pixels
extern int gSavedScreenWidth;   // the search window's copy of gScreenWidth
extern int gSavedScreenHeight;  // the search window's copy of gScreenHeight
extern bool gblnScaleWholeForm; // ResizeFormControls also moves and sizes the window
extern bool gResizeReady;       // the first resize event after a load has passed

// The size in pixels of the desktop (the primary screen's rectangle).
void GetScreenSize(int& width, int& height);

// Scales a window's controls, in the order of its control collection: combo boxes, status
// bars, text boxes and command buttons keep their height (left, top and width are scaled one
// after the other); every other control is moved and sized in one call. Then, when
// gblnScaleWholeForm is set, the window itself. A window's controls are its descendant
// widgets that carry an objectName (Qt's own inner widgets, named "qt_...", are not); lines
// (horizontal or vertical QFrame lines) and objects without a place (timers, menu items)
// stay as they are.
void ResizeFormControls(float xFactor, float yFactor, QWidget* window);

// The text without leading and trailing space characters (code 32 only).
QString TrimText(const QString& text);

// Centres a window on the screen's available area when it is in the normal state:
// left = (area width - window width) / 2, top likewise, frames included. A window larger than
// the area is first made to fit it, so no part of it lies off the screen.
void CenterOnScreen(QWidget* window);
