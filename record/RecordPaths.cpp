// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RecordPaths.h"

#include <cstdlib>

namespace {

std::optional<std::string> BaseFolder(const Environment& environment, const char* variable,
                                      const char* underHome) {
    const char* base = environment(variable);
    if (base != nullptr && base[0] == '/') return std::string(base);
    const char* home = environment("HOME");
    if (home == nullptr || home[0] != '/') return std::nullopt;
    return std::string(home) + underHome;
}

}  // namespace

Environment ProcessEnvironment() {
    return [](const char* name) -> const char* { return std::getenv(name); };
}

std::optional<std::string> PracticeRecordPath(const Environment& environment) {
    const auto base = BaseFolder(environment, "XDG_STATE_HOME", "/.local/state");
    if (!base) return std::nullopt;
    return *base + "/sorimba/practice.csv";
}

std::optional<std::string> SettingsPath(const Environment& environment) {
    const auto base = BaseFolder(environment, "XDG_CONFIG_HOME", "/.config");
    if (!base) return std::nullopt;
    return *base + "/sorimba/sorimba.conf";
}

std::vector<std::string> SystemSettingsPaths(const Environment& environment) {
    std::vector<std::string> paths;
    const char* folders = environment("XDG_CONFIG_DIRS");
    const std::string list = folders != nullptr ? folders : "";
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        const std::string folder = list.substr(start, end - start);
        if (!folder.empty() && folder[0] == '/') paths.push_back(folder + "/sorimba/sorimba.conf");
        start = end + 1;
    }
    if (paths.empty()) paths.push_back("/etc/xdg/sorimba/sorimba.conf");
    return paths;
}
