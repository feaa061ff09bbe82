// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Placement.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace {

QPointer<QWidget> MainWindow;

bool OnWayland() {
    // A Wayland compositor places every window itself and tells no client where it is.
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// The program's own windows; menus, tool tips and the like have placements of their own.
bool IsFramedWindow(const QWidget* widget) {
    return widget->isWindow() &&
           (widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog);
}

QMargins FrameOf(const QWidget* window) {
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// Before its first showing a window has no frame yet; the main window's is the best guess, as
// the same window manager frames both.
QMargins ExpectedFrameOf(const QWidget* window) {
    const QMargins own = FrameOf(window);
    if (!own.isNull() || MainWindow == nullptr || MainWindow == window ||
        !MainWindow->isVisible()) {
        return own;
    }
    return FrameOf(MainWindow);
}

// The area's logical size is its device size divided by the ratio and rounded, so at a ratio such
// as 1.5 it may claim half a logical pixel that the screen does not have: only the device pixels
// it surely has count.
long SureDevicePixels(int area, double ratio) {
    const bool whole = ratio == std::floor(ratio);
    return whole ? std::lround(area * ratio) : static_cast<long>(std::ceil((area - 0.5) * ratio));
}

QScreen* ScreenOf(QWidget* window) {
    QScreen* screen = QGuiApplication::screenAt(window->pos());
    return screen != nullptr ? screen : window->screen();
}

// A window whose frame offers maximising although its size is fixed (Qt's own title bars on
// Wayland do): a compositor may insist that a maximised window fills the size it gives, and ends
// the program when it does not. So the fixed size is let go the moment maximising is asked for,
// the maximised size is taken once the compositor gives it, the window is then asked back to
// normal at once, and its size is fixed again once the compositor has put it back.
class TFixedSizeKeeper : public QObject {
public:
    static inline const QString Name = QStringLiteral("TFixedSizeKeeper");

    TFixedSizeKeeper(QWidget* window, QWindow* handle)
        : QObject(window), window_(window), handle_(handle), size_(window->minimumSize()) {
        setObjectName(Name);
        connect(handle, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
            if (Enlarged(state)) Release();
        });
        handle->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Spontaneous: the window system's word on the state, not the program's own request.
        if (watched == handle_ && event->type() == QEvent::WindowStateChange &&
            event->spontaneous()) {
            if (Enlarged(handle_->windowStates())) {
                // Asked back by state alone: showNormal() would also show a window that has
                // been closed meanwhile.
                QTimer::singleShot(0, window_, [window = window_] {
                    window->setWindowState(window->windowState() &
                                           ~(Qt::WindowMaximized | Qt::WindowFullScreen));
                });
            } else if (released_) {
                released_ = false;
                window_->setFixedSize(size_);
            }
        }
        return false;
    }

private:
    static bool Enlarged(Qt::WindowStates states) {
        return (states & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
    }

    void Release() {
        if (released_) return;
        released_ = true;
        window_->setMinimumSize(0, 0);
        window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }

    QWidget* window_;
    QWindow* handle_;
    QSize size_;
    bool released_ = false;
};

// Looks after every window of the program as it is shown.
class TWindowKeeper : public QObject {
public:
    explicit TWindowKeeper(QWidget* mainWindow) : QObject(mainWindow) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A spontaneous showing is the window system giving back a minimised window: it stays
        // where the player had it.
        if (event->type() != QEvent::Show || event->spontaneous() || !watched->isWidgetType()) {
            return false;
        }
        auto* window = static_cast<QWidget*>(watched);
        if (!IsFramedWindow(window)) return false;
        // Sent before the window system is asked to show the window, so the transient parent
        // reaches its first mapping: WM_TRANSIENT_FOR on X11, the xdg_toplevel parent on Wayland.
        QWindow* handle = window->windowHandle();
        if (window != MainWindow && MainWindow != nullptr && handle != nullptr &&
            MainWindow->windowHandle() != nullptr) {
            handle->setTransientParent(MainWindow->windowHandle());
        }
        KeepOnScreen(window);
        if (handle != nullptr && window->minimumSize() == window->maximumSize() &&
            window->findChild<QObject*>(TFixedSizeKeeper::Name, Qt::FindDirectChildrenOnly) ==
                nullptr) {
            new TFixedSizeKeeper(window, handle);
        }
        return false;
    }
};

}  // namespace

void KeepWindowsReachable(QWidget* mainWindow) {
    MainWindow = mainWindow;
    new TWindowKeeper(mainWindow);
}

int FitLength(int area, double devicePixelRatio) {
    const long deviceArea = SureDevicePixels(area, devicePixelRatio);
    // The toolkit rounds a logical length to the nearest device pixel.
    int length = static_cast<int>(std::floor(deviceArea / devicePixelRatio));
    while (length > 0 && std::lround(length * devicePixelRatio) > deviceArea) --length;
    return std::max(0, length);
}

QSize RoomOnScreen(QWidget* window) {
    QScreen* screen = ScreenOf(window);
    if (screen == nullptr) return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    const QRect area = screen->availableGeometry();
    const double ratio = screen->devicePixelRatio();
    const QMargins frame = ExpectedFrameOf(window);
    return {FitLength(area.width(), ratio) - frame.left() - frame.right(),
            FitLength(area.height(), ratio) - frame.top() - frame.bottom()};
}

int FitStart(int start, int length, int area, double devicePixelRatio) {
    const double ratio = devicePixelRatio;
    const long deviceArea = SureDevicePixels(area, ratio);
    const long deviceLength = std::lround(length * ratio);
    // The toolkit rounds a logical position to the nearest device pixel.
    int last = static_cast<int>(std::floor((deviceArea - deviceLength) / ratio));
    while (last > 0 && std::lround(last * ratio) + deviceLength > deviceArea) --last;
    return std::max(0, std::min(start, last));
}

void KeepOnScreen(QWidget* window) {
    if (OnWayland()) return;
    QScreen* screen = ScreenOf(window);
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    const QSize outer = window->size().grownBy(ExpectedFrameOf(window));
    const double ratio = screen->devicePixelRatio();
    const QPoint wanted = window->pos();
    const QPoint placed(
        area.left() + FitStart(wanted.x() - area.left(), outer.width(), area.width(), ratio),
        area.top() + FitStart(wanted.y() - area.top(), outer.height(), area.height(), ratio));
    if (placed != wanted) window->move(placed);
}
