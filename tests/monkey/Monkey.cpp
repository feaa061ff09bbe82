// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Monkey.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <QTimerEvent>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <sstream>

#include "AboutBox.h"
#include "Application.h"
#include "BoardSolver.h"
#include "Clock.h"
#include "Form1.h"
#include "Form2.h"
#include "Form3.h"
#include "Form4.h"
#include "Invariants.h"
#include "PlaySurface.h"
#include "RadioGroup.h"
#include "Rules.h"
#include "Timer.h"

namespace {

// Both clock readings are kept at file scope because the functions installed as sources are static
// and have no object to read from. They change only when the monkey moves them, so a run does not
// depend on real time.
int ClockSeconds = 0;
int64_t ClockMilliseconds = 1000000;

// A modal window that is not on the screen after this many polls (of 1 ms or more) is a fault.
constexpr int PatiencePolls = 5000;
// How many of the latest events Done keeps for the failure report.
constexpr size_t RecentEvents = 25;

// The celebration windows in existence, oldest first: the start-up one, then the open ones and
// any just closed whose release is still on its way.
std::vector<TForm4*> Celebrations() {
    std::vector<TForm4*> forms;
    for (QWidget* window : Application->OwnedForms()) {
        // The cast yields null for windows of other classes, which filters them out while keeping
        // the order of OwnedForms. TickSomeCelebration, Done and Close rely on that order.
        if (auto* form = qobject_cast<TForm4*>(window)) forms.push_back(form);
    }
    return forms;
}

const char* ButtonName(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return "left";
        case Qt::RightButton:
            return "right";
        case Qt::MiddleButton:
            return "middle";
        case Qt::BackButton:
            return "back";
        case Qt::ForwardButton:
            return "forward";
        default:
            return "other";
    }
}

std::string Where(QPoint at) {
    return "(" + std::to_string(at.x()) + ", " + std::to_string(at.y()) + ")";
}

// The caption may be in either language, so both are accepted, but only as a whole and exact text.
bool OffersZoomIn(const QString& caption) {
    return caption == QStringLiteral("拡大") || caption == QStringLiteral("Magnify");
}

bool OffersZoomOut(const QString& caption) {
    return caption == QStringLiteral("縮小") || caption == QStringLiteral("Reduce");
}

}  // namespace

// The seed is the whole starting state of the random sequence. The program's two clock sources are
// replaced here, before any event is made, so that the first event already sees the scripted time.
Monkey::Monkey(uint64_t seed) : state_(seed) {
    SetSecondsSource(&Monkey::Seconds);
    SetMillisecondsSource(&Monkey::Milliseconds);
}

int Monkey::Seconds() { return ClockSeconds; }

int64_t Monkey::Milliseconds() { return ClockMilliseconds; }

// Every random choice of a run comes from this one sequence, so the same seed replays the same
// events. Adding, removing or reordering a draw anywhere changes all that follows it for a given
// seed.
uint64_t Monkey::Next() {
    // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Gives 0..n-1. For n of zero or less it returns 0 without drawing, so callers may pass the size
// of an empty area or range.
int Monkey::Below(int n) {
    return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n));
}

// The target counts events reported through Done, not steps: a step may report none or, when it
// plays a board, hundreds, so the run can end somewhat above the target.
bool Monkey::Run(long events) {
    target_ = events;
    // Has to precede the first step. A step that opens a modal window does not return until that
    // window closes, and only a poll running inside the window's loop can close it.
    ArmPoll();
    while (events_ < target_ && !Failed()) Step();
    return !Failed();
}

// Moves the clocks, then makes one kind of input. The limits are running sums out of 1000: r from
// 320 to 379 picks the keyboard, 60 in 1000, while a full board is played for only the last 3.
void Monkey::Step() {
    if (Chance(5)) NewSeconds();
    // Mostly a quick hand; now and then a pause long enough to start a new typed number.
    ClockMilliseconds += Chance(10) ? 1000 + Below(2000) : Below(150);
    const int r = Below(1000);
    if (r < 320) {
        MouseOnBoard();
    } else if (r < 380) {
        Keyboard();
    } else if (r < 500) {
        MouseInWindow();
    } else if (r < 550) {
        MouseFarOutside();
    } else if (r < 630) {
        HandlerWithAnyPosition();
    } else if (r < 680) {
        Scroll();
    } else if (r < 720) {
        ClickMainButton(Form1->Button1, "restart");
    } else if (r < 750) {
        ClickMainButton(Form1->Button2, "zoom");
    } else if (r < 755) {
        ClickMainButton(Form1->Button4, "version");
    } else if (r < 775) {
        PressBackground();
    } else if (r < 997) {
        TickSomeCelebration();
    } else {
        PlayBoardToTheEnd();
    }
}

