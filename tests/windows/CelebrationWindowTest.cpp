// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Application.h"
#include "Clock.h"
#include "FailingCelebration.h"
#include "FlowerCases.h"
#include "Form1.h"
#include "Form4.h"
#include "Random.h"
#include "ReferenceRandom.h"
#include "Stamps.h"
#include "StillClock.h"
#include "Texts.h"
#include "WindowDriver.h"

namespace {

// An event handed out by the loop, as input or a timer is: the moment sleeping timers catch up.
void AnEventComes() {
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
}

// The clock the tick reads, with what the generator held when it was read.
struct FakeClock {
    static inline int Seconds = 0;
    static inline int Reads = 0;
    static inline uint64_t SeedWhenRead = 0;
    static inline std::function<void()> OnRead;
    static int Read() {
        ++Reads;
        SeedWhenRead = Rtl::RandSeed;
        if (OnRead) OnRead();
        return Seconds;
    }
};

class CelebrationWindowTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(Application, nullptr);
        if (Form1 == nullptr) Application->CreateForm(Form1);
        // The start-up window's ticks keep coming due while a test runs, and would be taken as
        // draws in the middle of it: with the clock held still they are all taken here.
        StillClock::Now = MonotonicMilliseconds();
        previousMilliseconds_ = SetMillisecondsSource(&StillClock::Read);
        Rtl::SettleDeferredDraws();
        savedSeed_ = Rtl::RandSeed;
        savedState_ = std::make_unique<TBoardState>(BoardState);
        FakeClock::Seconds = 0;
        FakeClock::Reads = 0;
        FakeClock::OnRead = nullptr;
        previousClock_ = SetSecondsSource(&FakeClock::Read);
    }
    void TearDown() override {
        SetMillisecondsSource(previousMilliseconds_);
        SetSecondsSource(previousClock_);
        FakeClock::OnRead = nullptr;
        Rtl::RandSeed = savedSeed_;
        BoardState = *savedState_;
    }

    // A window as the completion dialog opens it, created and shown, with its timer stopped so
    // that only the test ticks.
    static std::unique_ptr<TForm4> QuietWindow() {
        auto form = std::make_unique<TForm4>();
        form->FormCreate();
        form->Timer1->SetEnabled(false);
        form->show();
        return form;
    }

    // The start-up window: created, never shown.
    static std::unique_ptr<TForm4> UnseenWindow() {
        auto form = std::make_unique<TForm4>();
        form->FormCreate();
        form->Timer1->SetEnabled(false);
        return form;
    }

    static QImage TiledStage(const TForm4& form) {
        Surface stage(820, 600);
        Stamps::TileBackground(stage, form.Image4->GetPicture());
        return stage.Image();
    }

    uint64_t savedSeed_ = 0;
    std::unique_ptr<TBoardState> savedState_;
    SecondsSource previousClock_ = nullptr;
    MillisecondsSource previousMilliseconds_ = nullptr;
};

QList<QAbstractEventDispatcher::TimerInfo> SystemTimers(TTimer* timer) {
    return QAbstractEventDispatcher::instance()->registeredTimers(timer);
}

TForm4* StartUpWindow() { return qobject_cast<TForm4*>(Application->OwnedForms().at(3)); }

// Holds the start-up window's ticks back, so that a test counts only its own window's draws;
// they run on, asleep, afterwards.
class StartUpWindowPaused {
public:
    StartUpWindowPaused() { StartUpWindow()->Timer1->SetEnabled(false); }
    ~StartUpWindowPaused() {
        StartUpWindow()->Timer1->SetEnabled(true);
        StartUpWindow()->Timer1->Sleep();
    }
    StartUpWindowPaused(const StartUpWindowPaused&) = delete;
    StartUpWindowPaused& operator=(const StartUpWindowPaused&) = delete;
};

