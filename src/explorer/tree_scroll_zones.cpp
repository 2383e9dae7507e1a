/*
 * Maps a drag position to a scroll direction. Where the zones overlap, in trees under 300 twips
 * tall, up wins.
 */
#include "explorer/tree_scroll_zones.h"

int TreeScrollDirection(int y, int height) {
    if (y > 0 && y < 100)
        return -1;
    if (y > height - 200 && y < height)
        return 1;
    return 0;
}