void Monkey::Keyboard() {
    static constexpr int Others[] = {Qt::Key_Left,   Qt::Key_Right,  Qt::Key_Up,    Qt::Key_Down,
                                     Qt::Key_Return, Qt::Key_Enter,  Qt::Key_Space, Qt::Key_Escape,
                                     Qt::Key_Tab,    Qt::Key_Backtab};
    // The digit keys have consecutive codes in Qt, so adding 0..9 to Key_0 gives each of them.
    const int key = Chance(55) ? Qt::Key_0 + Below(10) : Others[Below(10)];
    const bool presses = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    // Without the aim, Enter and Space press the focused button: closing waits for the end.
    if (presses && !closing_ && Form1->Image3->AimedCell() == NoCell &&
        QApplication::focusWidget() == Form1->Button3) {
        return;
    }
    // A child types into the game's window once it is the active one again.
    if (QApplication::activeWindow() != Form1) Form1->activateWindow();
    // Counted before the key is sent, while keysAimed_ is counted after it was handled, by the aim
    // it left. Summary reports the two side by side.
    ++keys_;
    Key(Form1, key);
    if (Form1->Image3->AimedCell() != NoCell) ++keysAimed_;
    Done("keyboard: " + QKeySequence(key).toString().toStdString());
}

void Monkey::NewSeconds() {
    // Second 59 is the only one that allows the largest flower and the whole board's removal.
    ClockSeconds = Chance(20) ? 59 : Below(60);
}

// Favours the left button; otherwise the four others are equally likely.
Qt::MouseButton Monkey::AnyButton() {
    static constexpr Qt::MouseButton Buttons[] = {Qt::RightButton, Qt::MiddleButton, Qt::BackButton,
                                                  Qt::ForwardButton};
    return Chance(70) ? Qt::LeftButton : Buttons[Below(4)];
}

// Sends one mouse input through the window that holds the widget, so whatever lies under the
// position receives it, which need not be the widget itself. Returns false when the input was held
// back; callers then report no event.
bool Monkey::Mouse(QWidget* widget, QPoint at, Action action, Qt::MouseButton button) {
    QWidget* window = widget->window();
    QPoint pos = widget->mapTo(window, at);
    // Qt Test takes (0, 0) for "the middle of the window".
    if (pos.isNull()) pos = QPoint(0, 1);
    const bool presses =
        action == Action::Press || action == Action::DoubleClick || action == Action::Click;
    if (presses && window == Form1 && !closing_) {
        // Closing ends the program; it is kept for the end of the run.
        QWidget* under = Form1->childAt(pos);
        // The second test covers a child widget inside the close button, which childAt would
        // return instead of the button.
        if (under == Form1->Button3 || (under && Form1->Button3->isAncestorOf(under))) {
            return false;
        }
    }
    // A widget has a window handle only once its native window exists, so the window must have
    // been shown before it gets input.
    QWindow* handle = window->windowHandle();
    const Qt::KeyboardModifiers none;
    switch (action) {
        case Action::Press:
            QTest::mousePress(handle, button, none, pos);
            break;
        case Action::Release:
            QTest::mouseRelease(handle, button, none, pos);
            break;
        case Action::Move:
            QTest::mouseMove(handle, pos);
            break;
        case Action::DoubleClick:
            QTest::mouseDClick(handle, button, none, pos);
            break;
        case Action::Click:
            QTest::mouseClick(handle, button, none, pos);
            break;
    }
    return true;
}

void Monkey::ClickControl(QWidget* control) {
    // Check boxes and radio items take clicks on their indicator and text, not beyond.
    const bool indicator =
        qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control);
    // The indicator sits at the left end, so a point 6 pixels in hits it however wide the control
    // is; the centre could lie beyond the text.
    const QPoint at = indicator ? QPoint(6, control->height() / 2) : control->rect().center();
    Mouse(control, at, Action::Click, Qt::LeftButton);
}

void Monkey::Key(QWidget* window, int key) {
    // Through the window system, as a real key comes: to the focused control, held back as any
    // input is while a showing ends, and followed by what it posted.
    QTest::keyClick(window->windowHandle(), static_cast<Qt::Key>(key));
}

void Monkey::MouseOnBoard() {
    const int cell = BoardState.CellSize;
    QPoint at;
    if (Chance(85)) {
        const int k = Below(100);
        // Cells begin one cell size in from the surface's edges. At size 20, k = 37 is column 7,
        // row 3: x falls in 160..179 and y in 80..99.
        at = QPoint(cell + (k % 10) * cell + Below(cell), cell + (k / 10) * cell + Below(cell));
    } else {
        // The rim of the board and the white beside it.
        at = QPoint(Below(BoardState.BoardWidth + 3 * cell) - cell,
                    Below(BoardState.BoardHeight + 3 * cell) - cell);
    }
    // Repeated entries are weights: press, release and move come up three times in ten each, a
    // double click once. Presses and releases are drawn independently, so presses without a
    // release and releases without a press both occur.
    static constexpr Action Actions[] = {
        Action::Press,   Action::Press, Action::Press, Action::Release, Action::Release,
        Action::Release, Action::Move,  Action::Move,  Action::Move,    Action::DoubleClick};
    const Action action = Actions[Below(10)];
    const Qt::MouseButton button = AnyButton();
    if (!Mouse(Form1->Image3, at, action, button)) return;
    // Indexed by the action's numeric value, so the names must stay in the order of Action's
    // enumerators.
    static constexpr const char* Names[] = {"press", "release", "move", "double click", "click"};
    Done(std::string(Names[static_cast<int>(action)]) + " " + ButtonName(button) +
         " on the board at " + Where(at));
}