TEST_F(CelebrationWindowTest, CreationSizesStartsLabelsAndTilesOnce) {
    LoadEnglishTexts(BoardState);
    Form1->CelebrationRunning = 0;
    TForm4 form;
    form.FormCreate();

    EXPECT_EQ(form.width(), 800);
    EXPECT_EQ(form.height(), 620);
    EXPECT_TRUE(form.Timer1->Enabled());
    EXPECT_EQ(form.Timer1->Interval(), 100);
    EXPECT_EQ(Form1->CelebrationRunning, 1);
    EXPECT_EQ(form.Button1->text(), QStringLiteral("Close"));
    EXPECT_EQ(form.Busy, 0);
    form.show();
    ASSERT_TRUE(form.Image1->HasCanvas());
    const Surface& stage = form.Image1->Canvas();
    EXPECT_EQ(stage.Width(), 820);
    EXPECT_EQ(stage.Height(), 600);
    EXPECT_TRUE(stage.Image() == TiledStage(form));
    // The photo's tiles cover 800 columns; the stage's last 20 stay white.
    EXPECT_EQ(stage.Pixel(800, 0), qRgb(255, 255, 255));
    EXPECT_EQ(stage.Pixel(819, 599), qRgb(255, 255, 255));
}

TEST_F(CelebrationWindowTest, ButtonReadsJapaneseCloseWhenJapaneseIsLoaded) {
    LoadJapaneseTexts(BoardState);
    TForm4 form;
    form.FormCreate();
    EXPECT_EQ(form.Button1->text(), QStringLiteral("終了"));
}

class CelebrationTickTest : public CelebrationWindowTest,
                            public testing::WithParamInterface<FlowerCase> {};

TEST_P(CelebrationTickTest, StampsTheSquareTheDrawsGive) {
    const FlowerCase& c = GetParam();
    auto form = QuietWindow();
    const uint64_t seed = SeedDrawing(c.seconds, c.drawnX);
    const int y = SecondDrawY(seed);
    FakeClock::Seconds = c.seconds;
    Rtl::RandSeed = seed;

    form->Timer1Timer();

    EXPECT_EQ(FakeClock::Reads, 1);
    EXPECT_EQ(FakeClock::SeedWhenRead, seed) << "the seconds are read before anything is drawn";
    EXPECT_EQ(Rtl::RandSeed, ReferenceStep(ReferenceStep(seed))) << "exactly two values are drawn";
    Surface expected(820, 600);
    Stamps::TileBackground(expected, form->Image4->GetPicture());
    Stamps::StampFlower(expected, form->Image2->GetPicture(), form->Image3->GetPicture(), c.x, y,
                        c.size);
    EXPECT_TRUE(form->Image1->Canvas().Image() == expected.Image())
        << "flower expected at (" << c.x << ", " << y << "), size " << c.size;
    EXPECT_EQ(form->Busy, 0);
}

INSTANTIATE_TEST_SUITE_P(Draws, CelebrationTickTest, testing::ValuesIn(FlowerCases),
                         [](const auto& info) { return FlowerCaseName(info.param); });

TEST_F(CelebrationWindowTest, FlowersPileUpAndAreNeverErased) {
    auto form = QuietWindow();
    FakeClock::Seconds = 59;
    Surface expected(820, 600);
    Stamps::TileBackground(expected, form->Image4->GetPicture());
    // Overlapping squares, the second pasted over the first.
    const struct {
        int drawnX, x, size;
    } ticks[] = {{1000, 600, 200}, {1029, 629, 209}, {630, 230, 76}};
    for (const auto& tick : ticks) {
        const uint64_t seed = SeedDrawing(59, tick.drawnX);
        const int y = SecondDrawY(seed);
        Rtl::RandSeed = seed;
        form->Timer1Timer();
        Stamps::StampFlower(expected, form->Image2->GetPicture(), form->Image3->GetPicture(),
                            tick.x, y, tick.size);
    }
    EXPECT_TRUE(form->Image1->Canvas().Image() == expected.Image());
}

TEST_F(CelebrationWindowTest, BusyTickDoesNothing) {
    auto form = QuietWindow();
    form->Busy = 1;
    Rtl::RandSeed = 12345;
    form->Timer1Timer();
    EXPECT_EQ(Rtl::RandSeed, 12345u);
    EXPECT_EQ(FakeClock::Reads, 0);
    EXPECT_EQ(form->Busy, 1);
    EXPECT_TRUE(form->Image1->Canvas().Image() == TiledStage(*form));
}

