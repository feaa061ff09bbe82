// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Messages.h"

namespace StartupMessage {

std::string MissingFont(const char* font, const char* package) {
    return std::string("Sorimba: the font ") + font +
           " is not installed, so Japanese captions may show as empty boxes; install the Debian "
           "package " +
           package + ".";
}

std::string NoDisplay(const std::string& tried, const char* program) {
    const std::string named = tried.empty() ? "neither DISPLAY nor WAYLAND_DISPLAY is set" : tried;
    return "Sorimba: no display could be opened (" + named +
           "). Start it on a desktop, or on a virtual display: xvfb-run -a " + program;
}

std::string RecordNotKept() {
    return "sorimba: the practice record is not kept: neither XDG_STATE_HOME nor HOME names a "
           "folder";
}

std::string NoRecordToShow() {
    return "sorimba: there is no practice record: neither XDG_STATE_HOME nor HOME names a folder";
}

std::string ViewerNotStarted(const std::string& place, const char* reason) {
    return "sorimba: the practice record viewer cannot be started from " + place + ": " + reason;
}

}  // namespace StartupMessage
