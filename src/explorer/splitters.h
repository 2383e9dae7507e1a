#pragma once

#include "explorer/pane_element.h"

// What both splitters share: references to a host, two panes and a bar that the window owns,
// and the flag of a running drag. With any reference empty a splitter does nothing.
class PaneSplit {
public:
    void setSplitBar(PaneElement* bar) { mSplitBar = bar; }
    PaneElement* SplitBar() const { return mSplitBar; }
    void setHostPane(PaneElement* host) { mHostPane = host; }
    PaneElement* HostPane() const { return mHostPane; }
    void setSplitOn(bool on) { mSplitOn = on; }
    bool SplitOn() const { return mSplitOn; }

    void SetPointer(int pointer);

protected:
    bool wired() const { return mHostPane && mFirstPane && mSecondPane && mSplitBar; }

    PaneElement* mHostPane = nullptr;
    PaneElement* mFirstPane = nullptr;
    PaneElement* mSecondPane = nullptr;
    PaneElement* mSplitBar = nullptr;
    bool mSplitOn = false;
};

// Two panes side by side with a bar 30 twips wide between them.
class VSplit : public PaneSplit {
public:
    void setRightPane(PaneElement* pane) { mSecondPane = pane; }
    PaneElement* RightPane() const { return mSecondPane; }
    void setLeftPane(PaneElement* pane) { mFirstPane = pane; }
    PaneElement* LeftPane() const { return mFirstPane; }

    // Moves the bar by twips and fits both panes around it; nothing is clamped.
    void ResizePanes(float twips = 0);
};

// The same turned through a right angle: a top and a bottom pane with a horizontal bar.
class HSplit : public PaneSplit {
public:
    void setBottomPane(PaneElement* pane) { mSecondPane = pane; }
    PaneElement* BottomPane() const { return mSecondPane; }
    void setTopPane(PaneElement* pane) { mFirstPane = pane; }
    PaneElement* TopPane() const { return mFirstPane; }

    // Moves the bar down by twips and fits both panes around it; nothing is clamped.
    void ResizePanes(float twips = 0);
};
