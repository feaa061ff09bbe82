// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QRgb>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

// Input as the player gives it: through the window, so that the toolkit picks the widget under
// the pointer and keeps the mouse grab from press to release.
inline QPoint InWindow(QWidget* widget, QPoint point) {
    return widget->mapTo(widget->window(), point);
}

inline void PressAt(QWidget* widget, QPoint point, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(widget->window()->windowHandle(), button, {}, InWindow(widget, point));
}

inline void ReleaseAt(QWidget* widget, QPoint point, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseRelease(widget->window()->windowHandle(), button, {}, InWindow(widget, point));
}

inline void MoveTo(QWidget* widget, QPoint point) {
    QTest::mouseMove(widget->window()->windowHandle(), InWindow(widget, point));
}

inline void ClickAt(QWidget* widget, QPoint point, Qt::MouseButton button = Qt::LeftButton) {
    PressAt(widget, point, button);
    ReleaseAt(widget, point, button);
}

inline void Click(QWidget* widget) { ClickAt(widget, widget->rect().center()); }

// Drives modal showings from inside their nested loops. Each step is handed the active modal
// widget and returns true once it has acted; a modal widget that no step is left for is
// recorded and closed, and so is one that a step keeps waiting on too long, so that a wrong
// dialog fails the test instead of hanging it.
class ModalScript {
public:
    using Step = std::function<bool(QWidget* modal)>;

    ModalScript() : state_(std::make_shared<State>()) { Arm(state_); }
    ~ModalScript() { state_->stopped = true; }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    ModalScript& Then(Step step) {
        state_->steps.push_back(std::move(step));
        return *this;
    }
    // Closes the next modal widget, recording its title.
    ModalScript& ThenClose() {
        return Then([this](QWidget* modal) {
            state_->closed << modal->windowTitle();
            modal->close();
            return true;
        });
    }

    bool Done() const { return state_->steps.empty(); }
    const QStringList& Closed() const { return state_->closed; }
    // Titles of modal widgets that appeared with no step for them, or outwaited their step.
    const QStringList& Unexpected() const { return state_->unexpected; }

private:
    struct State {
        std::deque<Step> steps;
        QStringList closed;
        QStringList unexpected;
        // The windows steps are acting on, outermost first.
        std::vector<QWidget*> acting;
        int waitedMs = 0;
        bool stopped = false;
    };
    static constexpr int PollMs = 5;
    static constexpr int PatienceMs = 5000;

    static void Arm(const std::shared_ptr<State>& state) {
        QTimer::singleShot(PollMs, [state] { Poll(state); });
    }

    static void Poll(const std::shared_ptr<State>& state) {
        if (state->stopped) return;
        // Re-armed first: a step may open a nested modal showing and not return for a while.
        Arm(state);
        QWidget* modal = QApplication::activeModalWidget();
        // Input reaches a window only once it is on the screen. A loaded machine can fire this
        // timer while the modal showing is still inside show(), before the widget counts as
        // visible; a click then would be lost.
        if (modal == nullptr || !modal->isVisible() || modal->windowHandle() == nullptr ||
            !modal->windowHandle()->isExposed()) {
            return;
        }
        // A step's own clicks run the event loop, and this timer with it: the window a step is
        // acting on stays that step's until it returns, or it would count as one nobody expected.
        if (std::find(state->acting.begin(), state->acting.end(), modal) != state->acting.end()) {
            return;
        }
        if (state->steps.empty() || state->waitedMs > PatienceMs) {
            state->unexpected << modal->windowTitle();
            state->waitedMs = 0;
            modal->close();
            return;
        }
        Step step = state->steps.front();
        state->steps.pop_front();
        state->acting.push_back(modal);
        const bool acted = step(modal);
        state->acting.pop_back();
        if (acted) {
            state->waitedMs = 0;
        } else {
            state->steps.push_front(std::move(step));
            state->waitedMs += PollMs;
        }
    }

    std::shared_ptr<State> state_;
};

inline bool SameColour(QRgb a, QRgb b) { return (a & 0xFFFFFF) == (b & 0xFFFFFF); }
