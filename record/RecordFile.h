// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "PracticeRecord.h"

// Where a board's line goes. The game writes to the record file; tests collect the lines.
class RecordSink {
public:
    virtual ~RecordSink() = default;
    virtual void Append(const TBoardLine& line) = 0;
};

// The practice record on disk. Each line is appended whole, in one write, under advisory locks
// on the file (fcntl and flock, so that a script honouring either waits) and flushed to the disk
// before the locks go: two programs sharing the file (two windows, or two computers sharing a
// home folder) never mix their lines, and a power cut loses at most the board being played.
// Nothing is ever rewritten or cut short.
//
// A line that cannot be written is dropped and the game goes on; the first failure of the run
// is reported in one sentence naming the file and the reason.
class TRecordFile : public RecordSink {
public:
    using Report = std::function<void(const std::string&)>;
    static constexpr std::chrono::milliseconds DefaultLockLimit{2000};

    TRecordFile(std::string path, Report report,
                std::chrono::milliseconds lockLimit = DefaultLockLimit);

    void Append(const TBoardLine& line) override;
    // Appends bytes as Append does a line: the header first into an empty file, and a line end
    // first after a line left torn.
    bool AppendText(const std::string& text);

    const std::string& Path() const { return path_; }

private:
    bool Fail(const std::string& reason);

    std::string path_;
    Report report_;
    std::chrono::milliseconds lockLimit_;
    bool reported_ = false;
};

// Reports to the standard error stream, as the program's name says it.
TRecordFile::Report ReportOnStandardError();

// The practice record as a reader finds it on disk.
struct TRecordFileRead {
    TRecordRead Record;
    // False when there is no file: nothing has been played yet.
    bool Found = false;
    // Why the file that is there could not be read, in the writer's words; empty when it was.
    std::string Problem;
};

// Reads the record without waiting on anything: a pipe, a device or a folder in the file's place
// is a problem, said, not a record.
TRecordFileRead ReadRecordFile(const std::string& path);