// Any control may lie under the position, so this also presses buttons and opens dialogs by
// chance; only the close button is left out, by Mouse.
void Monkey::MouseInWindow() {
    const QPoint at(Below(Form1->width()), Below(Form1->height()));
    static constexpr Action Actions[] = {Action::Press, Action::Release, Action::Move,
                                         Action::DoubleClick, Action::Click};
    const Action action = Actions[Below(5)];
    const Qt::MouseButton button = AnyButton();
    if (!Mouse(Form1, at, action, button)) return;
    static constexpr const char* Names[] = {"press", "release", "move", "double click", "click"};
    Done(std::string(Names[static_cast<int>(action)]) + " " + ButtonName(button) +
         " in the main window at " + Where(at));
}

void Monkey::MouseFarOutside() {
    const auto far = [this] {
        // Gives -1,000,000..-1 or 2001..1,002,000, beyond either side.
        const int size = 1 + Below(1'000'000);
        return Chance(50) ? -size : 2000 + size;
    };
    QPoint at(Below(Form1->width()), Below(Form1->height()));
    // One case each for x, y and both, so that a coordinate far off is also combined with an
    // ordinary one.
    switch (Below(3)) {
        case 0:
            at.setX(far());
            break;
        case 1:
            at.setY(far());
            break;
        default:
            at = QPoint(far(), far());
            break;
    }
    static constexpr Action Actions[] = {Action::Press, Action::Release, Action::Move};
    const Action action = Actions[Below(3)];
    const Qt::MouseButton button = AnyButton();
    Mouse(Form1, at, action, button);
    static constexpr const char* Names[] = {"press", "release", "move"};
    Done(std::string(Names[static_cast<int>(action)]) + " " + ButtonName(button) +
         " far outside at " + Where(at));
}

// Calls the board's mouse handlers directly instead of sending input, so that they also meet
// positions which no pointer on a screen could produce.
void Monkey::HandlerWithAnyPosition() {
    // The ends of the int range are included because position arithmetic could overflow there; the
    // rest are small values and their neighbours, where a comparison wrong by one would show.
    static constexpr int Edges[] = {INT_MIN,     INT_MIN + 1, -1'000'000'000,
                                    -21,         -1,          0,
                                    1,           19,          20,
                                    21,          39,          40,
                                    219,         220,         239,
                                    240,         459,         460,
                                    479,         480,         1000,
                                    INT_MAX - 1, INT_MAX};
    const auto coordinate = [this] {
        // Keeping the low 32 bits of a draw spreads the value over the whole int range, negative
        // numbers included.
        return Chance(60) ? Edges[Below(static_cast<int>(std::size(Edges)))]
                          : static_cast<int>(static_cast<uint32_t>(Next()));
    };
    // Two of the four cases press, so half the calls are presses and a quarter each are releases
    // and moves.
    switch (Below(4)) {
        case 0:
        case 1: {
            static constexpr MouseButton Buttons[] = {MouseButton::Left, MouseButton::Right,
                                                      MouseButton::Middle, MouseButton::Other};
            const MouseButton button = Chance(70) ? MouseButton::Left : Buttons[Below(4)];
            const int x = coordinate();
            const int y = coordinate();
            Application->Guard([&] { Form1->Image3MouseDown(button, x, y); });
            Done("Image3MouseDown at " + Where(QPoint(x, y)));
            break;
        }
        case 2:
            Application->Guard([] { Form1->Image3MouseUp(); });
            Done("Image3MouseUp");
            break;
        default:
            Application->Guard([] { Form1->Image3MouseMove(); });
            Done("Image3MouseMove");
            break;
    }
}

void Monkey::Scroll() {
    QScrollBar* bar = Chance(50) ? Form1->horizontalScrollBar() : Form1->verticalScrollBar();
    // The + 1 makes the maximum reachable. A bar without any range gives Below(1), which is 0, and
    // stays at its minimum.
    const int value = bar->minimum() + Below(bar->maximum() - bar->minimum() + 1);
    bar->setValue(value);
    Done("scroll to " + std::to_string(value));
}

void Monkey::ClickMainButton(QPushButton* button, const char* name) {
    // The player lets go of any button still held and scrolls to the button before pressing it;
    // while a button is held, every press goes to the control that took the first one.
    ReleaseHeldButtons();
    // Input is sent by window position, so a button scrolled out of view could not be hit.
    Form1->ensureWidgetVisible(button);
    const Qt::MouseButton mouse = Chance(90) ? Qt::LeftButton : AnyButton();
    if (!Mouse(button, button->rect().center(), Action::Click, mouse)) return;
    Done(std::string("click ") + ButtonName(mouse) + " on " + name);
}

// Sends one release for each button Qt still reports as held, and each counts as an event of its
// own.
void Monkey::ReleaseHeldButtons() {
    const Qt::MouseButtons held = QGuiApplication::mouseButtons();
    for (Qt::MouseButton button :
         {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton, Qt::BackButton, Qt::ForwardButton}) {
        if (!held.testFlag(button)) continue;
        // The middle of the window's bottom edge is only a place to let go.
        Mouse(Form1, QPoint(Form1->width() / 2, Form1->height() - 1), Action::Release, button);
        Done(std::string("release ") + ButtonName(button));
    }
}

