// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ClassCopy.h"
#include "PlayerName.h"
#include "RecordTestFiles.h"
#include "RecordWriter.h"

namespace {

using namespace std::chrono_literals;

constexpr gid_t Teachers = 4242;

// A home state folder and a class folder set up as a school's drop box: the teachers' group,
// setgid, writable and not readable by others.
class School {
public:
    School() {
        fs::create_directories(temp_.Path() / "state");
        // The unprivileged fault tests keep their own record here too.
        fs::permissions(temp_.Path() / "state", fs::perms::all);
        fs::create_directory(Class());
        EXPECT_EQ(chown(Class().c_str(), 0, Teachers), 0);
        EXPECT_EQ(chmod(Class().c_str(), 03773), 0);
    }

    const fs::path& Temp() const { return temp_.Path(); }
    fs::path Record() const { return temp_.Path() / "state" / "sorimba" / "practice.csv"; }
    fs::path Class() const { return temp_.Path() / "class"; }
    fs::path ClassFile(const std::string& player = "ann") const {
        return Class() / (PlayerFileStem(player) + ".csv");
    }

    std::function<TRecordPlan()> Plan(const std::string& player = "ann",
                                      bool ownCopy = true) const {
        return [this, player, ownCopy] {
            TRecordPlan plan;
            plan.HomeRecord = Record().string();
            plan.Player = player;
            plan.KeepOwnCopy = [ownCopy] { return ownCopy; };
            plan.Class = TClassPlan{Class().string(), PlayerFileStem(player), plan.HomeRecord,
                                    Record().parent_path().string(),
                                    [player](std::string_view name) { return name == player; }};
            return plan;
        };
    }

private:
    TempFolder temp_;
};

// What the writer said, from whichever thread.
class Reports {
public:
    TRecordFile::Report Collect() {
        return [this](const std::string& message) {
            const std::lock_guard<std::mutex> lock(mutex_);
            messages_.push_back(message);
        };
    }
    std::vector<std::string> Messages() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return messages_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> messages_;
};

TBoardLine BoardOf(int n, const std::string& player) {
    TBoardLine board = Board(n);
    board.Player = player;
    return board;
}

std::vector<int> BoardNumbers(const std::vector<TBoardLine>& boards) {
    std::vector<int> numbers;
    for (const TBoardLine& board : boards) numbers.push_back(board.Began.Seconds - 1773468000);
    return numbers;
}

std::vector<TBoardLine> BoardsIn(const fs::path& path) { return ReadRecord(ReadFile(path)).Boards; }

std::vector<TBoardLine> BoardsOf(const fs::path& path, const std::string& player) {
    std::vector<TBoardLine> boards;
    for (const TBoardLine& board : BoardsIn(path)) {
        if (board.Player == player) boards.push_back(board);
    }
    return boards;
}

// Everything under `folder` but `except`: each file's kind, owner, permissions and bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder, const fs::path& except) {
    std::map<std::string, std::string> files;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
        const fs::path& path = it->path();
        if (path == except) {
            it.disable_recursion_pending();
            continue;
        }
        struct stat status {};
        lstat(path.c_str(), &status);
        std::string what = std::to_string(status.st_mode) + " " + std::to_string(status.st_uid);
        if (S_ISREG(status.st_mode)) what += " " + ReadFile(path);
        if (S_ISLNK(status.st_mode)) what += " -> " + fs::read_symlink(path).string();
        files[path.string()] = what;
    }
    return files;
}

// Steps of the writer, seen by the tests through its hook.
std::mutex StepsMutex;
std::set<std::thread::id> WritingThreads;

void RememberWritingThreads(RecordStep step) {
    if (step != RecordStep::Written) return;
    const std::lock_guard<std::mutex> lock(StepsMutex);
    WritingThreads.insert(std::this_thread::get_id());
}

class HookGuard {
public:
    explicit HookGuard(RecordStepHook hook) { SetRecordStepHook(hook); }
    ~HookGuard() { SetRecordStepHook(nullptr); }
};

