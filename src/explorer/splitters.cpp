/*
 * Lays out two panes and a bar inside a host. ResizePanes shifts the bar by the given twips and
 * stretches it across the host. It then sizes the first pane up to the bar and gives the second
 * pane what remains after the bar.
 */
#include "explorer/splitters.h"

#include <cmath>

namespace {

constexpr int kBarThickness = 30;

int rounded(float value) {
    // Rounds half to even under the default rounding mode, so a drag of 0.5 twips from 100 leaves
    // the bar at 100.
    return static_cast<int>(std::nearbyint(value));
}

} // namespace

void PaneSplit::SetPointer(int pointer) {
    if (mHostPane)
        mHostPane->setMousePointer(pointer);
}

void VSplit::ResizePanes(float twips) {
    if (!wired())
        return;
    mSplitBar->setTop(0);
    mSplitBar->setLeft(rounded(mSplitBar->Left() + twips));
    mSplitBar->setHeight(mHostPane->ScaleHeight());
    mSplitBar->setWidth(kBarThickness);
    mFirstPane->setTop(0);
    mFirstPane->setLeft(0);
    mFirstPane->setHeight(mHostPane->ScaleHeight());
    // The first pane ends where the bar begins. With the bar at 1000 twips in a host 5000 wide,
    // the right pane starts at 1030 and is 3970 wide.
    mFirstPane->setWidth(mSplitBar->Left());
    mSecondPane->setTop(0);
    mSecondPane->setLeft(mSplitBar->Left() + mSplitBar->Width());
    mSecondPane->setHeight(mHostPane->ScaleHeight());
    mSecondPane->setWidth(mHostPane->ScaleWidth() - (mFirstPane->Width() + mSplitBar->Width()));
}

void HSplit::ResizePanes(float twips) {
    if (!wired())
        return;
    mSplitBar->setLeft(0);
    mSplitBar->setTop(rounded(mSplitBar->Top() + twips));
    mSplitBar->setHeight(kBarThickness);
    mSplitBar->setWidth(mHostPane->ScaleWidth());
    mFirstPane->setLeft(0);
    mFirstPane->setTop(0);
    mFirstPane->setWidth(mHostPane->ScaleWidth());
    mFirstPane->setHeight(mSplitBar->Top());
    mSecondPane->setLeft(0);
    mSecondPane->setTop(mSplitBar->Top() + mSplitBar->Height());
    mSecondPane->setWidth(mHostPane->ScaleWidth());
    mSecondPane->setHeight(mHostPane->ScaleHeight() - (mFirstPane->Height() + mSplitBar->Height()));
}