// Looks for a bare spot by trial: up to 50 random points of the visible part, until one lies on
// the client area with no control over it. If none does, nothing is pressed and no event is
// counted.
void Monkey::PressBackground() {
    QWidget* client = Form1->Client();
    QWidget* viewport = Form1->viewport();
    for (int attempt = 0; attempt < 50; ++attempt) {
        const QPoint inViewport(Below(viewport->width()), Below(viewport->height()));
        // The client area is scrolled beneath the viewport, so a visible point has to be converted
        // to the client's own coordinates.
        const QPoint at = client->mapFrom(viewport, inViewport);
        if (!client->rect().contains(at) || client->childAt(at) != nullptr) continue;
        const Qt::MouseButton button = AnyButton();
        Mouse(client, at, Action::Press, button);
        Done(std::string("press ") + ButtonName(button) + " on the background at " + Where(at));
        // Any dialog opened by the press has been driven by now, and may have ended the run with a
        // failure.
        if (Failed()) return;
        Mouse(client, at, Action::Release, button);
        Done(std::string("release ") + ButtonName(button) + " on the background");
        return;
    }
}

void Monkey::TickSomeCelebration() {
    const std::vector<TForm4*> forms = Celebrations();
    // The list must not be empty, since Below(0) gives 0 and the element is then read; the
    // start-up window is counted on to be there.
    const int index = Below(static_cast<int>(forms.size()));
    TForm4* form = forms[static_cast<size_t>(index)];
    // Only a running timer ticks.
    if (!form->Timer1->Enabled()) return;
    // Called directly rather than awaited, so that the number and order of ticks follow from the
    // seed and not from real time.
    form->Timer1->OnTimer();
    ++ticks_;
    Done("tick of celebration window " + std::to_string(index));
}

// Optionally sets up a new board through the settings dialog, then takes every number with real
// presses, in a clearing order if one is found, and finally moves the mouse to bring up the
// completion dialog. After a failure it stops at the next check.
void Monkey::PlayBoardToTheEnd() {
    ++boardsPlayed_;
    ReleaseHeldButtons();
    if (Chance(60)) {
        // A board that can be cleared: an even count, or the full board.
        static constexpr int Counts[] = {20, 40, 60, 80, 100};
        // Handed over through a member, because the dialog is driven from Poll, inside the press
        // that opens it.
        plan_ = SettingsPlan{Counts[Below(5)], Chance(50), Chance(50)};
        PressBackground();
        // The press may not have opened the dialog. A plan left standing would then steer some
        // later, unrelated showing.
        plan_.reset();
        if (Failed()) return;
        ClickMainButton(Form1->Button1, "restart");
        if (Failed()) return;
    }
    // Brings the board's top left corner into view, since the presses below go by position in the
    // window.
    Form1->horizontalScrollBar()->setValue(0);
    Form1->verticalScrollBar()->setValue(0);

    std::vector<int> order;
    // The solver draws from the same random sequence, so the order it finds is repeated with the
    // seed.
    if (auto found = ClearingOrder(BoardState, [this](int n) { return Below(n); })) {
        order = *found;
    } else {
        for (int k = 0; k < CellCount; ++k) {
            if (BoardState.Numbers[k / BoardSide][k % BoardSide] != 0) order.push_back(k);
        }
        // Without a clearing order all remaining numbers are still taken, in an evenly shuffled
        // order: each place from the last down is swapped with a random one at or before it.
        for (size_t i = order.size(); i > 1; --i) {
            std::swap(order[i - 1], order[static_cast<size_t>(Below(static_cast<int>(i)))]);
        }
    }
    for (int k : order) {
        const int cell = BoardState.CellSize;
        // Aims at the middle of the cell: at size 20, k = 37 gives (20 + 140 + 10, 20 + 60 + 10) =
        // (170, 90).
        const QPoint at(cell + (k % 10) * cell + cell / 2, cell + (k / 10) * cell + cell / 2);
        Mouse(Form1->Image3, at, Action::Press, Qt::LeftButton);
        Done("press left to take " + std::to_string(k + 1));
        if (Failed()) return;
        Mouse(Form1->Image3, at, Action::Release, Qt::LeftButton);
        Done("release left after taking " + std::to_string(k + 1));
        if (Failed()) return;
    }
    // Counted before the movement below, since the dialog it opens is driven to its end within
    // that call and may change the board.
    if (BoardCleared(BoardState)) ++boardsCleared_;
    // The next movement over a cleared board opens the completion dialog.
    Mouse(Form1->Image3, QPoint(5, 5), Action::Move, Qt::NoButton);
    Done("move over the played board");
}

// --- modal windows -------------------------------------------------------------------------------

// One poll, 1 ms from now; a timer object of its own for each, since a timer whose handler is
// still running (inside a window's loop that the handler opened) does not fire again.
class PollTimer : public QObject {
public:
    // The owner deletes the timer if it has not fired by the time the owner goes.
    PollTimer(QObject* owner, std::function<void()> poll) : QObject(owner), poll_(std::move(poll)) {
        startTimer(1);
    }

protected:
    void timerEvent(QTimerEvent*) override {
        // The function is moved to a local variable because deleting the object destroys its
        // member. After the delete nothing of the object may be touched, only this local.
        const std::function<void()> poll = std::move(poll_);
        delete this;
        poll();
    }

private:
    std::function<void()> poll_;
};