// A school's day: two children take turns on one login, each under their own name. Every board
// goes into the family's record and into the child's own file in the class folder, which the
// teachers' group can read and nobody else, whatever the umask; no file is written on the
// game's thread.
TEST(ClassFolder, EachBoardGoesHomeAndIntoThePlayersOwnClassFile) {
    if (geteuid() != 0) GTEST_SKIP() << "the teachers' group needs chown";
    School school;
    Reports reports;
    const mode_t umaskBefore = umask(077);
    const HookGuard hook(RememberWritingThreads);
    {
        TRecordWriter ann(school.Plan("ann"), reports.Collect());
        TRecordWriter bob(school.Plan("bob"), reports.Collect());
        ann.Append(Board(1));
        ASSERT_TRUE(ann.WaitUntilIdle(10s));
        bob.Append(Board(2));
        ASSERT_TRUE(bob.WaitUntilIdle(10s));
        ann.Append(Board(3));
        ASSERT_TRUE(ann.WaitUntilIdle(10s));
    }
    umask(umaskBefore);

    EXPECT_EQ(BoardsIn(school.Record()),
              (std::vector<TBoardLine>{BoardOf(1, "ann"), BoardOf(2, "bob"), BoardOf(3, "ann")}));
    EXPECT_EQ(
        ReadFile(school.ClassFile("ann")),
        RecordHeader() + FormatBoardLine(BoardOf(1, "ann")) + FormatBoardLine(BoardOf(3, "ann")));
    EXPECT_EQ(ReadFile(school.ClassFile("bob")),
              RecordHeader() + FormatBoardLine(BoardOf(2, "bob")));
    for (const char* player : {"ann", "bob"}) {
        struct stat status {};
        ASSERT_EQ(stat(school.ClassFile(player).c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0640u) << player;
        EXPECT_EQ(status.st_gid, Teachers) << player;
    }
    EXPECT_TRUE(reports.Messages().empty()) << reports.Messages()[0];
    const std::lock_guard<std::mutex> lock(StepsMutex);
    EXPECT_FALSE(WritingThreads.empty());
    EXPECT_EQ(WritingThreads.count(std::this_thread::get_id()), 0u)
        << "a write on the game's thread";
}

// Whatever name a child is given, their file stays in the class folder, one for each name, and
// says the name as it was given.
TEST(ClassFolder, ANameThatTriesToLeaveTheFolderStaysInIt) {
    School school;
    const std::vector<std::string> names = {"../x",      "/",   "..",    ".",   ".hidden",
                                            "a/../../b", "-rf", "ann. ", "花子"};
    const auto before = Snapshot(school.Temp(), school.Class());
    for (const std::string& name : names) {
        TRecordWriter writer(school.Plan(name), [](const std::string&) {});
        writer.Append(Board(1));
        ASSERT_TRUE(writer.WaitUntilIdle(10s));
    }
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(school.Class())) {
        files.insert(entry.path().filename().string());
        const auto boards = BoardsIn(entry.path());
        ASSERT_EQ(boards.size(), 1u) << entry.path();
        EXPECT_EQ(PlayerFileStem(boards[0].Player) + ".csv", entry.path().filename().string());
    }
    EXPECT_EQ(files.size(), names.size());
    // Outside the class folder, only the home record and what counts the sending are new.
    const std::string state = (school.Temp() / "state").string() + "/";
    for (const auto& [path, what] : Snapshot(school.Temp(), school.Class())) {
        if (!path.starts_with(state)) {
            EXPECT_TRUE(before.count(path)) << "made outside: " << path;
        }
    }
}

struct ClassFault {
    std::string name;
    // Spoils the school; returns what the reason names.
    std::function<void(const School& school)> prepare;
    // Run in the child before it plays.
    std::function<void()> inChild;
    std::string reason;
};

std::ostream& operator<<(std::ostream& out, const ClassFault& c) { return out << c.name; }

