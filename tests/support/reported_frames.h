#pragma once

#include "platform/ui/screen_area.h"

#include <QCoreApplication>
#include <QMoveEvent>
#include <QPointer>
#include <QSet>
#include <QWidget>

// Stands for a window manager that frames every window with the given margins once the window
// is shown, and tells nothing of a window before. Installs itself for its lifetime.
class ReportedFrames : public WindowFrames {
public:
    enum class Framing {
        // The frame is known as the window is shown.
        AtOnce,
        // The window is shown in a frame not yet of any size, as the window system reports it
        // while the manager is still building it; a moment later the frame takes its size and
        // the window is told that it moved.
        Late,
    };

    explicit ReportedFrames(const QMargins& margins, Framing framing = Framing::AtOnce)
        : mMargins(margins)
        , mFraming(framing) {
        setWindowFrames(this);
    }
    ~ReportedFrames() override { setWindowFrames(nullptr); }

    std::optional<QMargins> reported(const QWidget* window) override {
        if (!window->isVisible())
            return std::nullopt;
        if (mFraming == Framing::Late && !mFramed.contains(window)) {
            frameLater(window);
            return QMargins(0, 0, -window->width(), -window->height());
        }
        return mMargins;
    }

private:
    void frameLater(const QWidget* window) {
        if (mBuilding.contains(window))
            return;
        mBuilding.insert(window);
        // The window system forgets a window that is gone, and the manager with it.
        QObject::connect(window, &QObject::destroyed, &mManager, [this, window] {
            mBuilding.remove(window);
            mFramed.remove(window);
        });
        QPointer<const QWidget> framed(window);
        QMetaObject::invokeMethod(
            &mManager,
            [this, framed] {
                if (!framed)
                    return;
                mFramed.insert(framed.data());
                QCoreApplication::postEvent(const_cast<QWidget*>(framed.data()),
                                            new QMoveEvent(framed->pos(), framed->pos()));
            },
            Qt::QueuedConnection);
    }

    QObject mManager;
    QMargins mMargins;
    Framing mFraming;
    QSet<const QWidget*> mBuilding;
    QSet<const QWidget*> mFramed;
};
