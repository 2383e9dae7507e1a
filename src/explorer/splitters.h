#pragma once

#include "explorer/pane_element.h"

#include <memory>

// Lays out two panes side by side in a host, with a bar 30 twips wide between them. It holds
// references to elements that the window owns; with any of them empty it does nothing.
class VSplit {
public:
    void setSplitBar(PaneElement* bar) { mSplitBar = bar; }
    PaneElement* SplitBar() const { return mSplitBar; }
    void setRightPane(PaneElement* pane) { mRightPane = pane; }
    PaneElement* RightPane() const { return mRightPane; }
    void setLeftPane(PaneElement* pane) { mLeftPane = pane; }
    PaneElement* LeftPane() const { return mLeftPane; }
    void setHostPane(PaneElement* host) { mHostPane = host; }
    PaneElement* HostPane() const { return mHostPane; }
    void setSplitOn(bool on) { mSplitOn = on; }
    bool SplitOn() const { return mSplitOn; }

    void SetPointer(int pointer);
    // Moves the bar by twips and fits both panes around it; nothing is clamped.
    void ResizePanes(float twips = 0);

private:
    PaneElement* mHostPane = nullptr;
    PaneElement* mLeftPane = nullptr;
    PaneElement* mRightPane = nullptr;
    PaneElement* mSplitBar = nullptr;
    bool mSplitOn = false;
};

// The same turned through a right angle: a top and a bottom pane with a horizontal bar.
class HSplit {
public:
    void setSplitBar(PaneElement* bar) { mSplitBar = bar; }
    PaneElement* SplitBar() const { return mSplitBar; }
    void setBottomPane(PaneElement* pane) { mBottomPane = pane; }
    PaneElement* BottomPane() const { return mBottomPane; }
    void setTopPane(PaneElement* pane) { mTopPane = pane; }
    PaneElement* TopPane() const { return mTopPane; }
    void setHostPane(PaneElement* host) { mHostPane = host; }
    PaneElement* HostPane() const { return mHostPane; }
    void setSplitOn(bool on) { mSplitOn = on; }
    bool SplitOn() const { return mSplitOn; }

    void SetPointer(int pointer);
    // Moves the bar down by twips and fits both panes around it; nothing is clamped.
    void ResizePanes(float twips = 0);

private:
    PaneElement* mHostPane = nullptr;
    PaneElement* mTopPane = nullptr;
    PaneElement* mBottomPane = nullptr;
    PaneElement* mSplitBar = nullptr;
    bool mSplitOn = false;
};
