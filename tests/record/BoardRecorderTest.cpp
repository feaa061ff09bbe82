// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BoardRecorder.h"
#include "CollectedLines.h"
#include "RecordingView.h"
#include "Rules.h"
#include "TestSupport.h"

namespace {

// 2026-03-14T15:00:00+09:00, standing still until a test says time has passed.
constexpr TLocalTime Start{1773468000, 9 * 3600};

struct FixedWallClock {
    static inline TLocalTime Now = Start;
    static TLocalTime Read() { return Now; }
};

// What happens in the game, as the main window tells the recorder.
struct Event {
    enum Kind { Take, RightPress, Restart, MoveOverBoard, Close, SessionEnd, Wait } kind;
    int value = 0;  // the number, the count a restart keeps, or the seconds waited
    InputPath path = InputPath::Pointer;
    bool random = false;
};

Event TakeBy(int number, InputPath path) { return {Event::Take, number, path}; }
Event RightPressOn(int number) { return {Event::RightPress, number}; }
Event RestartWith(int count, bool random = false) { return {Event::Restart, count, {}, random}; }
Event MoveOverBoard() { return {Event::MoveOverBoard}; }
Event CloseProgram() { return {Event::Close}; }
Event EndSession() { return {Event::SessionEnd}; }
Event Wait(int seconds) { return {Event::Wait, seconds}; }

std::vector<Event> TakeAll(std::vector<int> numbers, InputPath path = InputPath::Pointer) {
    std::vector<Event> events;
    for (int n : numbers) events.push_back(TakeBy(n, path));
    return events;
}

std::vector<int> Down(int from, int to) {
    std::vector<int> numbers;
    for (int n = from; n >= to; --n) numbers.push_back(n);
    return numbers;
}

// The game from its start-up, driven through the real rules, with the recorder hooked in where
// the main window hooks it.
class Game {
public:
    explicit Game(std::vector<TBoardLine>& lines) : state_(SetUpRecord()) {
        FixedWallClock::Now = Start;
        previous_ = SetLocalTimeSource(&FixedWallClock::Read);
        state_.RandomRemoval = 1;  // random mode is on when the game starts
        recorder_.KeepIn(std::make_unique<CollectedLines>(lines));
    }
    ~Game() { SetLocalTimeSource(previous_); }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    void Play(const Event& e) {
        switch (e.kind) {
            case Event::Take:
            case Event::RightPress: {
                const Point p = CentreOfNumber(state_, e.value);
                const MouseButton button =
                    e.kind == Event::Take ? MouseButton::Left : MouseButton::Right;
                PressCell(state_, CellAt(state_, p.x, p.y), button, view_);
                recorder_.Pressed(state_, e.path);
                ReleaseRule(state_, view_);
                break;
            }
            case Event::Restart:
                showCount_ = e.value;
                state_.CountChosen = e.value == 100 && e.random ? 0 : 1;
                state_.RandomRemoval = e.random ? 1 : 0;
                recorder_.Restarted(state_, showCount_);
                Restart(state_, showCount_, view_);
                break;
            case Event::MoveOverBoard:
                if (BoardCleared(state_)) recorder_.Cleared();
                break;
            case Event::Close:
                recorder_.Closed();
                break;
            case Event::SessionEnd:
                recorder_.SessionEnded();
                break;
            case Event::Wait:
                FixedWallClock::Now.Seconds += e.value;
                break;
        }
    }

