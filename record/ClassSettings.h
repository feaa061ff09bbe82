// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "RecordPaths.h"

// What sorimba.conf says about the class and the player, in its [PracticeRecord] section. The
// user's own file counts first, then each system-wide file (RecordPaths.h), the XDG way: an
// administrator sets the class folder for every computer in /etc/xdg/sorimba/sorimba.conf.
struct TClassSettings {
    std::string ClassFolder;            // ClassFolder=; empty: none
    std::string ClassFolderSetIn;       // the file that set it
    bool SetBySchool = false;           // set in a system-wide file: the school's
    std::optional<std::string> Player;  // Player=
};

TClassSettings ReadClassSettings(const Environment& environment);

// A player's name as it is written in the record: Unicode's composed form (NFC), so that one
// name typed two ways is written one way.
std::string PlayerName(std::string_view name);
// What tells players apart: the composed form, case-folded. Names that differ only in case or
// normalisation are one player, as a case-insensitive SMB share would have their files anyway.
std::string PlayerKey(std::string_view name);