// Tells the monkey's own poll timers from the program's. PollTimer has no Q_OBJECT macro, so
// qobject_cast could not be used for it.
bool Monkey::OwnTimer(QObject* receiver) { return dynamic_cast<PollTimer*>(receiver) != nullptr; }

void Monkey::ArmPoll() {
    // With lifetime_ as parent, a poll still pending is deleted together with the monkey and
    // cannot call into it afterwards.
    new PollTimer(&lifetime_, [this] { Poll(); });
}

// Finds the window now waiting for input and drives it until it closes. It runs inside that
// window's own event loop, so the step that opened the window goes on once the driving is over.
void Monkey::Poll() {
    // Re-armed first: driving a window may open another one inside it.
    ArmPoll();
    // A context menu that runs a loop of its own (the scroll bars' does) is driven from here;
    // one that does not (the result box's) waits for the end of the event that opened it.
    if (QApplication::activePopupWidget() != nullptr) {
        // loopLevel counts the event loops nested in this thread, and loopsDriven_ those whose
        // windows are already being driven. A surplus is taken to mean that the menu runs a loop
        // of its own.
        if (QThread::currentThread()->loopLevel() > loopsDriven_) DriveOpenPopup(true);
        return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    // Sending input handles pending events, so a poll can fire while a window is being driven.
    // Without this check it would start driving the same window again from within.
    if (modal == nullptr || std::find(driving_.begin(), driving_.end(), modal) != driving_.end()) {
        return;
    }
    // Input reaches a window only once it is on the screen.
    if (modal->windowHandle() == nullptr || !modal->windowHandle()->isExposed()) {
        // Another window starts its wait from zero, so the patience applies to each window
        // separately.
        if (modal != waitingFor_) {
            waitingFor_ = modal;
            waitedPolls_ = 0;
        }
        if (++waitedPolls_ > PatiencePolls) {
            Fail("a modal window never reached the screen: " + modal->windowTitle().toStdString());
            // Closing it ends its loop; otherwise the step that opened it would not return and the
            // failure could not be reported.
            modal->close();
        }
        return;
    }
    waitingFor_ = nullptr;
    // driving_ works as a stack: a window opened while this one is driven is pushed above it and
    // popped before Drive returns here. Done also looks in it to see whether a celebration is
    // still being shown.
    driving_.push_back(modal);
    ++loopsDriven_;
    Drive(modal);
    --loopsDriven_;
    driving_.pop_back();
}

// Called from Poll for a menu with its own loop and from Done for one without. Only the first kind
// raises loopsDriven_; counting the second would make Poll overlook a loop that really is waiting.
void Monkey::DriveOpenPopup(bool ownLoop) {
    QWidget* popup = QApplication::activePopupWidget();
    if (popup == nullptr || std::find(driving_.begin(), driving_.end(), popup) != driving_.end()) {
        return;
    }
    driving_.push_back(popup);
    if (ownLoop) ++loopsDriven_;
    DrivePopup(popup);
    if (ownLoop) --loopsDriven_;
    driving_.pop_back();
}

// Picks the driver for the window and makes sure that the window is closed on return, since the
// code that opened it waits for that.
void Monkey::Drive(QWidget* modal) {
    // Checked ahead of Failed, so a message box is closed even when the run has failed already;
    // Fail itself keeps the earlier reason.
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        Fail("an error box appeared: " + box->text().toStdString());
        box->close();
        return;
    }
    if (!Failed()) {
        if (modal == Form2) {
            DriveSettings(Form2);
        } else if (modal == Form3) {
            DriveCompletion(Form3);
        } else if (auto* celebration = qobject_cast<TForm4*>(modal)) {
            DriveCelebration(celebration);
        } else if (modal == AboutBox) {
            DriveAbout(AboutBox);
        } else {
            ++unexpectedModals_;
            Fail("an unexpected modal window: " + modal->windowTitle().toStdString());
        }
    }
    // After a failure every window is closed, so that the run can end and report.
    if (modal->isVisible()) modal->close();
}

void Monkey::DrivePopup(QWidget* popup) {
    auto* menu = qobject_cast<QMenu*>(popup);
    std::vector<QAction*> items;
    if (menu != nullptr) {
        for (QAction* action : menu->actions()) {
            // Separators and disabled entries cannot be chosen, so a click on them would be
            // wasted.
            if (!action->isSeparator() && action->isEnabled()) items.push_back(action);
        }
    }
    // For a popup that is not a menu the list stays empty, so menu is known to be non-null in this
    // branch.
    if (!items.empty() && Chance(60)) {
        QAction* action = items[static_cast<size_t>(Below(static_cast<int>(items.size())))];
        const QPoint at = menu->actionGeometry(action).center();
        // A menu may go, with its actions, once one is chosen.
        const std::string text = action->text().toStdString();
        // Handling the click may delete the popup. The guarded pointer then turns null, which is
        // the only valid way to find out before popup is used again.
        const QPointer<QWidget> alive(popup);
        Mouse(menu, at, Action::Click, Qt::LeftButton);
        Done("menu: " + text);
        if (alive.isNull()) return;
    } else {
        const QPointer<QWidget> alive(popup);
        Key(popup, Qt::Key_Escape);
        Done("menu: Escape");
        if (alive.isNull()) return;
    }
    // A popup left open would take the input meant for the windows beneath it.
    if (popup->isVisible()) popup->close();
}

