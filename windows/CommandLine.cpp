// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine.h"

#include <string_view>

#include "ViewerStart.h"

namespace {

constexpr std::string_view NoRecordOption = "--no-record";
constexpr std::string_view PlayerOption = "--player";

}  // namespace

TRecordArguments ReadRecordArguments(int argc, char** argv) {
    TRecordArguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == ViewerOption) arguments.OpenViewer = true;
        if (argument == NoRecordOption) arguments.Keep = false;
        if (argument == PlayerOption) {
            // The next argument whatever it looks like: a name may begin with a hyphen.
            arguments.Player = i + 1 < argc ? argv[++i] : "";
        } else if (argument.starts_with(PlayerOption) && argument[PlayerOption.size()] == '=') {
            arguments.Player = std::string(argument.substr(PlayerOption.size() + 1));
        }
    }
    return arguments;
}
