// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include "BoardState.h"
#include "PracticeRecord.h"
#include "RecordFile.h"

// How the player reached a number.
enum class InputPath { Pointer, Keyboard, ScreenReader };

// Turns what happens in the game into the practice record's lines: at most one per board,
// written when the board ends, and none for a board nothing was taken from. It reads the game
// record and never writes it. Until it is given somewhere to keep the lines it keeps nothing.
//
// The game's thread tells it everything but a lost display, which the toolkit may find on a
// thread of its own and end the program right after: each call holds the recorder whole, so
// that the board ends once, with its line written whole, whichever thread ends it.
class TBoardRecorder {
public:
    TBoardRecorder() = default;
    // The program ends: so does the board being played.
    ~TBoardRecorder();
    TBoardRecorder(const TBoardRecorder&) = delete;
    TBoardRecorder& operator=(const TBoardRecorder&) = delete;

    void KeepIn(std::unique_ptr<RecordSink> sink);
    bool Keeping() const { return sink_ != nullptr; }

    // After every press, by any path: a press that took a number changed the result, by that
    // number, and nothing else changes the result but a restart.
    void Pressed(const TBoardState& state, InputPath path);
    // The completion dialog opens on a cleared board.
    void Cleared();
    // Before the restart lays out the next board, with the settings it will lay it out by.
    void Restarted(const TBoardState& state, int32_t showCount);
    // The program closes.
    void Closed();
    // The desktop session ends the program: a logout, a shutdown, a closed terminal, the display
    // gone. May be told on any thread.
    void SessionEnded();

private:
    void End(BoardEnd how);

    std::mutex mutex_;
    std::unique_ptr<RecordSink> sink_;
    int32_t lastTotal_ = 0;
    // The board being played: laid out by a random removal, and its line once a number is taken.
    bool random_ = false;
    std::optional<TBoardLine> board_;
    int64_t startSum_ = 0;
    bool over_ = false;
};