class ClassFolderFault : public testing::TestWithParam<ClassFault> {};

// The game plays on and keeps every board at home. It says once, naming the class folder, what is
// wrong with it, and changes nothing there or wherever a link points.
TEST_P(ClassFolderFault, KeepsTheBoardsAtHomeSaysOnceAndChangesNothingThere) {
    School school;
    GetParam().prepare(school);
    const fs::path state = school.Temp() / "state";
    const auto before = Snapshot(school.Temp(), state);

    const ChildRun run = RunInChild([&] {
        GetParam().inChild();
        TWriterLimits limits;
        limits.LockLimit = 300ms;
        TRecordWriter writer(school.Plan(), ReportOnStandardError(), limits);
        for (int board = 3; board <= 5; ++board) {
            writer.Append(Board(board));
            if (!writer.WaitUntilIdle(20s)) _exit(6);
        }
    });

    ASSERT_TRUE(WIFEXITED(run.status)) << "the game was ended by signal " << WTERMSIG(run.status);
    EXPECT_EQ(WEXITSTATUS(run.status), 0);
    EXPECT_EQ(LinesIn(run.standardError), 1) << run.standardError;
    EXPECT_NE(run.standardError.find("the class folder " + school.Class().string()),
              std::string::npos)
        << run.standardError;
    EXPECT_NE(run.standardError.find(GetParam().reason), std::string::npos) << run.standardError;
    EXPECT_EQ(BoardsIn(school.Record()),
              (std::vector<TBoardLine>{BoardOf(3, "ann"), BoardOf(4, "ann"), BoardOf(5, "ann")}));
    EXPECT_EQ(Snapshot(school.Temp(), state), before);
}

void MakeFile(const fs::path& path, const std::string& content, mode_t mode) {
    WriteFile(path, content);
    chmod(path.c_str(), mode);
}

