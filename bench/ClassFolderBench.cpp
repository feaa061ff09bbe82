// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// How long the game's thread waits for the practice record while the class folder is held up:
// a child ending a board every half second for a while, at sixty frames a second, with the class
// folder free, with its file locked by another program the whole time, and with its writes
// hanging as a dead NFS server's do (the sender stopped in its write). Then, for comparison, the
// same held lock with the line written on the game's thread, as the game did before it had a
// writer thread. Prints figures; passes or fails nothing.
//
//   sorimba_bench_class_folder [--seconds 60]
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ClassCopy.h"
#include "PracticeRecord.h"
#include "RecordFile.h"
#include "RecordWriter.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto Frame = std::chrono::microseconds(16667);
constexpr int FramesPerBoard = 30;

TBoardLine Board(int n) {
    const TLocalTime began{1773468000 + n, 9 * 3600};
    return {began,
            {began.Seconds + 30, began.UtcOffset},
            30,
            20,
            false,
            3,
            7,
            false,
            true,
            3,
            0,
            0,
            BoardEnd::Restarted,
            ""};
}

// The boards in a record file: its lines but the header.
size_t BoardsIn(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const auto lines = std::count(std::istreambuf_iterator<char>(in), {}, '\n');
    return lines > 0 ? static_cast<size_t>(lines - 1) : 0;
}

struct Figures {
    std::vector<double> calls;  // milliseconds the game's thread spent handing over each board
    double exitMs = 0;
};

// The game's thread: a frame every 1/60 s, a board ending every `FramesPerBoard` frames.
Figures Play(double seconds, const std::function<void(const TBoardLine&)>& endBoard,
             const std::function<void()>& close) {
    Figures figures;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    auto next = Clock::now();
    for (int frame = 1; Clock::now() < end; ++frame) {
        if (frame % FramesPerBoard == 0) {
            const auto start = Clock::now();
            endBoard(Board(frame / FramesPerBoard));
            figures.calls.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        next += Frame;
        std::this_thread::sleep_until(next);
    }
    const auto start = Clock::now();
    close();
    figures.exitMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return figures;
}

void Print(const char* scenario, const Figures& figures, size_t home, size_t sent) {
    std::vector<double> calls = figures.calls;
    std::sort(calls.begin(), calls.end());
    const auto at = [&](double share) {
        return calls.empty() ? 0.0 : calls[static_cast<size_t>(share * (calls.size() - 1))];
    };
    std::printf("%-44s %6zu %12.3f %10.3f %10.3f %6zu %6zu %10.0f\n", scenario, calls.size(),
                calls.empty() ? 0.0 : calls.back(), at(0.99), at(0.5), home, sent, figures.exitMs);
    std::fflush(stdout);
}

// Another program holding the class file's lock until it is told to stop.
class HeldLock {
public:
    explicit HeldLock(const fs::path& file) {
        std::ofstream(file, std::ios::app).close();
        int ready[2];
        if (pipe(ready) != 0 || pipe(stop_) != 0) std::exit(1);
        child_ = fork();
        if (child_ == 0) {
            close(stop_[1]);
            const int fd = open(file.c_str(), O_RDWR);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            if (fd < 0 || fcntl(fd, F_OFD_SETLK, &lock) != 0) _exit(1);
            char byte = 1;
            if (write(ready[1], &byte, 1) != 1) _exit(1);
            if (read(stop_[0], &byte, 1) < 0) _exit(1);
            _exit(0);
        }
        close(stop_[0]);
        char byte;
        if (read(ready[0], &byte, 1) != 1) std::exit(1);
        close(ready[0]);
        close(ready[1]);
    }
    ~HeldLock() {
        close(stop_[1]);
        waitpid(child_, nullptr, 0);
    }

private:
    int stop_[2];
    pid_t child_;
};

// The sender stopped in its write, as it would be in an NFS or sshfs write whose server is
// stopped, until the run is over.
std::atomic<bool> Hanging{false};
void HangInTheClassFolder(RecordStep step) {
    if (step == RecordStep::ClassLocked) Hanging.wait(true);
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 10;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
    }
    std::string pattern = (fs::temp_directory_path() / "sorimba-bench-XXXXXX").string();
    const fs::path temp = mkdtemp(pattern.data());

    std::printf(
        "Boards ending every %.1f s for %.0f s at 60 frames a second; the game's thread's "
        "time for each board, in ms\n",
        FramesPerBoard / 60.0, seconds);
    std::printf("%-44s %6s %12s %10s %10s %6s %6s %10s\n", "class folder", "boards",
                "longest stall", "p99", "median", "home", "class", "exit ms");
    std::printf("%-44s %6s %12s %10s %10s %6s %6s %10s\n", "", "", "", "", "", "boards", "boards",
                "");

    const auto run = [&](const char* name, int n, const std::function<void()>& holdUp,
                         const std::function<void()>& letGo) {
        const fs::path root = temp / std::to_string(n);
        const fs::path state = root / "state";
        const fs::path folder = root / "class";
        fs::create_directories(folder);
        const fs::path record = state / "practice.csv";
        const fs::path classFile = folder / "ann.csv";
        std::optional<HeldLock> lock;
        if (n == 1) lock.emplace(classFile);
        holdUp();
        auto writer = std::make_unique<TRecordWriter>(
            [&] {
                TRecordPlan plan;
                plan.HomeRecord = record.string();
                plan.Player = "ann";
                plan.Class = TClassPlan{folder.string(), "ann", record.string(), state.string(),
                                        [](std::string_view player) { return player == "ann"; }};
                return plan;
            },
            [](const std::string& message) { std::fprintf(stderr, "(%s)\n", message.c_str()); });
        const Figures figures = Play(
            seconds, [&](const TBoardLine& board) { writer->Append(board); },
            [&] { writer.reset(); });
        letGo();
        Print(name, figures, BoardsIn(record), BoardsIn(classFile));
    };
    run(
        "free", 0, [] {}, [] {});
    run(
        "its file locked by another program", 1, [] {}, [] {});
    SetRecordStepHook(HangInTheClassFolder);
    run(
        "its writes hanging (the sender stopped)", 2, [] { Hanging = true; },
        [] {
            Hanging = false;
            Hanging.notify_all();
        });
    SetRecordStepHook(nullptr);

    {
        // Before the writer thread: the line written on the game's thread, waiting out the lock.
        const fs::path folder = temp / "before";
        fs::create_directories(folder);
        const HeldLock lock(folder / "ann.csv");
        TRecordFile file((folder / "ann.csv").string(), [](const std::string&) {});
        const Figures figures = Play(
            std::min(seconds, 10.0), [&](const TBoardLine& board) { file.Append(board); }, [] {});
        Print("its file locked, written on the game's thread", figures, 0, 0);
    }
    fs::remove_all(temp);
    return 0;
}
