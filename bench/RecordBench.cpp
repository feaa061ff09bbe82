// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Ten years of daily play, 100 000 boards, in the practice record: what opening the viewer
// costs before it draws anything (reading the file, the fortnight and the latest boards), and
// what one more board costs the game when it ends (one locked, flushed append).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "PracticeRecord.h"
#include "RecordFile.h"
#include "RecordSummary.h"

namespace {

constexpr int Boards = 100'000;

// Boards a few minutes apart, over about ten years up to the start of 2026, in Tokyo time.
std::string TenYears() {
    std::string text = RecordHeader();
    int64_t began = 1767193200 - int64_t{Boards} * 3153;
    for (int n = 0; n < Boards; ++n, began += 3153) {
        const int32_t taken = 1 + n % 20;
        const bool cleared = n % 3 == 0;
        TBoardLine board{{began, 9 * 3600},
                         {began + 95 + n % 200, 9 * 3600},
                         95 + n % 200,
                         20,
                         n % 7 == 0,
                         cleared ? 20 : taken,
                         cleared ? 0 : 1 + n % 50,
                         cleared,
                         true,
                         cleared ? 18 : taken,
                         cleared ? 2 : 0,
                         0,
                         cleared ? BoardEnd::Cleared : BoardEnd::Restarted,
                         ""};
        text += FormatBoardLine(board);
    }
    return text;
}

std::string TempPath(const char* name) {
    return std::string(P_tmpdir) + "/sorimba-bench-" + std::to_string(getpid()) + "-" + name;
}

void OpenTheViewersRecord(benchmark::State& state) {
    const std::string path = TempPath("read.csv");
    std::ofstream(path, std::ios::binary) << TenYears();
    size_t lines = 0;
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const TRecordRead record = ReadRecord(text.str());
        const auto days = LastDays(record.Boards, LocalDate(record.Boards.back().Ended));
        const auto latest = LatestBoards(record.Boards, 200);
        benchmark::DoNotOptimize(days.data());
        benchmark::DoNotOptimize(latest.data());
        lines = record.Boards.size();
    }
    state.counters["boards"] = static_cast<double>(lines);
    std::remove(path.c_str());
}
BENCHMARK(OpenTheViewersRecord)->Unit(benchmark::kMillisecond);

// The child's page over all its boards: every step, every board of the period in order.
void SummarizeEveryBoard(benchmark::State& state) {
    const TRecordRead record = ReadRecord(TenYears());
    const TCivilDate today = LocalDate(record.Boards.back().Ended);
    for (auto _ : state) {
        const TPeriodSummary summary = SummarizePeriod(record.Boards, Period::All, today);
        benchmark::DoNotOptimize(summary.Boards.data());
    }
    state.counters["boards"] = static_cast<double>(record.Boards.size());
}
BENCHMARK(SummarizeEveryBoard)->Unit(benchmark::kMillisecond);

void ReadTheLinesOnly(benchmark::State& state) {
    const std::string text = TenYears();
    for (auto _ : state) benchmark::DoNotOptimize(ReadRecord(text).Boards.data());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ReadTheLinesOnly)->Unit(benchmark::kMillisecond);

void AppendOneBoard(benchmark::State& state) {
    const std::string path = TempPath("append.csv");
    std::ofstream(path, std::ios::binary) << TenYears();
    TRecordFile file(path, [](const std::string& message) { std::fputs(message.c_str(), stderr); });
    const TBoardLine board{{1767193200, 9 * 3600},
                           {1767193300, 9 * 3600},
                           100,
                           20,
                           false,
                           20,
                           0,
                           true,
                           true,
                           20,
                           0,
                           0,
                           BoardEnd::Cleared,
                           ""};
    for (auto _ : state) file.Append(board);
    std::remove(path.c_str());
}
BENCHMARK(AppendOneBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