// A lock another program holds for the test's life: it goes with the descriptor.
void HoldLock(const fs::path& path) {
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    EXPECT_EQ(fcntl(fd, F_OFD_SETLK, &lock), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ClassFolderFault,
    testing::Values(
        ClassFault{"Missing", [](const School& s) { fs::remove(s.Class()); }, [] {},
                   "it does not exist"},
        ClassFault{"AFileInItsPlace",
                   [](const School& s) {
                       fs::remove(s.Class());
                       MakeFile(s.Class(), "a note", 0644);
                   },
                   [] {}, "it is not a folder"},
        // Whoever can change the link could send the children's boards anywhere.
        ClassFault{"ASymbolicLinkToElsewhere",
                   [](const School& s) {
                       fs::remove(s.Class());
                       fs::create_directory(s.Temp() / "elsewhere");
                       fs::permissions(s.Temp() / "elsewhere", fs::perms::all);
                       fs::create_directory_symlink(s.Temp() / "elsewhere", s.Class());
                   },
                   [] {}, "is a symbolic link (to "},
        ClassFault{"ReadOnly", [](const School& s) { chmod(s.Class().c_str(), 0555); },
                   WithoutPrivileges, "ann.csv cannot be written there (Permission denied)"},
        // Another child made a link in the child's name, to read what it is sent.
        ClassFault{"ALinkInThePlayersName",
                   [](const School& s) {
                       fs::create_directory(s.Temp() / "elsewhere");
                       fs::create_symlink(s.Temp() / "elsewhere" / "stolen.csv", s.ClassFile());
                   },
                   [] {}, "ann.csv there is a symbolic link"},
        // Another child made the file first, readable by all.
        ClassFault{"AFileOfAnotherUserInThePlayersName",
                   [](const School& s) {
                       chmod(s.Class().c_str(), 01777);
                       MakeFile(s.ClassFile(), RecordHeader(), 0666);
                   },
                   WithoutPrivileges, "ann.csv there belongs to another user"},
        ClassFault{"AFolderInThePlayersFilesPlace",
                   [](const School& s) { fs::create_directory(s.ClassFile()); }, [] {},
                   "a folder stands where ann.csv should be"},
        ClassFault{"LockHeldByAnotherProgram",
                   [](const School& s) {
                       MakeFile(s.ClassFile(), RecordHeader() + FormatBoardLine(BoardOf(1, "ann")),
                                0640);
                       HoldLock(s.ClassFile());
                   },
                   [] {}, "held its lock for more than 0.3 s"}),
    [](const auto& info) { return info.param.name; });

// The server's disk fills: nothing already in the class file changes, the game says so once, and
// the boards it missed arrive in order once there is room again. A tmpfs of a few pages in a
// mount namespace of the child's own, only where the child may make one.
TEST(ClassFolder, AFullDiskOnTheServerCostsNothingOnceThereIsRoom) {
    School school;
    const fs::path classFile = school.ClassFile();
    const ChildRun run = RunInChild([&] {
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", school.Class().c_str(), "tmpfs", 0, "size=16k,mode=3773") != 0) {
            _exit(77);
        }
        // The old lines and a note fill the file's first page; the filler takes the rest.
        std::string old = RecordHeader() + FormatBoardLine(BoardOf(1, "ann"));
        old += std::string(4095 - old.size(), 'x') + "\n";
        MakeFile(classFile, old, 0640);
        {
            std::ofstream filler(school.Class() / "filler", std::ios::binary);
            const std::string block(1024, 'x');
            for (int i = 0; i < 64 && filler; ++i) filler << block << std::flush;
        }
        TWriterLimits limits;
        limits.LockLimit = 300ms;
        TRecordWriter writer(school.Plan(), ReportOnStandardError(), limits);
        for (int board = 3; board <= 5; ++board) {
            writer.Append(Board(board));
            if (!writer.WaitUntilIdle(20s)) _exit(6);
        }
        if (ReadFile(classFile) != old) _exit(5);
        fs::remove(school.Class() / "filler");
        writer.Append(Board(6));
        if (!writer.WaitUntilIdle(20s)) _exit(6);
        std::string expected = old;
        for (int board = 3; board <= 6; ++board) expected += FormatBoardLine(BoardOf(board, "ann"));
        if (ReadFile(classFile) != expected) _exit(7);
    });
    if (WIFEXITED(run.status) && WEXITSTATUS(run.status) == 77) {
        GTEST_SKIP() << "no mount namespace for a small tmpfs here";
    }
    ASSERT_TRUE(WIFEXITED(run.status)) << "the game was ended by signal " << WTERMSIG(run.status);
    EXPECT_EQ(WEXITSTATUS(run.status), 0)
        << "5: the old lines changed; 7: the missed boards did not arrive once, in order";
    EXPECT_EQ(LinesIn(run.standardError), 1) << run.standardError;
    EXPECT_NE(run.standardError.find("the disk is full"), std::string::npos) << run.standardError;
}

