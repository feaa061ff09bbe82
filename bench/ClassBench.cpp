// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A class of 40 children with a year of play each, about 2 000 boards a child, in a class folder:
// what opening the class view costs (reading the folder, and the window up to its first paint,
// offscreen), what `--class FOLDER --text` costs as a program of its own, what a refresh costs
// when nothing changed and when one child finished a board, and a folder of 10 000 small files.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ClassReader.h"
#include "ClassWindow.h"
#include "PracticeRecord.h"
#include "ViewerTexts.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int Children = 40;
constexpr int Days = 365;
constexpr TCivilDate Today{2026, 3, 14};
constexpr int32_t Tokyo = 9 * 3600;

TBoardLine Board(int64_t day, int n) {
    const int64_t began = day * 86400 + (15 * 3600 - Tokyo) + n * 300;
    const bool cleared = n % 3 == 0;
    const int32_t taken = cleared ? 20 : 1 + n % 19;
    return {{began, Tokyo},
            {began + 95 + n % 200, Tokyo},
            95 + n % 200,
            20,
            n % 7 == 0,
            taken,
            cleared ? 0 : 1 + n % 50,
            cleared,
            true,
            taken,
            0,
            0,
            BoardEnd::Unsaid,
            {}};
}

// A year of play a child, five or six boards a day, ending today.
std::string AYear(int child) {
    std::string text = RecordHeader();
    const int64_t last = DayNumber(Today);
    for (int64_t day = last - Days + 1; day <= last; ++day) {
        const int boards = 5 + (day + child) % 2;
        for (int n = 0; n < boards; ++n) text += FormatBoardLine(Board(day, n));
    }
    return text;
}

class TClassFolder {
public:
    explicit TClassFolder(int children, bool year) {
        std::string pattern = (fs::temp_directory_path() / "sorimba-bench-class-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
        for (int child = 0; child < children; ++child) {
            std::ofstream(path_ / ("child" + std::to_string(child) + ".csv"), std::ios::binary)
                << (year ? AYear(child) : RecordHeader() + FormatBoardLine(Board(0, child)));
        }
    }
    ~TClassFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string Path() const { return path_.string(); }
    size_t Lines(const std::string& file) const {
        std::ifstream in(path_ / file, std::ios::binary);
        size_t lines = 0;
        for (std::string line; std::getline(in, line);) ++lines;
        return lines;
    }

private:
    fs::path path_;
};

const TClassFolder& Class() {
    static const TClassFolder folder(Children, true);
    return folder;
}

void ReadTheClassFolder(benchmark::State& state) {
    size_t rows = 0;
    for (auto _ : state) {
        TClassReader reader(Class().Path());
        reader.Refresh();
        rows = reader.Table(Today).Children.size();
    }
    state.counters["children"] = static_cast<double>(rows);
    state.counters["lines_a_child"] = static_cast<double>(Class().Lines("child0.csv"));
}
BENCHMARK(ReadTheClassFolder)->Unit(benchmark::kMillisecond);

// The window made, laid out and painted once, the folder read in it.
void OpenTheClassWindow(benchmark::State& state) {
    for (auto _ : state) {
        TClassWindow window(Class().Path(), EnglishViewerTexts, EnglishClassViewTexts,
                            [] { return Today; });
        window.show();
        benchmark::DoNotOptimize(window.grab());
    }
}
BENCHMARK(OpenTheClassWindow)->Unit(benchmark::kMillisecond);

// `sorimba-record --class FOLDER --text`, from the program's start to its end.
void PrintTheClassTable(benchmark::State& state) {
    const std::string folder = Class().Path();
    for (auto _ : state) {
        char* arguments[] = {const_cast<char*>(SORIMBA_BENCH_VIEWER), const_cast<char*>("--class"),
                             const_cast<char*>(folder.c_str()), const_cast<char*>("--text"),
                             nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        if (posix_spawn(&child, SORIMBA_BENCH_VIEWER, &actions, nullptr, arguments, environ) != 0) {
            state.SkipWithError("the viewer could not be started");
            break;
        }
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        waitpid(child, &status, 0);
    }
}
BENCHMARK(PrintTheClassTable)->Unit(benchmark::kMillisecond);

void RefreshWithNothingChanged(benchmark::State& state) {
    TClassReader reader(Class().Path());
    reader.Refresh();
    for (auto _ : state) {
        reader.Refresh();
        benchmark::DoNotOptimize(reader.Table(Today).Children.data());
    }
    state.counters["bytes_read"] = static_cast<double>(reader.BytesRead());
}
BENCHMARK(RefreshWithNothingChanged)->Unit(benchmark::kMillisecond);

void RefreshAfterOneBoard(benchmark::State& state) {
    const TClassFolder folder(Children, true);
    TClassReader reader(folder.Path());
    reader.Refresh();
    const std::string line = FormatBoardLine(Board(DayNumber(Today), 9));
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(folder.Path() + "/child7.csv", std::ios::binary | std::ios::app) << line;
        state.ResumeTiming();
        reader.Refresh();
        benchmark::DoNotOptimize(reader.Table(Today).Children.data());
    }
    state.counters["bytes_read"] = static_cast<double>(reader.BytesRead());
}
BENCHMARK(RefreshAfterOneBoard)->Unit(benchmark::kMillisecond);

void ReadTenThousandFiles(benchmark::State& state) {
    const TClassFolder folder(10'000, false);
    for (auto _ : state) {
        TClassReader reader(folder.Path());
        reader.Refresh();
        benchmark::DoNotOptimize(reader.Table(Today).Children.data());
    }
}
BENCHMARK(ReadTenThousandFiles)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
