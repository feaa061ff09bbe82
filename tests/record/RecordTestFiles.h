// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "PracticeRecord.h"

// Files, folders and child processes for the tests of the record's files.
namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

inline void WriteFile(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// A folder of its own for each test, gone afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "sorimba-record-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
        // Reachable by the unprivileged user the fault tests turn into.
        fs::permissions(path_, fs::perms::owner_all | fs::perms::group_exec |
                                   fs::perms::others_exec | fs::perms::group_read |
                                   fs::perms::others_read);
    }
    ~TempFolder() {
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(path_, ignored)) {
            fs::permissions(entry.path(), fs::perms::owner_all, ignored);
        }
        umount2((path_ / "small").c_str(), MNT_DETACH);
        fs::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// A board of forty, told apart from others by `n`; `by` of its numbers taken by a screen reader.
inline TBoardLine Board(int n, int by = 0) {
    const TLocalTime began{1773468000 + n, 9 * 3600};
    const int32_t taken = 2 + n % 38;
    return {began,
            {began.Seconds + 60, began.UtcOffset},
            60,
            40,
            false,
            taken,
            n % 200,
            false,
            true,
            taken - by,
            0,
            by,
            BoardEnd::Restarted,
            ""};
}

// The first two lines of a record that has been kept for a while.
inline std::string OldRecord() {
    return RecordHeader() + FormatBoardLine(Board(1)) + FormatBoardLine(Board(2));
}

struct ChildRun {
    int status = 0;
    std::string standardError;
};

// Runs `body` in a child process, as a game started apart from this test would run, and returns
// how it ended and what it wrote on its standard error.
inline ChildRun RunInChild(const std::function<void()>& body) {
    int pipeEnds[2];
    EXPECT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        body();
        _exit(0);
    }
    close(pipeEnds[1]);
    ChildRun run;
    char buffer[512];
    ssize_t n;
    while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) run.standardError.append(buffer, n);
    close(pipeEnds[0]);
    waitpid(child, &run.status, 0);
    return run;
}

// Permissions do not stop the superuser; a fault test that needs them to runs as nobody.
inline void WithoutPrivileges() {
    if (geteuid() != 0) return;
    if (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
        setresuid(65534, 65534, 65534) != 0) {
        _exit(3);
    }
}

inline int LinesIn(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}
