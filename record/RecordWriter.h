// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ClassCopy.h"
#include "RecordFile.h"

// What the writer needs to know, found on its own thread when the first board ends: finding it
// reads settings files and asks the user database, any of which may lie on the network.
struct TRecordPlan {
    std::string HomeRecord;             // the child's own record; empty: none can be kept
    std::string Player;                 // for each line's player column
    std::function<bool()> KeepOwnCopy;  // asked before each board (the viewer's switch); null: on
    std::optional<TClassPlan> Class;    // where the boards also go, if anywhere
};

struct TWriterLimits {
    // Boards waiting for the home record. A board takes a child seconds at the least, so this is
    // hours of play while the home folder does not answer. When it is full the newest board is
    // not kept: every board already waiting stays, in order.
    size_t Queue = 1024;
    // How long the program waits, as it ends, for the boards still being written.
    std::chrono::milliseconds ExitWait{2000};
    std::chrono::milliseconds LockLimit = TRecordFile::DefaultLockLimit;
};

// Keeps the boards the game hands it on threads of its own, so that no file or network write
// ever holds up the game: one writer, which puts each board into the child's own record (or, while
// that is switched off, an outbox in the home state folder), and, with a class folder, one sender,
// which brings the class file up to date from there (TClassSender). A board the class folder
// cannot take now goes there with a later board; one the home record cannot take is sent to the
// class folder straight away, once. The game's only wait is for the queue's lock.
//
// Each failure is said once, on the report, as it happens. As the program ends the writer waits
// for the boards still on their way for at most `ExitWait`, then says in one report what could not
// be written.
class TRecordWriter : public RecordSink {
public:
    TRecordWriter(std::function<TRecordPlan()> plan, TRecordFile::Report report,
                  TWriterLimits limits = {});
    ~TRecordWriter() override;
    TRecordWriter(const TRecordWriter&) = delete;
    TRecordWriter& operator=(const TRecordWriter&) = delete;

    // Never waits for a file.
    void Append(const TBoardLine& line) override;
    // Waits for what was handed over, at most `ExitWait`, and says once what could not be
    // written: the program ends without its destructors.
    void Settle() override;

    // Waits until every board handed over is written and sent as far as the folders let it be;
    // false when that takes longer than `limit`.
    bool WaitUntilIdle(std::chrono::milliseconds limit);

private:
    struct TState;
    static void SayWhatWasMissed(TState& state, bool done);

    std::shared_ptr<TState> state_;
};