TEST_F(CelebrationWindowTest, TickArrivingWhileATickDrawsIsDropped) {
    auto form = QuietWindow();
    FakeClock::Seconds = 0;
    const uint64_t seed = SeedDrawing(0, 600);
    Rtl::RandSeed = seed;
    // The clock is read while Busy is already set; a tick delivered at that moment must not draw.
    int nestedBusy = -1;
    FakeClock::OnRead = [&] {
        FakeClock::OnRead = nullptr;
        nestedBusy = form->Busy;
        form->Timer1Timer();
    };
    form->Timer1Timer();
    EXPECT_EQ(nestedBusy, 1);
    EXPECT_EQ(FakeClock::Reads, 1);
    EXPECT_EQ(Rtl::RandSeed, ReferenceStep(ReferenceStep(seed)));
    EXPECT_EQ(form->Busy, 0);
}

// Watches the flowers a tick places, and lets them be drawn as usual.
class WatchedStage : public TForm4 {
public:
    std::vector<std::array<int, 3>> Flowers;
    void StampFlower(int x, int y, int size) override {
        Flowers.push_back({x, y, size});
        TForm4::StampFlower(x, y, size);
    }
};

// What a tick does for the rest of the program, from a given generator state and clock.
struct TickTrace {
    uint64_t seedAfter;
    int clockReads;
    int busyAfter;
    std::vector<std::array<int, 3>> flowers;
    bool operator==(const TickTrace&) const = default;
};

// The start-up window is never shown, so its ticks write no pixels; but they take the same two
// values from the shared generator, read the clock and keep Busy exactly as a shown window's.
TEST_F(CelebrationWindowTest, UnseenWindowTicksLikeAShownOneWithoutWritingPixels) {
    FakeClock::Seconds = 59;
    auto trace = [](bool shown) {
        WatchedStage form;
        form.FormCreate();
        form.Timer1->SetEnabled(false);
        if (shown) form.show();
        FakeClock::Reads = 0;
        Rtl::RandSeed = SeedDrawing(59, 1029);
        for (int i = 0; i < 5; ++i) form.Timer1Timer();
        // Busy is kept by an unseen window too: a tick while it is set draws nothing.
        form.Busy = 1;
        const uint64_t before = Rtl::RandSeed;
        form.Timer1Timer();
        EXPECT_EQ(Rtl::RandSeed, before);
        form.Busy = 0;
        form.Timer1Timer();
        if (!shown) {
            EXPECT_FALSE(form.Image1->HasCanvas()) << "an unseen window makes no stage";
            EXPECT_EQ(form.Image1->Canvas().WrittenRows(), 0);
        }
        return TickTrace{Rtl::RandSeed, FakeClock::Reads, form.Busy, form.Flowers};
    };
    const TickTrace shown = trace(true);
    const TickTrace unseen = trace(false);
    ASSERT_EQ(shown.flowers.size(), 6u);
    EXPECT_EQ(shown.flowers.front(), (std::array<int, 3>{629, shown.flowers.front()[1], 209}));
    EXPECT_TRUE(unseen == shown);
}

// The window the program makes at start-up is never shown: its timer stays enabled but sleeps,
// so it never wakes the program, and the two draws of every tick that came due are taken before
// the next event the program handles.
TEST_F(CelebrationWindowTest, StartUpWindowSleepsAndItsTicksDrawBeforeTheNextEvent) {
    TForm4* startUp = StartUpWindow();
    ASSERT_NE(startUp, nullptr);
    EXPECT_TRUE(startUp->Timer1->Enabled());
    EXPECT_TRUE(startUp->Timer1->Asleep());
    EXPECT_TRUE(SystemTimers(startUp->Timer1).isEmpty());
    EXPECT_FALSE(startUp->Image1->HasCanvas());

    const uint64_t before = Rtl::RandSeed;
    StillClock::Now += 350;
    AnEventComes();
    RandomBelow(7);
    // Its ticks run on from start-up, so 350 ms bring three of them or four.
    const int draws = DrawsBetween(before, Rtl::RandSeed);
    EXPECT_TRUE(draws == 2 * 3 + 1 || draws == 2 * 4 + 1) << draws << " draws";
    EXPECT_FALSE(startUp->Image1->HasCanvas());
}

