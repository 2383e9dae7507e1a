#include "explorer/splitters.h"

#include <cmath>

namespace {

constexpr int kBarThickness = 30;

int rounded(float value) {
    return static_cast<int>(std::nearbyint(value));
}

} // namespace

void VSplit::SetPointer(int pointer) {
    if (mHostPane)
        mHostPane->setMousePointer(pointer);
}

void VSplit::ResizePanes(float twips) {
    if (!mHostPane || !mLeftPane || !mRightPane || !mSplitBar)
        return;
    mSplitBar->setTop(0);
    mSplitBar->setLeft(rounded(mSplitBar->Left() + twips));
    mSplitBar->setHeight(mHostPane->ScaleHeight());
    mSplitBar->setWidth(kBarThickness);
    mLeftPane->setTop(0);
    mLeftPane->setLeft(0);
    mLeftPane->setHeight(mHostPane->ScaleHeight());
    mLeftPane->setWidth(mSplitBar->Left());
    mRightPane->setTop(0);
    mRightPane->setLeft(mSplitBar->Left() + mSplitBar->Width());
    mRightPane->setHeight(mHostPane->ScaleHeight());
    mRightPane->setWidth(mHostPane->ScaleWidth() - (mLeftPane->Width() + mSplitBar->Width()));
}

void HSplit::SetPointer(int pointer) {
    if (mHostPane)
        mHostPane->setMousePointer(pointer);
}

void HSplit::ResizePanes(float twips) {
    if (!mHostPane || !mTopPane || !mBottomPane || !mSplitBar)
        return;
    mSplitBar->setLeft(0);
    mSplitBar->setTop(rounded(mSplitBar->Top() + twips));
    mSplitBar->setHeight(kBarThickness);
    mSplitBar->setWidth(mHostPane->ScaleWidth());
    mTopPane->setLeft(0);
    mTopPane->setTop(0);
    mTopPane->setWidth(mHostPane->ScaleWidth());
    mTopPane->setHeight(mSplitBar->Top());
    mBottomPane->setLeft(0);
    mBottomPane->setTop(mSplitBar->Top() + mSplitBar->Height());
    mBottomPane->setWidth(mHostPane->ScaleWidth());
    mBottomPane->setHeight(mHostPane->ScaleHeight() - (mTopPane->Height() + mSplitBar->Height()));
}
