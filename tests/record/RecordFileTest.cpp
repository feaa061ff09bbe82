// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "RecordFile.h"
#include "RecordPaths.h"
#include "RecordTestFiles.h"

namespace fs = std::filesystem;

namespace {

TEST(RecordFile, StartsAFileWithItsHeaderAndAppendsWholeLines) {
    TempFolder temp;
    const fs::path path = temp.Path() / "state" / "sorimba" / "practice.csv";
    std::vector<std::string> reports;
    TRecordFile file(path.string(), [&](const std::string& r) { reports.push_back(r); });

    file.Append(Board(1));
    file.Append(Board(2));

    EXPECT_EQ(ReadFile(path), OldRecord());
    EXPECT_TRUE(reports.empty());
    // The folders it made, and the file, are the family's alone.
    EXPECT_EQ(fs::status(path.parent_path()).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(temp.Path() / "state").permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(RecordFile, EndsATornLineBeforeAppending) {
    TempFolder temp;
    const fs::path path = temp.Path() / "practice.csv";
    const std::string torn = OldRecord() + "2026-03-14T15:00:00+09:00,2026-03";
    WriteFile(path, torn);
    TRecordFile file(path.string(), [](const std::string&) {});

    file.Append(Board(3));

    EXPECT_EQ(ReadFile(path), torn + "\r\n" + FormatBoardLine(Board(3)));
    const TRecordRead read = ReadRecord(ReadFile(path));
    EXPECT_EQ(read.Boards, (std::vector<TBoardLine>{Board(1), Board(2), Board(3)}));
    EXPECT_EQ(read.Skipped, 1);
}

// A record kept before the player's column: the new lines go on under a header of their own,
// written once, and nothing before them changes.
TEST(RecordFile, GoesOnUnderTheNewHeaderInARecordWithAnOlderOne) {
    TempFolder temp;
    const fs::path path = temp.Path() / "practice.csv";
    const std::string old =
        "began,ended,played,numbers_at_start,random,taken,result,cleared,clearable,"
        "taken_by_pointer,taken_by_keyboard,taken_by_screen_reader\r\n"
        "2026-03-10T09:00:00+09:00,2026-03-10T09:02:00+09:00,0:02:00,20,no,20,0,yes,yes,20,0,0\r\n";
    WriteFile(path, old);
    TBoardLine ann = Board(3);
    ann.Player = "ann";

    TRecordFile(path.string(), [](const std::string&) {}).Append(ann);
    TRecordFile(path.string(), [](const std::string&) {}).Append(Board(4));
    TRecordFile later(path.string(), [](const std::string&) {});
    later.Append(Board(5));
    later.Append(Board(6));

    EXPECT_EQ(ReadFile(path), old + RecordHeader() + FormatBoardLine(ann) +
                                  FormatBoardLine(Board(4)) + FormatBoardLine(Board(5)) +
                                  FormatBoardLine(Board(6)));
    const TRecordRead read = ReadRecord(ReadFile(path));
    ASSERT_EQ(read.Boards.size(), 5u);
    EXPECT_EQ(read.Boards[0].Player, "");
    EXPECT_EQ(read.Boards[1], ann);
}

struct FaultCase {
    std::string name;
    // Prepares the folder; returns the record's path in it.
    std::function<fs::path(const fs::path& folder)> prepare;
    // Run in the child before it writes.
    std::function<void()> inChild;
    std::string reason;
};

std::ostream& operator<<(std::ostream& out, const FaultCase& c) { return out << c.name; }

fs::path RecordIn(const fs::path& folder) {
    const fs::path path = folder / "practice.csv";
    WriteFile(path, OldRecord());
    return path;
}

void LimitFileSize(rlim_t bytes) {
    const rlimit limit{bytes, bytes};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(4);
}

class RecordFileFault : public testing::TestWithParam<FaultCase> {};

// The game plays on: the child returns from every append and ends normally, says once what went
// wrong and where, and the lines already kept stay as they were.
TEST_P(RecordFileFault, LeavesTheGameAndTheOldLinesAlone) {
    TempFolder temp;
    const fs::path path = GetParam().prepare(temp.Path());
    const bool hadFile = fs::is_regular_file(path);
    const std::string before = hadFile ? ReadFile(path) : std::string();

    const ChildRun run = RunInChild([&] {
        GetParam().inChild();
        TRecordFile file(path.string(), ReportOnStandardError(), std::chrono::milliseconds(300));
        for (int board = 3; board <= 5; ++board) file.Append(Board(board));
    });

    ASSERT_TRUE(WIFEXITED(run.status)) << "the game was ended by signal " << WTERMSIG(run.status);
    EXPECT_EQ(WEXITSTATUS(run.status), 0);
    EXPECT_EQ(LinesIn(run.standardError), 1) << run.standardError;
    EXPECT_NE(run.standardError.find(path.string()), std::string::npos) << run.standardError;
    EXPECT_NE(run.standardError.find(GetParam().reason), std::string::npos) << run.standardError;
    if (hadFile) {
        const std::string after = ReadFile(path);
        EXPECT_EQ(after.substr(0, before.size()), before);
        const TRecordRead read = ReadRecord(after);
        EXPECT_EQ(read.Boards, (std::vector<TBoardLine>{Board(1), Board(2)}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RecordFileFault,
    testing::Values(
        FaultCase{"ReadOnlyFolder",
                  [](const fs::path& folder) {
                      fs::create_directory(folder / "state");
                      fs::permissions(folder / "state",
                                      fs::perms::owner_read | fs::perms::owner_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
                      return folder / "state" / "sorimba" / "practice.csv";
                  },
                  WithoutPrivileges, "cannot be made (Permission denied)"},
        FaultCase{"ReadOnlyFile",
                  [](const fs::path& folder) {
                      const fs::path path = RecordIn(folder);
                      fs::permissions(path, fs::perms::owner_read | fs::perms::others_read);
                      return path;
                  },
                  WithoutPrivileges, "cannot be opened for writing (Permission denied)"},
        FaultCase{"FolderWhereTheFileShouldBe",
                  [](const fs::path& folder) {
                      fs::create_directories(folder / "practice.csv" / "inside");
                      return folder / "practice.csv";
                  },
                  [] {}, "a folder stands where the file should be"},
        FaultCase{"FileWhereTheFolderShouldBe",
                  [](const fs::path& folder) {
                      WriteFile(folder / "sorimba", "not a folder");
                      return folder / "sorimba" / "practice.csv";
                  },
                  [] {}, "cannot be made (Not a directory)"},
        // A size limit right at the end of the old lines: not a byte more fits.
        FaultCase{"FileSizeLimitReached", [](const fs::path& folder) { return RecordIn(folder); },
                  [] { LimitFileSize(OldRecord().size()); },
                  "the file has reached the largest size allowed"},
        // Room for part of a line only: the part is written, torn, and the reader skips it.
        FaultCase{
            "FileSizeLimitInsideALine", [](const fs::path& folder) { return RecordIn(folder); },
            [] { LimitFileSize(OldRecord().size() + 20); }, "only part of a line was written"},
        // Another program holds the lock for longer than the writer waits.
        FaultCase{"LockHeldByAnotherProgram",
                  [](const fs::path& folder) {
                      const fs::path path = RecordIn(folder);
                      // Left open for the test process's life: the lock goes with the descriptor.
                      const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
                      struct flock lock {};
                      lock.l_type = F_WRLCK;
                      lock.l_whence = SEEK_SET;
                      EXPECT_EQ(fcntl(fd, F_OFD_SETLK, &lock), 0);
                      return path;
                  },
                  [] {}, "held its lock for more than 0.3 s"},
        // A script appending under flock(1), which opens the file for reading only.
        FaultCase{"FlockHeldByAScript",
                  [](const fs::path& folder) {
                      const fs::path path = RecordIn(folder);
                      // Left open likewise.
                      const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
                      EXPECT_EQ(flock(fd, LOCK_EX), 0);
                      return path;
                  },
                  [] {}, "held its lock for more than 0.3 s"}),
    [](const auto& info) { return info.param.name; });

// A full file system, not a limit on the program: a tmpfs of a few pages, mounted in a mount
// namespace of the child's own. Only where the child may make one.
TEST(RecordFileFault, FullDiskLeavesTheGameAndTheOldLinesAlone) {
    TempFolder temp;
    const fs::path small = temp.Path() / "small";
    fs::create_directory(small);
    const fs::path path = small / "practice.csv";
    const ChildRun run = RunInChild([&] {
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", small.c_str(), "tmpfs", 0, "size=16k") != 0) {
            _exit(77);
        }
        // The old lines and a note typed in by hand fill the file's first page, so that the next
        // line needs a page of its own.
        std::string old = OldRecord();
        old += std::string(4095 - old.size(), 'x') + "\n";
        WriteFile(path, old);
        {
            // Fill what is left.
            std::ofstream filler(small / "filler", std::ios::binary);
            const std::string block(1024, 'x');
            for (int i = 0; i < 64 && filler; ++i) filler << block << std::flush;
        }
        TRecordFile file(path.string(), ReportOnStandardError());
        for (int board = 3; board <= 5; ++board) file.Append(Board(board));
        if (ReadFile(path) != old) _exit(5);
    });
    if (WIFEXITED(run.status) && WEXITSTATUS(run.status) == 77) {
        GTEST_SKIP() << "no mount namespace for a small tmpfs here";
    }
    ASSERT_TRUE(WIFEXITED(run.status)) << "the game was ended by signal " << WTERMSIG(run.status);
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << "5: the old lines changed";
    EXPECT_EQ(LinesIn(run.standardError), 1) << run.standardError;
    EXPECT_NE(run.standardError.find("the disk is full"), std::string::npos) << run.standardError;
}

// The limit the game runs with, against a lock nobody lets go.
TEST(RecordFileFault, GivesUpOnAHeldLockAfterTwoSeconds) {
    TempFolder temp;
    const fs::path path = RecordIn(temp.Path());
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(fcntl(fd, F_OFD_SETLK, &lock), 0);
    std::vector<std::string> reports;
    TRecordFile file(path.string(), [&](const std::string& r) { reports.push_back(r); });

    const auto start = std::chrono::steady_clock::now();
    file.Append(Board(3));
    const auto waited = std::chrono::steady_clock::now() - start;

    EXPECT_GE(waited, std::chrono::seconds(2));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("more than 2 s"), std::string::npos) << reports[0];
    EXPECT_EQ(ReadFile(path), OldRecord());
    close(fd);

    // Let go, the next board is kept, and nothing more is said.
    file.Append(Board(4));
    EXPECT_EQ(ReadFile(path), OldRecord() + FormatBoardLine(Board(4)));
    EXPECT_EQ(reports.size(), 1u);
}

// A script appending as the README shows, `flock practice.csv -c 'printf ... >> practice.csv'`,
// in a process of its own: the game waits for its lock, then writes after the script's line.
TEST(RecordFile, WaitsForAScriptsFlockAndWritesAfterIt) {
    TempFolder temp;
    const fs::path path = RecordIn(temp.Path());
    int go[2];
    int locked[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(locked), 0);
    const pid_t script = fork();
    if (script == 0) {
        const int fd = open(path.c_str(), O_WRONLY | O_APPEND);
        char byte = 'l';
        if (fd < 0 || flock(fd, LOCK_EX) != 0 || write(locked[1], &byte, 1) != 1 ||
            read(go[0], &byte, 1) != 1) {
            _exit(1);
        }
        const std::string line = FormatBoardLine(Board(9));
        _exit(write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) ? 0 : 2);
    }
    char byte = 0;
    ASSERT_EQ(read(locked[0], &byte, 1), 1);

    std::vector<std::string> reports;
    TRecordFile file(
        path.string(), [&](const std::string& r) { reports.push_back(r); },
        std::chrono::seconds(60));
    std::atomic<bool> written{false};
    std::thread game([&] {
        file.Append(Board(3));
        written = true;
    });
    // The game takes its fcntl lock first and waits under it for the script's flock lock.
    const int probe = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const auto gameWaiting = [&] {
        struct flock lock {};
        lock.l_type = F_RDLCK;
        lock.l_whence = SEEK_SET;
        return fcntl(probe, F_OFD_GETLK, &lock) == 0 && lock.l_type == F_WRLCK;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!written && !gameWaiting() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(written) << "the game wrote under the script's lock";
    EXPECT_TRUE(gameWaiting());
    EXPECT_EQ(ReadFile(path), OldRecord());

    EXPECT_EQ(write(go[1], "g", 1), 1);
    int status = 0;
    waitpid(script, &status, 0);
    game.join();
    close(probe);
    for (int fd : {go[0], go[1], locked[0], locked[1]}) close(fd);

    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(ReadFile(path), OldRecord() + FormatBoardLine(Board(9)) + FormatBoardLine(Board(3)));
    EXPECT_TRUE(reports.empty()) << reports.front();
}

struct ReadCase {
    std::string name;
    // Prepares the folder; returns the record's path in it.
    std::function<fs::path(const fs::path& folder)> prepare;
    // Run in the child before it reads.
    std::function<void()> inChild;
    bool found;
    std::string problem;
    size_t boards;
};

std::ostream& operator<<(std::ostream& out, const ReadCase& c) { return out << c.name; }

class ReadingTheRecordFile : public testing::TestWithParam<ReadCase> {};

// Run apart under an alarm, so that a reader waiting on what stands in the file's place fails
// the test rather than hanging it.
TEST_P(ReadingTheRecordFile, TellsNoFileFromAFileItCannotRead) {
    TempFolder temp;
    const fs::path path = GetParam().prepare(temp.Path());

    const ChildRun run = RunInChild([&] {
        GetParam().inChild();
        alarm(20);
        const TRecordFileRead read = ReadRecordFile(path.string());
        std::fprintf(stderr, "%d|%s|%zu", read.Found, read.Problem.c_str(),
                     read.Record.Boards.size());
    });

    ASSERT_TRUE(WIFEXITED(run.status)) << "the reader was ended by signal " << WTERMSIG(run.status);
    EXPECT_EQ(run.standardError, std::to_string(GetParam().found) + "|" + GetParam().problem + "|" +
                                     std::to_string(GetParam().boards));
}

INSTANTIATE_TEST_SUITE_P(
    Places, ReadingTheRecordFile,
    testing::Values(
        ReadCase{"OrdinaryFile", RecordIn, [] {}, true, "", 2},
        ReadCase{"NoFileYet", [](const fs::path& folder) { return folder / "practice.csv"; }, [] {},
                 false, "", 0},
        ReadCase{"NoFolderYet",
                 [](const fs::path& folder) { return folder / "state" / "practice.csv"; }, [] {},
                 false, "", 0},
        ReadCase{"Folder",
                 [](const fs::path& folder) {
                     fs::create_directory(folder / "practice.csv");
                     return folder / "practice.csv";
                 },
                 [] {}, true, "a folder stands where the file should be", 0},
        ReadCase{"Pipe",
                 [](const fs::path& folder) {
                     EXPECT_EQ(mkfifo((folder / "practice.csv").c_str(), 0600), 0);
                     return folder / "practice.csv";
                 },
                 [] {}, true, "it is not an ordinary file", 0},
        ReadCase{"EndlessDevice",
                 [](const fs::path& folder) {
                     fs::create_symlink("/dev/zero", folder / "practice.csv");
                     return folder / "practice.csv";
                 },
                 [] {}, true, "it is not an ordinary file", 0},
        ReadCase{"SymbolicLinkLoop",
                 [](const fs::path& folder) {
                     fs::create_symlink("practice.csv", folder / "practice.csv");
                     return folder / "practice.csv";
                 },
                 [] {}, true,
                 "the file cannot be opened for reading (Too many levels of symbolic links)", 0},
        ReadCase{"FileWhereTheFolderShouldBe",
                 [](const fs::path& folder) {
                     WriteFile(folder / "sorimba", "not a folder");
                     return folder / "sorimba" / "practice.csv";
                 },
                 [] {}, true, "the file cannot be opened for reading (Not a directory)", 0},
        ReadCase{"FileWithoutReadPermission",
                 [](const fs::path& folder) {
                     const fs::path path = RecordIn(folder);
                     fs::permissions(path, fs::perms::owner_write);
                     return path;
                 },
                 WithoutPrivileges, true,
                 "the file cannot be opened for reading (Permission denied)", 0}),
    [](const auto& info) { return info.param.name; });

// Two games at once, each keeping a thousand boards in the same file.
TEST(RecordFile, TwoProgramsAppendingAtOnceKeepEveryLineWhole) {
    TempFolder temp;
    const fs::path path = temp.Path() / "sorimba" / "practice.csv";
    constexpr int Boards = 1000;
    std::vector<pid_t> children;
    for (int by = 1; by <= 2; ++by) {
        const pid_t child = fork();
        if (child == 0) {
            TRecordFile file(path.string(), ReportOnStandardError());
            for (int n = 0; n < Boards; ++n) file.Append(Board(n, by));
            _exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    const std::string text = ReadFile(path);
    EXPECT_EQ(LinesIn(text), 1 + 2 * Boards);
    EXPECT_EQ(text.find(RecordHeader(), 1), std::string::npos) << "a second header";
    const TRecordRead read = ReadRecord(text);
    EXPECT_EQ(read.Skipped, 0);
    ASSERT_EQ(read.Boards.size(), 2u * Boards);
    // Each program's boards, whole and in the order it wrote them.
    std::map<int, std::vector<TBoardLine>> byProgram;
    for (const TBoardLine& board : read.Boards) byProgram[board.ByScreenReader].push_back(board);
    for (int by = 1; by <= 2; ++by) {
        ASSERT_EQ(byProgram[by].size(), static_cast<size_t>(Boards)) << "program " << by;
        for (int n = 0; n < Boards; ++n) EXPECT_EQ(byProgram[by][n], Board(n, by));
    }
}

TEST(RecordPaths, FollowTheXdgBaseDirectoryRules) {
    struct Case {
        std::map<std::string, std::string> environment;
        std::optional<std::string> record;
        std::optional<std::string> settings;
    };
    const std::vector<Case> cases = {
        {{{"HOME", "/home/ann"}},
         "/home/ann/.local/state/sorimba/practice.csv",
         "/home/ann/.config/sorimba/sorimba.conf"},
        {{{"HOME", "/home/ann"}, {"XDG_STATE_HOME", "/srv/state"}, {"XDG_CONFIG_HOME", "/srv/c"}},
         "/srv/state/sorimba/practice.csv",
         "/srv/c/sorimba/sorimba.conf"},
        // Relative or empty: not a base folder, the default stands.
        {{{"HOME", "/home/ann"}, {"XDG_STATE_HOME", "state"}, {"XDG_CONFIG_HOME", ""}},
         "/home/ann/.local/state/sorimba/practice.csv",
         "/home/ann/.config/sorimba/sorimba.conf"},
        {{}, std::nullopt, std::nullopt},
        {{{"HOME", "relative"}}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const Environment environment = [&](const char* name) -> const char* {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(PracticeRecordPath(environment), c.record);
        EXPECT_EQ(SettingsPath(environment), c.settings);
    }
}

}  // namespace