// A window created and not yet shown takes exactly its due ticks' draws, none while Busy is set,
// and the last ones when it goes.
TEST_F(CelebrationWindowTest, UnseenWindowTakesTheDrawsOfItsDueTicks) {
    const StartUpWindowPaused paused;
    const uint64_t start = Rtl::RandSeed;
    auto form = std::make_unique<TForm4>();
    form->FormCreate();
    ASSERT_TRUE(form->Timer1->Asleep());

    StillClock::Now += 350;
    AnEventComes();
    RandomBelow(7);
    EXPECT_EQ(DrawsBetween(start, Rtl::RandSeed), 2 * 3 + 1);

    form->Busy = 1;
    StillClock::Now += 500;
    const uint64_t busy = Rtl::RandSeed;
    AnEventComes();
    RandomBelow(7);
    EXPECT_EQ(DrawsBetween(busy, Rtl::RandSeed), 1) << "a busy window's ticks draw nothing";
    form->Busy = 0;

    // 1 050 ms after it fell asleep: the eleventh tick is not due yet.
    StillClock::Now += 200;
    const uint64_t last = Rtl::RandSeed;
    form.reset();
    EXPECT_EQ(DrawsBetween(last, Rtl::RandSeed), 2 * 2) << "ticks due when the window goes";
    StillClock::Now += 500;
    AnEventComes();
    RandomBelow(7);
    EXPECT_EQ(DrawsBetween(last, Rtl::RandSeed), 2 * 2 + 1) << "a window gone draws no more";
}

// A tick that comes due while a handler runs waits for the next event, as a system timer's
// does: the two draws of a restart's random removal come back to back, with nothing between
// them, however the clock moves.
TEST_F(CelebrationWindowTest, ATickDueWhileAHandlerRunsWaitsForTheNextEvent) {
    ASSERT_TRUE(StartUpWindow()->Timer1->Asleep());
    ASSERT_EQ(BoardState.RandomRemoval, 1);
    // Every reading finds the clock 60 ms on: a reading between the two draws would find a
    // tick due.
    SetMillisecondsSource([] { return StillClock::Now += 60; });
    // Asked for its draws whenever anyone else's may come.
    struct Watcher : DeferredDraws {
        int asked = 0;
        void TakeDueDraws() override { ++asked; }
    } watcher;
    Rtl::AddDeferredDraws(&watcher);
    uint64_t atRelease = 0;
    uint64_t afterRestart = 0;
    int askedAtRelease = 0;
    int askedAfterRestart = 0;
    // Connected after the window's own handler, this runs when the restart is done.
    const auto released = QObject::connect(Form1->Button1, &QAbstractButton::released, [&] {
        atRelease = Rtl::RandSeed;
        askedAtRelease = watcher.asked;
    });
    const auto clicked = QObject::connect(Form1->Button1, &QAbstractButton::clicked, [&] {
        afterRestart = Rtl::RandSeed;
        askedAfterRestart = watcher.asked;
    });
    Click(Form1->Button1);
    QObject::disconnect(released);
    QObject::disconnect(clicked);
    Rtl::RemoveDeferredDraws(&watcher);
    EXPECT_EQ(DrawsBetween(atRelease, afterRestart), 2);
    EXPECT_EQ(askedAfterRestart, askedAtRelease) << "nobody may draw between the two";
    AnEventComes();
    EXPECT_GT(DrawsBetween(afterRestart, Rtl::RandSeed), 0) << "the tick comes with the next event";
}