// With a plan it makes just the clicks that reach the planned settings and confirms them. Without
// one it plays with the controls at random and then leaves by Ok, the second button or the frame.
void Monkey::DriveSettings(TForm2* form) {
    ++settingsShown_;
    if (plan_) {
        // Copied and cleared at once, so that the plan serves one showing and later ones are
        // random again.
        const SettingsPlan plan = *plan_;
        plan_.reset();
        // A click flips the box, so it is clicked only when it differs from the plan.
        if (form->CheckBox2->isChecked() != plan.english) {
            ClickControl(form->CheckBox2);
            Done("settings: language box");
        }
        if (!Failed() && form->CheckBox1->isChecked() != plan.random) {
            ClickControl(form->CheckBox1);
            Done("settings: random box");
        }
        // Items stand for 10, 20 and so on up to 100, so a count of 40 is item 3.
        const int item = plan.count / 10 - 1;
        if (!Failed() && (!plan.random || plan.count != 100) &&
            form->RadioGroup1->ItemIndex() != item) {
            ClickControl(form->RadioGroup1->Button(item));
            Done("settings: count " + std::to_string(plan.count));
        }
        if (!Failed()) {
            ClickControl(form->Button1);
            Done("settings: Ok");
        }
        return;
    }
    // Between none and six actions. Several of them, such as a key or a click at a random place,
    // can close the dialog, so its visibility is checked before each one.
    const int actions = Below(7);
    for (int i = 0; i < actions && form->isVisible() && !Failed(); ++i) {
        switch (Below(8)) {
            case 0:
                ClickControl(form->CheckBox1);
                Done("settings: random box");
                break;
            case 1:
                ClickControl(form->CheckBox2);
                Done("settings: language box");
                break;
            case 2:
            case 3: {
                const int item = Below(form->RadioGroup1->Count());
                ClickControl(form->RadioGroup1->Button(item));
                Done("settings: count item " + std::to_string(item));
                break;
            }
            case 4: {
                const QPoint at(Below(form->width()), Below(form->height()));
                const Qt::MouseButton button = AnyButton();
                Mouse(form, at, Action::Click, button);
                Done(std::string("settings: click ") + ButtonName(button) + " at " + Where(at));
                break;
            }
            case 5: {
                const QPoint at(Below(form->width()), Below(form->height()));
                Mouse(form, at, Action::Move, Qt::NoButton);
                Done("settings: move to " + Where(at));
                break;
            }
            case 6: {
                static constexpr int Keys[] = {Qt::Key_Space, Qt::Key_Tab, Qt::Key_Return,
                                               Qt::Key_Escape, Qt::Key_Down};
                const int key = Keys[Below(5)];
                Key(form, key);
                Done("settings: key " + std::to_string(key));
                break;
            }
            default: {
                // Stays within the top 20 pixels of the group, above or beside its items.
                const QPoint at(Below(form->RadioGroup1->width()), Below(20));
                Mouse(form->RadioGroup1, at, Action::Click, Qt::LeftButton);
                Done("settings: click on the count group's frame");
                break;
            }
        }
    }
    if (!form->isVisible() || Failed()) return;
    switch (Below(3)) {
        case 0:
            ClickControl(form->Button1);
            Done("settings: Ok");
            break;
        case 1:
            ClickControl(form->Button2);
            Done("settings: Cansel");
            break;
        default:
            form->close();
            Done("settings: the frame's close box");
            break;
    }
}

// Actions are weighted out of 20: 3 for the present button, 6 for return, 6 for the mouse, 2 for a
// key and 3 for a celebration tick. The last lets celebrations go on while this dialog is open.
void Monkey::DriveCompletion(TForm3* form) {
    ++completionsShown_;
    const int actions = 1 + Below(6);
    for (int i = 0; i < actions && form->isVisible() && !Failed(); ++i) {
        const int r = Below(20);
        if (r < 3) {
            // A celebration window opened by this click is driven by a nested poll and closed
            // again before the next line runs.
            ClickControl(form->Button1);
            Done("completion: present");
        } else if (r < 9) {
            // The return button is not shown in every state of the dialog. A turn that picks it
            // while hidden is used up without an event.
            if (!form->Button2->isVisible()) continue;
            ClickControl(form->Button2);
            Done("completion: return");
        } else if (r < 15) {
            const QPoint at(Below(form->width()), Below(form->height()));
            const Qt::MouseButton button = AnyButton();
            Mouse(form, at, Chance(50) ? Action::Click : Action::Move, button);
            Done("completion: mouse at " + Where(at));
        } else if (r < 17) {
            // A board finished by the keyboard leaves its buttons to Tab, Enter and Space.
            static constexpr int Keys[] = {Qt::Key_Escape, Qt::Key_Tab, Qt::Key_Return,
                                           Qt::Key_Space};
            const int key = Keys[Below(4)];
            Key(form, key);
            Done("completion: key " + QKeySequence(key).toString().toStdString());
        } else {
            TickSomeCelebration();
        }
    }
    if (!form->isVisible() || Failed()) return;
    if (form->Button2->isVisible() && Chance(50)) {
        ClickControl(form->Button2);
        Done("completion: return");
    } else {
        form->close();
        Done("completion: the frame's close box");
    }
}