    const TBoardState& State() const { return state_; }

private:
    TBoardState state_;
    int32_t showCount_ = 100;
    RecordingView view_;
    TBoardRecorder recorder_;
    LocalTimeSource previous_;
};

TLocalTime At(int seconds) { return {Start.Seconds + seconds, Start.UtcOffset}; }

struct RecorderCase {
    std::string name;
    std::vector<std::vector<Event>> script;
    std::vector<TBoardLine> lines;
};

std::ostream& operator<<(std::ostream& out, const RecorderCase& c) { return out << c.name; }

class RecorderLines : public testing::TestWithParam<RecorderCase> {};

TEST_P(RecorderLines, AreOnePerBoardPlayed) {
    std::vector<TBoardLine> lines;
    {
        Game game(lines);
        for (const auto& part : GetParam().script) {
            for (const Event& e : part) game.Play(e);
        }
    }
    EXPECT_EQ(lines, GetParam().lines);
}

using enum InputPath;
using enum BoardEnd;

INSTANTIATE_TEST_SUITE_P(
    Games, RecorderLines,
    testing::Values(
        // The board the game starts with (2 to 100, sum 5049) begins with its first number.
        RecorderCase{"StartUpBoardClosedAfterThreeTakenByEveryPath",
                     {{Wait(5), TakeBy(10, Pointer), Wait(20), TakeBy(4, Keyboard),
                       TakeBy(100, ScreenReader), Wait(35), CloseProgram()}},
                     {{At(5), At(60), 55, 99, false, 3, 106, false, false, 1, 1, 1, Closed, ""}}},
        RecorderCase{"NothingTakenLeavesNoLine",
                     {{Wait(10), TakeBy(1, Pointer), RightPressOn(50), RestartWith(20), Wait(60),
                       MoveOverBoard(), RestartWith(40), CloseProgram()}},
                     {}},
        RecorderCase{"RightPressesAndEmptyCellsTakeNothing",
                     {{RestartWith(20), RightPressOn(5), TakeBy(5, Pointer), TakeBy(5, Keyboard),
                       RightPressOn(6), CloseProgram()}},
                     {{At(0), At(0), 0, 20, false, 1, 5, false, true, 1, 0, 0, Closed, ""}}},
        // Written when the completion dialog first opens; the dialog opening again, the restart,
        // the close and the session's end after it write nothing more.
        RecorderCase{"ClearedBoardWrittenOnceWhenTheDialogOpens",
                     {{RestartWith(20), Wait(3)},
                      TakeAll(Down(20, 4)),
                      TakeAll({1, 2}, ScreenReader),
                      {TakeBy(3, Keyboard), Wait(100), MoveOverBoard(), Wait(30), MoveOverBoard(),
                       RestartWith(20), CloseProgram(), EndSession()}},
                     {{At(3), At(103), 100, 20, false, 20, 0, true, true, 17, 1, 2, Cleared, ""}}},
        RecorderCase{"RestartMidBoardEndsItAndTheNextBoardEndsWithTheProgram",
                     {{RestartWith(40), Wait(1), TakeBy(40, Pointer), TakeBy(39, Pointer), Wait(9),
                       RestartWith(40), Wait(4), TakeBy(5, Keyboard), Wait(2), CloseProgram()}},
                     {{At(1), At(10), 9, 40, false, 2, 1, false, true, 2, 0, 0, Restarted, ""},
                      {At(14), At(16), 2, 40, false, 1, 5, false, true, 0, 1, 0, Closed, ""}}},
        // 1 to 30 add up to 465: whatever the order, the last number leaves an odd result.
        RecorderCase{"UnclearableBoardEndsAtAnOddResult",
                     {{RestartWith(30, true)},
                      TakeAll(Down(30, 1)),
                      {Wait(50), MoveOverBoard(), CloseProgram()}},
                     {{At(0), At(50), 50, 30, false, 30, 1, false, false, 30, 0, 0, Closed, ""}}},
        // A logout, a shutdown or a closed terminal ends the board in play as the session's;
        // the close that follows it writes nothing more.
        RecorderCase{"SessionEndEndsTheBoardInPlayOnce",
                     {{RestartWith(40), Wait(2), TakeBy(40, Pointer), TakeBy(7, Keyboard), Wait(5),
                       EndSession(), Wait(1), CloseProgram(), EndSession()}},
                     {{At(2), At(7), 5, 40, false, 2, 33, false, true, 1, 1, 0, SessionEnded, ""}}},
        RecorderCase{
            "SessionEndAfterTheCloseWritesNothingMore",
            {{Wait(4), TakeBy(10, ScreenReader), Wait(3), CloseProgram(), Wait(3), EndSession()}},
            {{At(4), At(7), 3, 99, false, 1, 10, false, false, 0, 0, 1, Closed, ""}}}),
    [](const auto& info) { return info.param.name; });

TEST(RecorderLines, RandomBoardSaysSoAndWhetherItCanBeCleared) {
    std::vector<TBoardLine> lines;
    int taken = 0;
    {
        Game game(lines);
        game.Play(RestartWith(100, true));
        for (int n = 1; n <= 100; ++n) {
            if (game.State().Numbers[(n - 1) / 10][(n - 1) % 10] == 0) taken = n;
        }
        game.Play(TakeBy(taken == 100 ? 99 : 100, Pointer));
        game.Play(CloseProgram());
    }
    ASSERT_NE(taken, 0) << "the restart took no number off at random";
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].Random);
    EXPECT_EQ(lines[0].NumbersAtStart, 99);
    EXPECT_EQ(lines[0].Clearable, (5050 - taken) % 2 == 0) << "number " << taken << " was taken";
}

TEST(RecorderLines, TheProgramEndingEndsTheBoardBeingPlayed) {
    std::vector<TBoardLine> lines;
    {
        Game game(lines);
        game.Play(TakeBy(7, Pointer));
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Taken, 1);
    EXPECT_EQ(lines[0].Result, 7);
    EXPECT_EQ(lines[0].EndedBy, BoardEnd::Closed);
}

}  // namespace