// Shown, a window takes the ticks it slept through first and then ticks on a system timer, each
// tick painting its flower.
TEST_F(CelebrationWindowTest, ShownWindowWakesAfterTakingTheTicksItSleptThrough) {
    const StartUpWindowPaused paused;
    const uint64_t start = Rtl::RandSeed;
    WatchedStage form;
    form.FormCreate();
    StillClock::Now += 250;
    form.show();
    EXPECT_EQ(DrawsBetween(start, Rtl::RandSeed), 2 * 2);
    EXPECT_TRUE(form.Flowers.empty()) << "ticks nobody saw place no flowers";
    EXPECT_FALSE(form.Timer1->Asleep());
    EXPECT_TRUE(form.Timer1->Enabled());
    ASSERT_EQ(SystemTimers(form.Timer1).size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.Flowers.size() >= 2; }, 5000));
    form.Timer1->SetEnabled(false);
}

// Shown at last, a window that has ticked unseen shows its tiled stage, and flowers land on it
// as on any other window's.
TEST_F(CelebrationWindowTest, UnseenWindowTilesItsStageWhenFirstShown) {
    auto form = UnseenWindow();
    FakeClock::Seconds = 0;
    for (int i = 0; i < 3; ++i) form->Timer1Timer();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QImage tiled = TiledStage(*form);
    const QImage painted = form->Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(painted == tiled.copy(0, 0, painted.width(), painted.height()));
    EXPECT_TRUE(form->Image1->Canvas().Image() == tiled);

    const uint64_t seed = SeedDrawing(0, 600);
    const int y = SecondDrawY(seed);
    Rtl::RandSeed = seed;
    form->Timer1Timer();
    Surface expected(820, 600);
    Stamps::TileBackground(expected, form->Image4->GetPicture());
    Stamps::StampFlower(expected, form->Image2->GetPicture(), form->Image3->GetPicture(), 600, y,
                        200);
    EXPECT_TRUE(form->Image1->Canvas().Image() == expected.Image());
}

TEST_F(CelebrationWindowTest, ClosingStopsTheTimerAndTheFlowers) {
    TForm4 form;
    form.FormCreate();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    Click(form.Button1);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.Timer1->Enabled());
    const QImage atClose = form.Image1->Canvas().Image();
    QTest::qWait(350);
    EXPECT_TRUE(form.Image1->Canvas().Image() == atClose) << "a flower was pasted after closing";
}

struct MoveCase {
    const char* name;
    QSize client;
    QPoint where;
    bool closes;
};

class CelebrationMoveTest : public CelebrationWindowTest,
                            public testing::WithParamInterface<MoveCase> {};

TEST_P(CelebrationMoveTest, OnlyTheWindowsOwnBackgroundCloses) {
    const MoveCase& c = GetParam();
    auto form = QuietWindow();
    form->resize(c.client);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    MoveTo(form.get(), c.where);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->isVisible(), !c.closes);
}

