#pragma once

// The direction in which a drag hovering y twips below the top of a tree height twips tall
// scrolls it: -1 (up) within 100 twips of the top, 1 (down) within 200 twips of the bottom,
// 0 elsewhere. The bounds themselves lie outside the zones.
int TreeScrollDirection(int y, int height);
