// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The longest a player's name may be once made safe for a file name, in bytes. File systems take
// 255; the files in the state folder add a suffix of their own to it.
inline constexpr size_t PlayerFileStemLimit = 200;

// A player's name as a file name without its extension, for a folder that may be shared over NFS
// or SMB: every byte is kept but those a file name on Linux or a Windows server cannot hold or
// would take for something else, which are written as %XX (the % itself among them). So are a
// leading dot (a hidden file, or . and ..), a leading hyphen (an option to every command a teacher
// types), a leading or trailing space and a trailing dot (which an SMB server drops), the first
// letter of a name Windows keeps for a device (CON, NUL, COM1, ...), and every byte that is not
// part of UTF-8 text. Nothing else is written as %XX, so the mapping reads back exactly
// (`PlayerFromFileStem`) and two names never share a file. An empty name is "%", which no other
// name gives.
//
// Names that differ only in case or Unicode normalisation are one player, as a case-insensitive
// SMB share would have them: give this the player's key (`PlayerKey` in ClassSettings.h), not
// the name as typed.
std::string PlayerFileStem(std::string_view key);
// The key a file name was made from, or nullopt for a name no key gives.
std::optional<std::string> PlayerFromFileStem(std::string_view stem);

// Why a name cannot name a player (a phrase that follows "the player's name"), or nullopt when it
// can: it must be UTF-8 text, not empty, without control characters, and short enough once made
// safe for a file name.
std::optional<std::string> PlayerNameProblem(std::string_view name, std::string_view key);