// Mixes ticks, movements, clicks and ways of closing, and checks two rules on the way: a move over
// the stage leaves the window open, and a move below the stage closes it.
void Monkey::DriveCelebration(TForm4* form) {
    ++celebrationsShown_;
    // The stage's visible part and the strip below it, as the window shows them: shrunk where
    // the screen has no room for the whole window.
    const QRect stage = form->Image1->geometry() & form->rect();
    // QRect::bottom is the last row inside the stage, hence the + 1 for the start of the strip and
    // the - 1 in its height. A stage of 400 rows from 0 has bottom 399, and the strip starts at
    // 400.
    const QRect strip(0, stage.bottom() + 1, form->width(), form->height() - stage.bottom() - 1);
    const auto within = [this](const QRect& r) {
        return QPoint(r.left() + Below(r.width()), r.top() + Below(r.height()));
    };
    const int actions = 1 + Below(12);
    for (int i = 0; i < actions && form->isVisible() && !Failed(); ++i) {
        const int r = Below(12);
        if (r < 5) {
            // Done just before the tick, so that one showing can meet several different seconds.
            if (Chance(20)) NewSeconds();
            form->Timer1->OnTimer();
            ++ticks_;
            Done("celebration: tick");
        } else if (r < 6) {
            TickSomeCelebration();
        } else if (r < 8) {
            const QPoint at = within(stage);
            Mouse(form, at, Action::Move, Qt::NoButton);
            Done("celebration: move over the stage to " + Where(at));
            if (!form->isVisible()) Fail("moving over the stage closed the celebration window");
        } else if (r < 9) {
            const QPoint at = within(stage);
            const Qt::MouseButton button = AnyButton();
            Mouse(form, at, Action::Click, button);
            Done(std::string("celebration: click ") + ButtonName(button) + " on the stage");
        } else if (r < 10) {
            ClickControl(form->Button1);
            Done("celebration: close button");
        } else if (r < 11) {
            const QPoint at = within(strip);
            Mouse(form, at, Action::Move, Qt::NoButton);
            Done("celebration: move into the strip below the stage at " + Where(at));
            // A button still held from a press on the main window (one that opened the
            // completion dialog, whose present button a key then pressed) keeps every move with
            // that window, as the window system does: such a move cannot close this one.
            const bool held = QGuiApplication::mouseButtons() != Qt::NoButton;
            if (form->isVisible() && !held) {
                Fail("moving below the stage left the celebration open");
            }
        } else {
            form->close();
            Done("celebration: the frame's close box");
        }
    }
    // If none of the random actions closed the window, the button does, so that the showing ends
    // with an ordinary input.
    if (form->isVisible() && !Failed()) {
        ClickControl(form->Button1);
        Done("celebration: close button");
    }
}

// Makes up to two random clicks or Escape presses, either of which may already close the box, then
// closes it by one of three ways if it is still open.
void Monkey::DriveAbout(TAboutBox* box) {
    ++aboutShown_;
    const int actions = Below(3);
    for (int i = 0; i < actions && box->isVisible() && !Failed(); ++i) {
        if (Chance(50)) {
            const QPoint at(Below(box->width()), Below(box->height()));
            Mouse(box, at, Action::Click, AnyButton());
            Done("about box: click at " + Where(at));
        } else {
            Key(box, Qt::Key_Escape);
            Done("about box: Escape");
        }
    }
    if (!box->isVisible() || Failed()) return;
    switch (Below(3)) {
        case 0:
            ClickControl(box->OKButton);
            Done("about box: OK");
            break;
        case 1:
            Key(box, Qt::Key_Return);
            Done("about box: Enter");
            break;
        default:
            box->close();
            Done("about box: the frame's close box");
            break;
    }
}

// --- checks -------------------------------------------------------------------------------------

