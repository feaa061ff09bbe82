// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BoardRecorder.h"

#include <algorithm>

TBoardRecorder::~TBoardRecorder() { Closed(); }

void TBoardRecorder::KeepIn(std::unique_ptr<RecordSink> sink) {
    const std::lock_guard lock(mutex_);
    sink_ = std::move(sink);
}

void TBoardRecorder::Pressed(const TBoardState& state, InputPath path) {
    const std::lock_guard lock(mutex_);
    const int32_t total = state.Play[Slot::Total];
    if (total == lastTotal_) return;
    const int32_t number = total > lastTotal_ ? total - lastTotal_ : lastTotal_ - total;
    lastTotal_ = total;
    if (sink_ == nullptr || over_) return;
    if (!board_) {
        // The board as it was before this number left it.
        int32_t left = 0;
        int64_t sum = 0;
        for (const auto& row : state.Numbers) {
            for (int32_t n : row) {
                if (n != 0) ++left;
                sum += n;
            }
        }
        board_ = TBoardLine{};
        board_->Began = CurrentLocalTime();
        board_->NumbersAtStart = left + 1;
        board_->Random = random_;
        startSum_ = sum + number;
    }
    ++board_->Taken;
    board_->Result = total;
    switch (path) {
        case InputPath::Pointer:
            ++board_->ByPointer;
            break;
        case InputPath::Keyboard:
            ++board_->ByKeyboard;
            break;
        case InputPath::ScreenReader:
            ++board_->ByScreenReader;
            break;
    }
}

void TBoardRecorder::Cleared() {
    const std::lock_guard lock(mutex_);
    End(BoardEnd::Cleared);
}

void TBoardRecorder::Restarted(const TBoardState& state, int32_t showCount) {
    const std::lock_guard lock(mutex_);
    End(BoardEnd::Restarted);
    lastTotal_ = 0;
    board_.reset();
    over_ = false;
    random_ = showCount == 100 && state.RandomRemoval == 1;
}

void TBoardRecorder::Closed() {
    const std::lock_guard lock(mutex_);
    End(BoardEnd::Closed);
}

void TBoardRecorder::SessionEnded() {
    const std::lock_guard lock(mutex_);
    End(BoardEnd::SessionEnded);
    // A lost display ends the program as soon as this returns.
    if (sink_ != nullptr) sink_->Settle();
}

void TBoardRecorder::End(BoardEnd how) {
    if (!board_ || over_) return;
    over_ = true;
    TBoardLine& line = *board_;
    line.Ended = CurrentLocalTime();
    line.PlayedSeconds = std::max<int64_t>(0, line.Ended.Seconds - line.Began.Seconds);
    line.Cleared = how == BoardEnd::Cleared;
    line.Clearable = startSum_ % 2 == 0;
    line.EndedBy = how;
    sink_->Append(line);
}
