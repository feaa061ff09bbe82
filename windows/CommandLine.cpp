// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine.h"

#include <string_view>

#include "ViewerStart.h"

namespace {

constexpr std::string_view NoRecordOption = "--no-record";

}  // namespace

TRecordArguments ReadRecordArguments(int argc, char** argv) {
    TRecordArguments arguments;
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == ViewerOption) arguments.OpenViewer = true;
        if (argv[i] == NoRecordOption) arguments.Keep = false;
    }
    return arguments;
}
