// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine.h"

#include "ViewerStart.h"

namespace {

constexpr TProgramOption GameOptions[] = {
    {"no-record", "", "play without keeping the practice record, for this run"},
    {"player", "NAME", "keep the record under this child's name, not the login's"},
    {"record", "", "show the practice record instead of playing"},
    {"text", "", "with --record: print it on standard output, no window"},
    {"class", "FOLDER", "with --record: show the class in FOLDER, a row per child"},
    {"csv", "", "with --record --class: the class table as CSV"},
    {"period", "PERIOD", "with --record: days, weeks, months or all"},
};

constexpr TProgramInterface GameInterface = {
    "sorimba",
    "[OPTION]...\n--record [--text] [--period=PERIOD] [OPTION]...\n"
    "--record --class FOLDER [--text | --csv] [OPTION]...",
    "Play Sorimba, an arithmetic drill for children: take the numbers off a 10 x 10\n"
    "board and bring the result back to 0. Or show the practice record it keeps.",
    GameOptions,
};

}  // namespace

TCommandLine ReadGameCommandLine(int argc, const char* const* argv) {
    return TCommandLine(GameInterface, argc, argv);
}

TRecordArguments ReadRecordArguments(const TCommandLine& line) {
    TRecordArguments arguments;
    arguments.OpenViewer = line.Has("record");
    arguments.Keep = !line.Has("no-record");
    if (line.Has("player")) arguments.Player = line.Value("player");
    if (arguments.OpenViewer) arguments.ViewerArguments = line.ArgumentsFor(ViewerOptions);
    return arguments;
}
