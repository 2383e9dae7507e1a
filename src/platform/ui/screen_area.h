#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <optional>

class QWidget;

// Where windows go: the primary screen less what the desktop keeps for itself (panels, docks).
// Positions and sizes are those of the windows' outer frames: the window manager's title bar
// and borders included.

// What the window system says of a window's frame. The program installs the real one; tests
// install a stand-in that reports a frame as a window manager would.
class WindowFrames {
public:
    virtual ~WindowFrames() = default;
    // The frame around the window, once the window system has reported it; before (a window
    // not yet shown, a window manager that has not framed it yet) nothing. No margins at all
    // for a window that is on the screen without a frame. While a window manager is still
    // building a frame, the window system may report it as a frame of no size.
    virtual std::optional<QMargins> reported(const QWidget* window) = 0;
};

void setWindowFrames(WindowFrames* frames);
WindowFrames& windowFrames();

// The available area of the primary screen; empty when there is no screen.
QRect AvailableScreenArea();

// The frame around the window: the reported one, or before it is known (a frame of no size is
// not known yet) an allowance of a title bar and a border as the style draws them (none for a
// frameless window).
QMargins WindowFrameMargins(const QWidget* window);

// The window's outer rectangle, its frame included.
QRect FrameRect(const QWidget* window);

// Moves the window so that its frame's top-left corner is at place.
void MoveFrameTo(QWidget* window, const QPoint& place);

// A window larger than area, its frame included, is made smaller to fit it: its minimum size
// gives way, and only a side that does not fit shrinks; the other grows by a scroll bar's width
// where area has room, for what is cut off scrolls. A window whose frame is not yet known
// is fitted again from the size it had before this first fit once its frame is reported, its
// frame around the middle that the allowance had and within area: a frame smaller than the
// allowance gives it back the room it took, and a window centred stays centred.
void FitWindowWithin(QWidget* window, const QRect& area);

// The top-left corner that puts a frame of outer's size as near outer's own place as it can
// while it lies within area (its top-left corner when it is still larger than area).
QPoint PlaceWithin(const QRect& outer, const QRect& area);
