// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ViewerStart.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Messages.h"

namespace {

// The folder this program was started from, by the kernel's account rather than argv[0]'s.
std::string ProgramFolder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return {};
    const std::string program(path, static_cast<size_t>(length));
    return program.substr(0, program.rfind('/'));
}

}  // namespace

int RunRecordViewer(const std::vector<std::string>& given) {
    TArgv arguments("sorimba-record", given);
    const std::string folder = ProgramFolder();
    // Installed, the viewer lives among the package's private programs; built, beside the game.
    const std::string places[] = {folder + "/../libexec/sorimba/sorimba-record",
                                  folder + "/sorimba-record"};
    int error = ENOENT;
    for (const std::string& place : places) {
        execv(place.c_str(), arguments.Values());
        if (errno != ENOENT) error = errno;
    }
    std::fprintf(stderr, "%s\n",
                 StartupMessage::ViewerNotStarted(places[0], std::strerror(error)).c_str());
    return 1;
}