// Boards the class folder could not take while another program held the file go there with the
// next board, in order, once; the game said so once.
TEST(ClassFolder, CatchesUpInOrderOnceTheLockIsLetGo) {
    School school;
    MakeFile(school.ClassFile(), "", 0640);
    const int held = open(school.ClassFile().c_str(), O_RDWR | O_CLOEXEC);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(fcntl(held, F_OFD_SETLK, &lock), 0);
    Reports reports;
    TWriterLimits limits;
    limits.LockLimit = 100ms;
    TRecordWriter writer(school.Plan(), reports.Collect(), limits);
    for (int board = 1; board <= 3; ++board) {
        writer.Append(Board(board));
        ASSERT_TRUE(writer.WaitUntilIdle(10s));
    }
    EXPECT_EQ(ReadFile(school.ClassFile()), "");
    close(held);

    writer.Append(Board(4));
    ASSERT_TRUE(writer.WaitUntilIdle(10s));

    EXPECT_EQ(BoardNumbers(BoardsIn(school.ClassFile())), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(BoardsIn(school.ClassFile()), BoardsIn(school.Record()));
    EXPECT_EQ(reports.Messages().size(), 1u);
}

// Two boards alike to the second (one number taken, then a restart, twice within a second) are
// two boards, not one sent twice.
TEST(ClassFolder, TwoBoardsAlikeBothArrive) {
    School school;
    TRecordWriter writer(school.Plan(), [](const std::string&) {});
    for (int time = 0; time < 2; ++time) {
        writer.Append(Board(1));
        ASSERT_TRUE(writer.WaitUntilIdle(10s));
    }
    EXPECT_EQ(BoardNumbers(BoardsIn(school.ClassFile())), (std::vector<int>{1, 1}));
}

// While the family keeps no record of its own, the class folder still gets every board: those it
// misses wait in an outbox at home, which is gone once they are sent.
TEST(ClassFolder, WithTheOwnCopySwitchedOffMissedBoardsWaitInAnOutbox) {
    School school;
    fs::rename(school.Class(), school.Temp() / "away");
    Reports reports;
    TRecordWriter writer(school.Plan("ann", false), reports.Collect());
    for (int board = 1; board <= 2; ++board) {
        writer.Append(Board(board));
        ASSERT_TRUE(writer.WaitUntilIdle(10s));
    }
    const fs::path outbox = school.Record().parent_path() / "class" / "ann.outbox.csv";
    EXPECT_EQ(BoardNumbers(BoardsIn(outbox)), (std::vector<int>{1, 2}));
    fs::rename(school.Temp() / "away", school.Class());

    writer.Append(Board(3));
    ASSERT_TRUE(writer.WaitUntilIdle(10s));

    EXPECT_EQ(BoardsIn(school.ClassFile()),
              (std::vector<TBoardLine>{BoardOf(1, "ann"), BoardOf(2, "ann"), BoardOf(3, "ann")}));
    EXPECT_FALSE(fs::exists(school.Record())) << "the family's own record is switched off";
    EXPECT_EQ(std::distance(fs::directory_iterator(outbox.parent_path()), {}), 0)
        << "the outbox outlives its boards";
    EXPECT_EQ(reports.Messages().size(), 1u);
}

int HangForever() {
    int never[2];
    if (pipe(never) != 0) return -1;
    char byte;
    return static_cast<int>(read(never[0], &byte, 1));
}

void HangAtTheClassFile(RecordStep step) {
    if (step == RecordStep::ClassLocked) HangForever();
}

// A class folder whose writes hang, as an NFS folder does while its server is down: the home
// record still gets every board, and as the game closes it waits a bounded time and says once
// what did not reach the class folder.
TEST(ClassFolder, AHangingClassFolderHoldsUpNeitherTheHomeRecordNorTheEnd) {
    School school;
    const ChildRun run = RunInChild([&] {
        alarm(60);  // a hang ends the child, and fails the test
        SetRecordStepHook(HangAtTheClassFile);
        TWriterLimits limits;
        limits.ExitWait = 300ms;
        TRecordWriter writer(school.Plan(), ReportOnStandardError(), limits);
        for (int board = 1; board <= 3; ++board) writer.Append(Board(board));
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (BoardsIn(school.Record()).size() < 3) {
            if (std::chrono::steady_clock::now() > deadline) _exit(6);
            std::this_thread::sleep_for(10ms);
        }
    });
    ASSERT_TRUE(WIFEXITED(run.status)) << "the game was ended by signal " << WTERMSIG(run.status);
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << "6: the home record waited for the class folder";
    EXPECT_EQ(LinesIn(run.standardError), 1) << run.standardError;
    EXPECT_NE(run.standardError.find("the class folder " + school.Class().string() +
                                     " did not answer within 0.3 s"),
              std::string::npos)
        << run.standardError;
    EXPECT_EQ(BoardNumbers(BoardsIn(school.Record())), (std::vector<int>{1, 2, 3}));
}

std::atomic<bool> WriterHeld{false};
std::atomic<bool> WriterLetGo{false};

void HoldTheWriter(RecordStep step) {
    if (step != RecordStep::LineTaken) return;
    WriterHeld = true;
    WriterHeld.notify_all();
    WriterLetGo.wait(false);
}

// The writer falls behind: the boards already waiting are kept, in order, and the newest, which
// no file has yet, are the ones not kept; said once as the game closes.
TEST(RecordWriter, KeepsTheWaitingBoardsWhenItsQueueIsFull) {
    TempFolder temp;
    const fs::path record = temp.Path() / "practice.csv";
    Reports reports;
    WriterHeld = false;
    WriterLetGo = false;
    const HookGuard hook(HoldTheWriter);
    {
        TWriterLimits limits;
        limits.Queue = 3;
        TRecordWriter writer(
            [&] {
                TRecordPlan plan;
                plan.HomeRecord = record.string();
                plan.Player = "ann";
                return plan;
            },
            reports.Collect(), limits);
        writer.Append(Board(1));
        WriterHeld.wait(false);
        for (int board = 2; board <= 7; ++board) writer.Append(Board(board));
        WriterLetGo = true;
        WriterLetGo.notify_all();
        ASSERT_TRUE(writer.WaitUntilIdle(10s));
    }
    EXPECT_EQ(BoardNumbers(BoardsIn(record)), (std::vector<int>{1, 2, 3, 4}));
    ASSERT_EQ(reports.Messages().size(), 1u);
    EXPECT_NE(reports.Messages()[0].find("3 boards were not kept"), std::string::npos)
        << reports.Messages()[0];
}

TEST(ClassMarker, ReadsBackWhatItWritesAndNothingDamaged) {
    TempFolder temp;
    const fs::path path = temp.Path() / "class" / "ann.sent";
    const TClassMarker marker{"/srv/class/3b/a=b.csv", 1234, 987, 42, "began,ended,player"};
    ASSERT_EQ(WriteClassMarker(path, marker), "");
    EXPECT_EQ(ReadClassMarker(path), marker);
    EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), {}), 1)
        << "what was written aside is left";
    const std::string whole = ClassMarkerText(marker);
    for (const std::string& damaged :
         {std::string(), whole.substr(0, whole.size() / 2), "x" + whole,
          whole.substr(0, whole.find("sent=")) + whole.substr(whole.find("class-size="))}) {
        WriteFile(path, damaged);
        EXPECT_EQ(ReadClassMarker(path), std::nullopt) << damaged;
    }
}

