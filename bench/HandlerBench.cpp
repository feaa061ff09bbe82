// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The heaviest handlers of the real windows, created as the program creates them, on the
// offscreen platform: the restart at double size with ten numbers kept (a 480 x 480 board copy
// and 90 stamps), the zoom in and out with every cell taken (a board copy and 100 stamps each),
// and one celebration tick that pastes the largest flower (209 x 209); and the ticks of eleven
// celebration windows in turn, each on a stage of its own. The "/Painted" variants also let the
// event loop paint what the handler changed.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTest>
#include <cstdint>
#include <vector>

#include "Application.h"
#include "Clock.h"
#include "Form1.h"
#include "Form4.h"
#include "Random.h"
#include "Startup.h"
#include "Timer.h"

namespace {

int LastSecond() { return 59; }

void Settle(bool painted) {
    if (painted) QCoreApplication::processEvents();
}

void ZoomTo(int scale) {
    if (BoardState.Scale != scale) Form1->Button2Click();
    QCoreApplication::processEvents();
}

void RestartMagnifiedCountTen(benchmark::State& state) {
    const bool painted = state.range(0) != 0;
    ZoomTo(2);
    Form1->Settings().ChooseCount(0);  // the first count offered, 10
    for (auto _ : state) {
        Form1->Button1Click();
        Settle(painted);
    }
}

void ZoomInAndOutEveryCellTaken(benchmark::State& state) {
    const bool painted = state.range(0) != 0;
    ZoomTo(1);
    for (auto& row : BoardState.Numbers) {
        for (auto& number : row) number = 0;
    }
    for (auto _ : state) {
        Form1->Button2Click();
        Settle(painted);
        Form1->Button2Click();
        Settle(painted);
    }
    // Two handlers per iteration.
    state.SetItemsProcessed(2 * state.iterations());
}

// A generator state whose next draw puts the flower at x = 1029 - 400 = 629, size 209, when the
// clock reads second 59 (the tick draws x below 59 + 941 and adds 30).
uint64_t SeedForLargestFlower() {
    for (uint64_t seed = 1;; ++seed) {
        Rtl::RandSeed = seed;
        if (RandomBelow(1000) == 999) return seed;
    }
}

void CelebrationTickLargestFlower(benchmark::State& state) {
    const bool painted = state.range(0) != 0;
    TForm4* form = Form4;
    // Only the benchmark ticks, on a window that has been shown, as the player's are: the
    // start-up window, never shown, draws no flowers.
    form->Timer1->SetEnabled(false);
    form->show();
    form->hide();
    SetSecondsSource(LastSecond);
    const uint64_t seed = SeedForLargestFlower();
    for (auto _ : state) {
        Rtl::RandSeed = seed;
        form->Busy = 0;
        form->Timer1Timer();
        Settle(painted);
    }
    SetSecondsSource(nullptr);
}

// Eleven celebration windows, each ticking in turn with the draws the generator gives, so that
// every tick meets a stage the others have pushed out of the caches: eleven celebrations open at
// once, since a closed window no longer ticks.
void CelebrationTicksInElevenWindows(benchmark::State& state) {
    static std::vector<TForm4*> windows;
    if (windows.empty()) {
        windows.push_back(Form4);
        for (int i = 0; i < 10; ++i) windows.push_back(new TForm4());
        for (TForm4* window : windows) {
            if (window != Form4) {
                // Opened and closed by the player.
                window->FormCreate();
                window->show();
                window->hide();
            }
            window->Timer1->SetEnabled(false);
        }
    }
    size_t next = 0;
    for (auto _ : state) {
        TForm4* window = windows[next];
        next = (next + 1) % windows.size();
        window->Busy = 0;
        window->Timer1Timer();
    }
}

}  // namespace

BENCHMARK(CelebrationTicksInElevenWindows)->Unit(benchmark::kMicrosecond);
BENCHMARK(RestartMagnifiedCountTen)
    ->ArgName("Painted")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(ZoomInAndOutEveryCellTaken)
    ->ArgName("Painted")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(CelebrationTickLargestFlower)
    ->ArgName("Painted")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    TApplication application(argc, argv);
    CreateWindows();
    if (!QTest::qWaitForWindowExposed(Form1)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
