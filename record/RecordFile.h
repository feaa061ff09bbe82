// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "PracticeRecord.h"

// Where a board's line goes. The game writes to the record file; tests collect the lines.
class RecordSink {
public:
    virtual ~RecordSink() = default;
    virtual void Append(const TBoardLine& line) = 0;
    // The program is about to end, perhaps without its destructors: what was appended is
    // written now, as far as a bounded wait allows.
    virtual void Settle() {}
};

// An open file, closed when it goes.
class TFileDescriptor {
public:
    explicit TFileDescriptor(int fd) : fd_(fd) {}
    ~TFileDescriptor();
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

// Makes every missing folder of `folder`, each readable by its owner only: the record says when a
// child played. Returns 0 or the error.
int MakeRecordFolders(const std::string& folder);

// The moments of keeping a board between which the program may be ended by a power cut or a kill,
// in the order they come. A test can stop the program at any of them.
enum class RecordStep {
    LineTaken,           // the writer has taken a board from the game
    MarkerStarted,       // the class file's marker starts where the home record ends
    Written,             // bytes written to a record, a class file or an outbox, not yet flushed
    SourceAppended,      // the board is in the home record or the outbox
    ClassLocked,         // the class file is open and locked
    MarkerWrittenAside,  // a marker's new text is on the disk beside it
    MarkerMoved,         // the new text has replaced the marker
    OutboxMoved,         // the outbox has been set aside to be sent
    SentRemoved,         // the outbox set aside, all sent, is removed; its marker not yet
};
using RecordStepHook = void (*)(RecordStep);
// For tests only; nullptr for none.
void SetRecordStepHook(RecordStepHook hook);
void ReachRecordStep(RecordStep step);

// The header line a record file's lines are read by at its end, as far as this program has read it.
struct THeaderSeen {
    off_t End = -1;      // where the file has been read to; -1 for not yet
    std::string Header;  // the last header line before End, without its line end; empty: none
};

// Locks the whole of an open record file for writing (an fcntl open-file-description lock and a
// flock lock), trying every `every` for `limit`. Returns an empty string, or why the lock was
// not taken.
std::string LockRecordFile(int fd, std::chrono::milliseconds limit,
                           std::chrono::milliseconds every = std::chrono::milliseconds(1));

// Appends `text`, whole lines read by the header line `header`, to `fd`, open for reading and
// appending and locked by the caller: the header first into an empty file or when the header at
// the file's end names other columns, and a line end first after a line left torn, all in one
// write, then flushed to the disk. `seen` saves reading the whole file again for its header on the
// next append. Returns an empty string, or the reason nothing or only part was written; `size`
// gets the file's size afterwards.
std::string AppendLocked(int fd, std::string_view header, std::string_view text, THeaderSeen& seen,
                         off_t& size);

// The last header line in [from, end) of an open record file, without its line end, when there is
// one there; `from` is where a line starts.
std::optional<std::string> LastHeaderIn(int fd, off_t from, off_t end);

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
    // Appends bytes as Append does a line: lines read by `header` (this version's when empty), as
    // AppendLocked has them.
    bool AppendText(const std::string& text, std::string_view header = {});

    const std::string& Path() const { return path_; }

private:
    bool Fail(const std::string& reason);

    std::string path_;
    Report report_;
    std::chrono::milliseconds lockLimit_;
    bool reported_ = false;
    THeaderSeen seen_;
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
