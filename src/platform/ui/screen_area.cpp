#include "platform/ui/screen_area.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace {

// The frame as the platform knows it. A window manager frames a window before the window is
// exposed, so a window exposed without a frame has none: there is no window manager, or one
// that draws no frames.
class PlatformFrames : public WindowFrames {
public:
    std::optional<QMargins> reported(const QWidget* window) override {
        const QWindow* handle = window->windowHandle();
        if (!handle || !handle->handle())
            return std::nullopt;
        const QMargins margins = handle->frameMargins();
        if (margins.isNull() && !handle->isExposed())
            return std::nullopt;
        return margins;
    }
};

WindowFrames*& installedFrames() {
    static PlatformFrames platform;
    static WindowFrames* frames = &platform;
    return frames;
}

// The frame reported around the window, unless the window system reports one still being built
// around a window just shown: a frame of no size, whose far sides lie inside the window.
std::optional<QMargins> knownFrame(const QWidget* window) {
    const std::optional<QMargins> frame = windowFrames().reported(window);
    if (frame &&
        (frame->left() < 0 || frame->top() < 0 || frame->right() < 0 || frame->bottom() < 0))
        return std::nullopt;
    return frame;
}

bool frameless(const QWidget* window) {
    const Qt::WindowFlags flags = window->windowFlags();
    return (flags & Qt::FramelessWindowHint) || window->windowType() == Qt::Popup ||
           window->windowType() == Qt::ToolTip || window->windowType() == Qt::SplashScreen;
}

// What stands for a frame not yet known: a title bar and a border as the style draws them.
QMargins allowance(const QWidget* window) {
    const QStyle* style = window->style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    const int titleBar = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return QMargins(border, titleBar + border, border, border);
}

// Gives the window the size it wants, or as much of it as area leaves it with its frame.
void fitSize(QWidget* window, const QRect& area, const QSize& wanted) {
    const QMargins frame = WindowFrameMargins(window);
    const QSize room =
        (area.size() - QSize(frame.left() + frame.right(), frame.top() + frame.bottom()))
            .expandedTo(QSize(1, 1));
    QSize fitted = wanted.boundedTo(room);
    // What is cut off in one direction scrolls, and its scroll bar takes room in the other: the
    // window grows by the bar where the screen has room, so that it scrolls one way only.
    const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
    if (fitted.height() < wanted.height() && fitted.width() == wanted.width())
        fitted.setWidth(qMin(room.width(), wanted.width() + bar));
    else if (fitted.width() < wanted.width() && fitted.height() == wanted.height())
        fitted.setHeight(qMin(room.height(), wanted.height() + bar));
    const QSize size = window->size();
    if (fitted == size)
        return;
    window->setMinimumSize(window->minimumSize().boundedTo(fitted));
    window->setMaximumSize(window->maximumSize().expandedTo(fitted));
    window->resize(fitted);
    // A window that is being shown has already been told its size: tell it the new one now, as
    // a shown window is told, so that it lays itself out for the size it will have.
    if (window->testAttribute(Qt::WA_PendingResizeEvent)) {
        window->setAttribute(Qt::WA_PendingResizeEvent, false);
        QResizeEvent resized(fitted, size);
        QCoreApplication::sendEvent(window, &resized);
    }
}

// Fits a window again once the window system reports its frame, which under a window manager
// comes only after the window has been shown: before, an allowance stood in for it. The window
// is fitted from the size it wanted, so that it takes the room that an allowance larger than
// the frame kept from it.
class FrameRefit : public QObject {
public:
    FrameRefit(QWidget* window, const QRect& area, const QSize& wanted)
        : QObject(window)
        , mWindow(window)
        , mArea(area)
        , mWanted(wanted) {
        setObjectName(QStringLiteral("qt_frame_refit"));
        window->installEventFilter(this);
    }

    void setArea(const QRect& area) { mArea = area; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Expose:
        case QEvent::UpdateRequest:
            break;
        default:
            return QObject::eventFilter(watched, event);
        }
        QWindow* handle = mWindow->windowHandle();
        if (handle && handle != mWatchedHandle) {
            mWatchedHandle = handle;
            handle->installEventFilter(this);
        }
        if (mWindow->isVisible() && knownFrame(mWindow)) {
            // Once: the refit below moves and resizes the window again.
            mWindow->removeEventFilter(this);
            if (mWatchedHandle)
                mWatchedHandle->removeEventFilter(this);
            deleteLater();
            // The window was placed with the allowance around it: its frame takes the middle
            // that the allowance was given, so that a window centred stays centred.
            const QPoint middle = mWindow->geometry().marginsAdded(allowance(mWindow)).center();
            fitSize(mWindow, mArea, mWanted);
            QRect outer = FrameRect(mWindow);
            outer.moveCenter(middle);
            MoveFrameTo(mWindow, PlaceWithin(outer, mArea));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* mWindow;
    QRect mArea;
    QSize mWanted;
    QWindow* mWatchedHandle = nullptr;
};

// A window fitted before its frame is known keeps the size it wanted before that first fit.
void refitWhenFramed(QWidget* window, const QRect& area, const QSize& wanted) {
    if (frameless(window))
        return;
    if (auto* refit = window->findChild<FrameRefit*>(QStringLiteral("qt_frame_refit"),
                                                     Qt::FindDirectChildrenOnly))
        refit->setArea(area);
    else
        new FrameRefit(window, area, wanted);
}

} // namespace

void setWindowFrames(WindowFrames* frames) {
    static WindowFrames* const platform = installedFrames();
    installedFrames() = frames ? frames : platform;
}

WindowFrames& windowFrames() {
    return *installedFrames();
}

QRect AvailableScreenArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QMargins WindowFrameMargins(const QWidget* window) {
    if (frameless(window))
        return QMargins();
    if (const std::optional<QMargins> reported = knownFrame(window))
        return *reported;
    return allowance(window);
}

QRect FrameRect(const QWidget* window) {
    return window->geometry().marginsAdded(WindowFrameMargins(window));
}

void MoveFrameTo(QWidget* window, const QPoint& place) {
    const QMargins frame = WindowFrameMargins(window);
    window->setGeometry(
        QRect(place + QPoint(frame.left(), frame.top()), window->geometry().size()));
}

void FitWindowWithin(QWidget* window, const QRect& area) {
    if (!window || area.isEmpty())
        return;
    const QSize size = window->size();
    if (!knownFrame(window))
        refitWhenFramed(window, area, size);
    fitSize(window, area, size);
}

QPoint PlaceWithin(const QRect& outer, const QRect& area) {
    const int left = qMax(area.left(), qMin(outer.left(), area.right() + 1 - outer.width()));
    const int top = qMax(area.top(), qMin(outer.top(), area.bottom() + 1 - outer.height()));
    return QPoint(left, top);
}
