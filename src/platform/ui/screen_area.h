#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

// Where windows go: the primary screen less what the desktop keeps for itself (panels, docks).
// Positions and sizes are those of the windows' outer frames.

// The available area of the primary screen; empty when there is no screen.
QRect AvailableScreenArea();

// A window larger than area, its frame included, is made smaller to fit it: its minimum size
// gives way, and only a side that does not fit shrinks.
void FitWindowWithin(QWidget* window, const QRect& area);

// The top-left corner that puts a frame of outer's size as near outer's own place as it can
// while it lies within area (its top-left corner when it is still larger than area).
QPoint PlaceWithin(const QRect& outer, const QRect& area);
