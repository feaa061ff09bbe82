// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "RecordFile.h"

// How far a class file has been sent from one file in the home state folder: the home record, or
// an outbox set aside to be sent. Kept beside them and replaced whole (written aside, flushed,
// renamed), so that a power cut leaves the old marker or the new one.
struct TClassMarker {
    std::string ClassFile;    // the class file it counts for
    off_t Sent = 0;           // every line before this, in the source, is sent or not the player's
    off_t ClassSize = -1;     // the class file's size once the last line was sent; -1: not known
    uint64_t SourceFile = 0;  // the inode of the source it counts in; 0: none yet
    std::string Header;       // the header line in effect at Sent; empty: none yet

    bool operator==(const TClassMarker&) const = default;
};

std::string ClassMarkerText(const TClassMarker& marker);
// Nullopt for a marker that is missing or does not read.
std::optional<TClassMarker> ReadClassMarker(const std::string& path);
// Returns an empty string, or why the marker could not be written.
std::string WriteClassMarker(const std::string& path, const TClassMarker& marker);

// Where one player's boards go in a class folder, and where the home state folder keeps what is
// needed to send them there exactly once.
struct TClassPlan {
    std::string Folder;       // the class folder, an absolute path
    std::string Stem;         // the player's file name there, without ".csv" (PlayerFileStem)
    std::string HomeRecord;   // the child's own practice record
    std::string StateFolder;  // the folder of the home record, for the markers and the outbox
    // Whether a line's player is this player.
    std::function<bool(std::string_view player)> IsPlayer;
};

// Sends one player's boards to their file in the class folder: from the home record, which stays
// complete, or from an outbox while the child's own copy is switched off. Every line the class
// file lacks goes there once and in order, whenever a round can reach the folder.
//
// Exactly once through any crash: the marker moves past a line only after the line is flushed to
// the class file, so a crash in between leaves a line sent but not counted. Before sending a line
// the round therefore looks at the class file: if it has grown since the marker was written and
// its last whole line is this line, the line is counted and not sent again.
class TClassSender {
public:
    TClassSender(TClassPlan plan, std::chrono::milliseconds lockLimit);

    const TClassPlan& Plan() const { return plan_; }
    std::string ClassFile() const;
    std::string RecordMarker() const;
    std::string Outbox() const;
    std::string SetAside() const;
    std::string SetAsideMarker() const;

    // Before the first board of a run goes into the home record: a marker that counts for this
    // class file, starting where the home record ends now if there is none. Returns an empty
    // string or why it could not be written.
    std::string StartRecordMarker();

    // One round under the class file's lock: what the home record and the outbox hold that the
    // class file lacks, then `direct`, boards that could not be kept at home, sent once as they
    // are, taken off `direct` as they go. Returns an empty string, or why the class folder could
    // not take them; `warning` gets what the folder's set-up gets wrong without stopping the round.
    std::string Send(std::vector<std::string>& direct, std::string& warning);

private:
    std::string SendFrom(int classFile, const std::string& source, const std::string& markerPath,
                         bool setAside);
    std::string SendOutbox(int classFile);

    TClassPlan plan_;
    std::chrono::milliseconds lockLimit_;
    bool recordMarkerStarted_ = false;
    uint64_t classFile_ = 0;
    THeaderSeen seen_;
};