INSTANTIATE_TEST_SUITE_P(
    Pointer, CelebrationMoveTest,
    testing::Values(MoveCase{"StageMiddle", {800, 620}, {400, 300}, false},
                    MoveCase{"StageLastVisiblePixel", {800, 620}, {799, 599}, false},
                    MoveCase{"Button", {800, 620}, {770, 570}, false},
                    MoveCase{"StripBelowStageLeft", {800, 620}, {0, 600}, true},
                    MoveCase{"StripBelowStageRight", {800, 620}, {799, 619}, true},
                    MoveCase{"EnlargedStageHiddenColumns", {900, 700}, {815, 100}, false},
                    MoveCase{"EnlargedButtonBeyondOldEdge", {900, 700}, {802, 570}, false},
                    MoveCase{"EnlargedRightOfStage", {900, 700}, {850, 100}, true},
                    MoveCase{"EnlargedBelowStage", {900, 700}, {100, 680}, true}),
    [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

struct DragCase {
    const char* name;
    QPoint pressAt;
    Qt::MouseButton button;
    QPoint moveTo;
    bool closes;
};

class CelebrationDragTest : public CelebrationWindowTest,
                            public testing::WithParamInterface<DragCase> {};

// With a button held, movement belongs to whatever was pressed: the stage and the button keep
// it, only a press on the window's own background lets the window hear it.
TEST_P(CelebrationDragTest, MovementWithAButtonHeldClosesOnlyFromTheBackground) {
    const DragCase& c = GetParam();
    auto form = QuietWindow();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QWindow* window = form->windowHandle();
    QTest::mousePress(window, c.button, {}, c.pressAt);
    QTest::mouseMove(window, c.moveTo);
    const bool visibleWhileHeld = form->isVisible();
    QTest::mouseRelease(window, c.button, {}, c.moveTo);
    EXPECT_EQ(visibleWhileHeld, !c.closes);
}

INSTANTIATE_TEST_SUITE_P(
    Pointer, CelebrationDragTest,
    testing::Values(DragCase{"LeftOnStage", {400, 300}, Qt::LeftButton, {420, 310}, false},
                    DragCase{"RightOnStage", {400, 300}, Qt::RightButton, {420, 310}, false},
                    DragCase{"RightOnButton", {760, 570}, Qt::RightButton, {770, 572}, false},
                    DragCase{"LeftInStrip", {100, 610}, Qt::LeftButton, {120, 612}, true}),
    [](const testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST_F(CelebrationWindowTest, TimerThatCannotStartSkipsTheRestOfCreation) {
    LoadEnglishTexts(BoardState);
    Form1->CelebrationRunning = 0;
    const int boxesBefore = Application->ErrorBoxesShown();
    QString boxText, boxTitle;
    TForm4 form;
    {
        ModalScript steps;
        steps.Then([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box == nullptr) return false;
            boxText = box->text();
            boxTitle = box->windowTitle();
            box->accept();
            return true;
        });
        TTimer::FailNextStart();
        form.FormCreate();
        EXPECT_TRUE(steps.Done());
        EXPECT_TRUE(steps.Unexpected().isEmpty()) << steps.Unexpected().join(", ").toStdString();
    }

    EXPECT_EQ(Application->ErrorBoxesShown(), boxesBefore + 1);
    EXPECT_EQ(boxText, QStringLiteral("Not enough timers available"));
    EXPECT_EQ(boxTitle, QStringLiteral("Sorimba"));
    EXPECT_EQ(form.width(), 800) << "the client size comes before the timer";
    EXPECT_EQ(form.height(), 620);
    EXPECT_FALSE(form.Timer1->Enabled());
    EXPECT_EQ(Form1->CelebrationRunning, 0);
    EXPECT_TRUE(form.Button1->text().isEmpty());
    EXPECT_FALSE(form.Image1->HasCanvas());

    // Still a window that opens and closes as usual.
    ModalScript close;
    close.Then([&](QWidget* modal) {
        if (modal != &form) return false;
        Click(form.Button1);
        return true;
    });
    form.ShowModal();
    EXPECT_TRUE(close.Done());
    EXPECT_TRUE(close.Unexpected().isEmpty());
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.Image1->HasCanvas());
}

TEST_F(CelebrationWindowTest, FailedTickShowsOneBoxAndStopsTheFlowers) {
    const int boxesBefore = Application->ErrorBoxesShown();
    QString boxText;
    QElapsedTimer boxOpen;
    ModalScript steps;
    steps.Then([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) return false;
        // Let a few ticks arrive while the box is open.
        if (!boxOpen.isValid()) boxOpen.start();
        if (boxOpen.elapsed() < 350) return false;
        boxText = box->text();
        box->accept();
        return true;
    });
    FailingCelebration form;
    form.FormCreate();
    form.show();
    int ticks = 0;
    const auto tick = form.Timer1->OnTimer;
    form.Timer1->OnTimer = [&] {
        ++ticks;
        tick();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps.Done(); }, 5000));
    const int ticksAtClose = ticks;
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= ticksAtClose + 3; }, 3000));

    EXPECT_TRUE(steps.Unexpected().isEmpty()) << "a second box opened";
    EXPECT_EQ(boxText, QString::fromUtf8(FailingCelebration::Message));
    EXPECT_EQ(Application->ErrorBoxesShown(), boxesBefore + 1);
    EXPECT_EQ(form.Attempts, 1);
    EXPECT_EQ(form.Busy, 1);
    EXPECT_TRUE(form.Timer1->Enabled());
    EXPECT_TRUE(form.Image1->Canvas().Image() == TiledStage(form));
}

}  // namespace
