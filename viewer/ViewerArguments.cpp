// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ViewerArguments.h"

#include <string_view>

TViewerArguments ReadViewerArguments(int argc, const char* const* argv) {
    TViewerArguments arguments;
    constexpr std::string_view ClassWithFolder = "--class=";
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--text") {
            arguments.Text = true;
        } else if (argument == "--csv") {
            arguments.Csv = true;
        } else if (argument == "--class") {
            arguments.Class = true;
            if (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--")) {
                arguments.ClassFolder = argv[++i];
            }
        } else if (argument.starts_with(ClassWithFolder)) {
            arguments.Class = true;
            arguments.ClassFolder = argument.substr(ClassWithFolder.size());
        }
    }
    return arguments;
}