// The program killed between any two steps of keeping a board, and started again: every board
// that reached a file at home reaches the class file, once and in order.
int StepPipe = -1;
int KillAfter = -1;
std::atomic<int> StepsTaken{0};

void RecordOrKill(RecordStep step) {
    const int taken = StepsTaken++;
    if (StepPipe >= 0) {
        const char byte = static_cast<char>(step);
        if (write(StepPipe, &byte, 1) != 1) _exit(8);
    }
    if (taken == KillAfter) raise(SIGKILL);
}

const char* StepName(RecordStep step) {
    switch (step) {
        case RecordStep::LineTaken:
            return "LineTaken";
        case RecordStep::MarkerStarted:
            return "MarkerStarted";
        case RecordStep::Written:
            return "Written";
        case RecordStep::SourceAppended:
            return "SourceAppended";
        case RecordStep::ClassLocked:
            return "ClassLocked";
        case RecordStep::MarkerWrittenAside:
            return "MarkerWrittenAside";
        case RecordStep::MarkerMoved:
            return "MarkerMoved";
        case RecordStep::OutboxMoved:
            return "OutboxMoved";
        case RecordStep::SentRemoved:
            return "SentRemoved";
    }
    return "?";
}

struct CrashCase {
    std::string name;
    bool ownCopy;
    // Which of the three games is killed: the first, which plays board 1 while the class folder
    // is away, or the second, which plays board 2 and sends both.
    int killed;
};

std::ostream& operator<<(std::ostream& out, const CrashCase& c) { return out << c.name; }

