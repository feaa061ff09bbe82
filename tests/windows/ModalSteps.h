#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Drives modal showings from inside their nested event loops. Each step waits until it accepts
// the active modal widget (it returns true when it has acted); the poll is re-armed before a step
// runs, so a step may itself start a nested modal showing. If a step waits too long, or a modal
// widget stays open after the last step, every modal widget is closed so that the test fails
// instead of hanging.
class ModalSteps {
public:
    using Step = std::function<bool(QWidget* modal)>;

    explicit ModalSteps(int patienceMs = 5000) : state_(std::make_shared<State>()) {
        state_->patienceMs = patienceMs;
    }
    ~ModalSteps() { state_->stopped = true; }

    ModalSteps& Then(Step step) {
        state_->steps.push_back(std::move(step));
        return *this;
    }

    // Starts polling; call just before the showing that the first step waits for.
    void Start() { Arm(state_); }

    bool Finished() const { return state_->steps.empty() && !state_->timedOut; }
    bool TimedOut() const { return state_->timedOut; }

private:
    struct State {
        std::deque<Step> steps;
        int patienceMs = 5000;
        int waitedMs = 0;
        bool timedOut = false;
        bool stopped = false;
    };

    static constexpr int PollMs = 5;

    static void Arm(const std::shared_ptr<State>& state) {
        QTimer::singleShot(PollMs, [state] { Poll(state); });
    }

    static void Poll(const std::shared_ptr<State>& state) {
        if (state->stopped) return;
        Arm(state);
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            if (state->steps.empty()) state->waitedMs = 0;
            return;
        }
        state->waitedMs += PollMs;
        if (state->waitedMs > state->patienceMs) {
            // A step that never comes, or a showing that outlives its steps.
            state->timedOut = true;
            state->steps.clear();
            state->waitedMs = 0;
            while (QWidget* open = QApplication::activeModalWidget()) {
                open->close();
                if (QApplication::activeModalWidget() == open) open->hide();
            }
            return;
        }
        if (state->steps.empty()) return;
        Step step = state->steps.front();
        state->steps.pop_front();
        if (step(modal)) {
            state->waitedMs = 0;
        } else {
            state->steps.push_front(std::move(step));
        }
    }

    std::shared_ptr<State> state_;
};

// Clicks a control the way the player does: press and release on its window.
inline void ClickOn(QWidget* control) {
    QWidget* window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      control->mapTo(window, control->rect().center()));
}

// Moves the pointer, no button held, to a point given in a widget's own pixels.
inline void MoveOver(QWidget* widget, QPoint point) {
    QWidget* window = widget->window();
    QTest::mouseMove(window->windowHandle(), widget->mapTo(window, point));
}
