#pragma once

#include "platform/ui/screen_area.h"

#include <QWidget>

// Stands for a window manager that frames every window with the given margins once the window
// is shown, and tells nothing of a window before. Installs itself for its lifetime.
class ReportedFrames : public WindowFrames {
public:
    explicit ReportedFrames(const QMargins& margins)
        : mMargins(margins) {
        setWindowFrames(this);
    }
    ~ReportedFrames() override { setWindowFrames(nullptr); }

    std::optional<QMargins> reported(const QWidget* window) override {
        if (!window->isVisible())
            return std::nullopt;
        return mMargins;
    }

private:
    QMargins mMargins;
};