void Monkey::Done(std::string what) {
    ++events_;
    if (trace_ != nullptr) {
        // Written and flushed ahead of the checks, so that the trace still ends with the latest
        // event if the program dies right afterwards.
        std::fprintf(trace_, "%ld %s\n", events_, what.c_str());
        std::fflush(trace_);
    }
    recent_.push_back(std::move(what));
    if (recent_.size() > RecentEvents) recent_.pop_front();
    // Once a failure is recorded no more checks are made; what follows would only be its
    // consequences.
    if (Failed()) return;
    // A context menu the event opened without a loop of its own gets the next input.
    DriveOpenPopup(false);
    if (Failed()) return;

    if (Application->ErrorBoxesShown() != 0) return Fail("an error box was shown");
    std::string broken = BrokenInvariant(BoardState);
    if (!broken.empty()) return Fail(broken);

    const int32_t total = BoardState.Play[Slot::Total];
    if (Form1->Edit1->text() != QString::number(total)) {
        return Fail("the result box shows " + Form1->Edit1->text().toStdString() + ", Total is " +
                    std::to_string(total));
    }
    const QString zoom = Form1->Button2->text();
    // The button names what a press would do, not the present state: at Scale 1 it has to offer
    // zooming in, at any other scale zooming out.
    if (BoardState.Scale == 1 ? !OffersZoomIn(zoom) : !OffersZoomOut(zoom)) {
        return Fail("the zoom button reads " + zoom.toStdString() + " at Scale " +
                    std::to_string(BoardState.Scale));
    }
    const int32_t count = Form1->ShowCount;
    // Valid counts are the tens from 10 to 100, and while CountChosen is 0 only 100 will do: 40
    // passes with a count chosen and fails without.
    if (count < 10 || count > 100 || count % 10 != 0 ||
        (BoardState.CountChosen == 0 && count != 100)) {
        return Fail("ShowCount is " + std::to_string(count) + " with CountChosen " +
                    std::to_string(BoardState.CountChosen));
    }
    if (Form1->English != 0 && Form1->English != 1) return Fail("English is not a flag");
    if (Form1->Image3->AimedCell() != NoCell && QApplication::activeModalWidget() != nullptr) {
        return Fail("the keyboard's aim shows while a dialog is open");
    }
    if (Form1->CelebrationRunning != 1) return Fail("CelebrationRunning is not 1");
    // Set at the first sight of Scale 2 and kept from then on. The surface must measure 1000 x 750
    // until then and match the board afterwards, even when back at Scale 1.
    if (BoardState.Scale == 2) zoomedOnce_ = true;
    const QSize surface = Form1->Image3->size();
    const QSize expected =
        zoomedOnce_ ? QSize(BoardState.BoardWidth, BoardState.BoardHeight) : QSize(1000, 750);
    if (surface != expected) {
        return Fail("the play surface is " + std::to_string(surface.width()) + " x " +
                    std::to_string(surface.height()));
    }
    const std::vector<TForm4*> celebrations = Celebrations();
    // Relies on Celebrations listing the newest window last and on at least one being there.
    if (Form4 != celebrations.back()) return Fail("Form4 does not name the newest celebration");
    // A closed celebration window stops at once and is gone as soon as its showing has ended.
    for (size_t i = 1; i < celebrations.size(); ++i) {
        TForm4* form = celebrations[i];
        if (form->isVisible()) continue;
        if (form->Timer1->Enabled()) return Fail("a closed celebration window still ticks");
        // A window still in driving_ is being driven further up the call stack, so its release
        // cannot have happened yet.
        if (std::find(driving_.begin(), driving_.end(), form) == driving_.end()) {
            return Fail("a closed celebration window outlived its showing");
        }
    }
}

void Monkey::Fail(std::string why) {
    // Only the first failure is kept. Its number is that of the last event done, which matches the
    // numbers in the trace.
    if (failure_.empty()) failure_ = "after event " + std::to_string(events_) + ": " + why;
}

// Ends the program by the button or the frame and checks what is left. It belongs after Run, as
// the last input of all.
bool Monkey::Close() {
    const std::vector<TForm4*> forms = Celebrations();
    std::vector<bool> running;
    // Noted before closing, since the check below compares each timer with its state at this
    // moment.
    for (TForm4* form : forms) running.push_back(form->Timer1->Enabled());
    // Lifts the ban on the close button in Mouse and Keyboard.
    closing_ = true;
    if (Chance(50)) {
        ClickMainButton(Form1->Button3, "close");
    } else {
        Form1->close();
        Done("the main window's close box");
    }
    if (Failed()) return false;
    if (Form1->isVisible()) Fail("the main window stayed open");
    // Only the timer of the window Form4 names is stopped; any other goes on to the end.
    for (size_t i = 0; i < forms.size(); ++i) {
        // With two windows both ticking and Form4 naming the second, the first must still tick
        // afterwards and the second must not.
        const bool expected = forms[i] == Form4 ? false : running[i];
        if (forms[i]->Timer1->Enabled() != expected) {
            Fail("closing left celebration window " + std::to_string(i) + " with its timer " +
                 (forms[i]->Timer1->Enabled() ? "running" : "stopped"));
        }
    }
    return !Failed();
}

// The counters show whether a run that passed really reached the dialogs and cleared boards,
// rather than passing because little happened.
std::string Monkey::Summary() const {
    std::ostringstream out;
    out << events_ << " events; " << celebrationsShown_ << " celebrations shown, "
        << Application->OwnedForms().size() << " windows left (" << Celebrations().size()
        << " celebration windows); " << boardsPlayed_ << " boards played to the end, "
        << boardsCleared_ << " cleared; " << completionsShown_ << " completion dialogs, "
        << settingsShown_ << " settings dialogs, " << aboutShown_ << " about boxes; " << keys_
        << " keys on the main window, " << keysAimed_ << " leaving the aim shown; " << ticks_
        << " timer ticks";
    return out.str();
}

// Meant for use after a failure; before one, the first line is empty. The last event listed is
// normally the one that the failure followed.
std::string Monkey::FailureReport() const {
    std::ostringstream out;
    out << failure_ << "\nthe last events, oldest first:\n";
    for (const std::string& event : recent_) out << "  " << event << "\n";
    return out.str();
}