// Board 1 is played while the class folder is away, board 2 once it is back, board 3 by a game
// started after; the `killed` game ends by SIGKILL right after step `killAfter` (none: -1) and
// tells its steps through `steps` (none: -1).
ChildRun PlayTheDay(const School& school, const CrashCase& c, int killAfter, int steps,
                    std::vector<ChildRun>& games) {
    fs::rename(school.Class(), school.Temp() / "away");
    for (int game = 0; game < 3; ++game) {
        if (game == 1) fs::rename(school.Temp() / "away", school.Class());
        games.push_back(RunInChild([&] {
            alarm(60);
            if (game == c.killed) {
                StepPipe = steps;
                KillAfter = killAfter;
                SetRecordStepHook(RecordOrKill);
            }
            TRecordWriter writer(school.Plan("ann", c.ownCopy), [](const std::string&) {});
            writer.Append(Board(game + 1));
            if (!writer.WaitUntilIdle(20s)) _exit(6);
        }));
    }
    return games[c.killed];
}

class KilledBetweenSteps : public testing::TestWithParam<CrashCase> {};

TEST_P(KilledBetweenSteps, EveryBoardKeptAtHomeReachesTheClassFileOnce) {
    const CrashCase& c = GetParam();
    std::vector<RecordStep> steps;
    {
        School school;
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        std::vector<ChildRun> games;
        PlayTheDay(school, c, -1, pipeEnds[1], games);
        close(pipeEnds[1]);
        char byte;
        while (read(pipeEnds[0], &byte, 1) == 1) steps.push_back(static_cast<RecordStep>(byte));
        close(pipeEnds[0]);
        ASSERT_EQ(BoardNumbers(BoardsIn(school.ClassFile())), (std::vector<int>{1, 2, 3}));
    }
    ASSERT_GE(steps.size(), 3u);

    for (size_t k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE("killed after step " + std::to_string(k) + ", " + StepName(steps[k]));
        School school;
        std::vector<ChildRun> games;
        const ChildRun killed = PlayTheDay(school, c, static_cast<int>(k), -1, games);
        ASSERT_TRUE(WIFSIGNALED(killed.status) && WTERMSIG(killed.status) == SIGKILL)
            << "the step was not reached";
        for (size_t game = 0; game < games.size(); ++game) {
            if (static_cast<int>(game) == c.killed) continue;
            EXPECT_TRUE(WIFEXITED(games[game].status) && WEXITSTATUS(games[game].status) == 0)
                << "game " << game + 1;
        }

        const std::string text = ReadFile(school.ClassFile());
        const TRecordRead sent = ReadRecord(text);
        EXPECT_EQ(sent.Skipped, 0) << text;
        EXPECT_EQ(LinesIn(text), 1 + static_cast<int>(sent.Boards.size())) << text;
        std::vector<int> expected;
        if (c.ownCopy) {
            expected = BoardNumbers(BoardsOf(school.Record(), "ann"));
        } else {
            // A board is kept once its bytes are in the outbox: only a game killed before it
            // wrote them loses it.
            for (int board = 1; board <= 3; ++board) {
                if (board - 1 != c.killed || steps[k] != RecordStep::LineTaken) {
                    expected.push_back(board);
                }
            }
            EXPECT_FALSE(fs::exists(school.Record()));
            EXPECT_EQ(
                std::distance(fs::directory_iterator(school.Record().parent_path() / "class"), {}),
                0)
                << "an outbox outlives its boards";
        }
        EXPECT_EQ(BoardNumbers(sent.Boards), expected);
        EXPECT_GE(expected.size(), 2u);
    }
}

INSTANTIATE_TEST_SUITE_P(Crashes, KilledBetweenSteps,
                         testing::Values(CrashCase{"OwnCopyFirstGame", true, 0},
                                         CrashCase{"OwnCopySecondGame", true, 1},
                                         CrashCase{"OutboxFirstGame", false, 0},
                                         CrashCase{"OutboxSecondGame", false, 1}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
