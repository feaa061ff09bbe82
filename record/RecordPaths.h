// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Reads one environment variable; nullptr when it is not set.
using Environment = std::function<const char*(const char*)>;
Environment ProcessEnvironment();

// $XDG_STATE_HOME/sorimba/practice.csv, or ~/.local/state/sorimba/practice.csv when the variable
// is unset or not an absolute path, as the XDG base directory rules say. Nullopt without a home.
std::optional<std::string> PracticeRecordPath(const Environment& environment);
// $XDG_CONFIG_HOME/sorimba/sorimba.conf, or ~/.config/sorimba/sorimba.conf.
std::optional<std::string> SettingsPath(const Environment& environment);
// The system-wide sorimba.conf files, the one that counts most first: sorimba/sorimba.conf in each
// absolute folder $XDG_CONFIG_DIRS names, or in /etc/xdg when it names none. The user's own file
// (`SettingsPath`) counts more than any of them.
std::vector<std::string> SystemSettingsPaths(const Environment& environment);
