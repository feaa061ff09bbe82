// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PracticeRecord.h"
#include "RecordFile.h"
#include "RecordSummary.h"

// A child's file larger than this is refused unread: ten years of daily play fill about 2 MB, so
// anything this large was put in the folder by mistake or to hold the teacher's view up.
inline constexpr off_t ClassFileLimit = 16 * 1024 * 1024;

// Why an entry of the class folder is not among the children, or what was left out of a child's.
enum class TNoteKind {
    SymbolicLink,      // not followed, wherever it points
    SymbolicLinkLoop,  // a link that leads back to itself, not followed either
    Folder,
    NotOrdinaryFile,  // a pipe, a device, a socket
    NotCsv,           // a name without .csv
    NotARecord,       // none of its lines reads as a board (Count: how many lines)
    TooLarge,         // above the limit (Count: the limit in MB)
    CannotOpen,       // Detail: the system's reason
    CannotRead,       // Detail: the system's reason
    LinesSkipped,     // a child's file with lines that do not read (Count)
};

struct TFileNote {
    std::string File;  // the entry's name, fit to show (`ShownText`)
    TNoteKind Kind = TNoteKind::NotCsv;
    std::string Detail;
    int64_t Count = 0;

    bool operator==(const TFileNote&) const = default;
};

// One child of the class: one record file of the folder.
struct TChildRow {
    std::string Name;                      // fit to show
    std::string File;                      // the name in the folder, byte for byte, to open it by
    std::optional<TLocalTime> LastPlayed;  // when the last board ended
    int DaysPlayedInWeek = 0;              // of the last 7 days, today among them
    int DaysPlayed = 0;                    // of the last 14
    // In the last 14 days, as the days below.
    int64_t Boards = 0;
    int64_t Taken = 0;
    int64_t Cleared = 0;
    std::vector<TDayTotals> Days;  // the last 14, oldest first
};

struct TClassTable {
    TCivilDate First;  // the period: 14 days up to Today
    TCivilDate Today;
    std::vector<TChildRow> Children;  // in the order of their file names
    std::vector<TFileNote> Notes;     // likewise
    // Why the folder itself could not be read; empty when it was.
    std::string Problem;
};

// A class folder, one practice record per child (`<folder>/<player>.csv`), read with care: no
// entry is followed out of the folder by a symbolic link, nothing waits on a pipe, no file is read
// past the limit, and whatever is not a child's record is named with its reason, never shown as a
// child. Each refresh reads only what changed since the last: a file of the same size, time and
// identity is not read again, one that grew is read from where the last reading stopped, and any
// other is read whole.
class TClassReader {
public:
    explicit TClassReader(std::string folder, off_t fileLimit = ClassFileLimit);

    void Refresh();
    TClassTable Table(TCivilDate today) const;

    const std::string& Folder() const { return folder_; }
    // What the last refresh read from the files, in bytes.
    uint64_t BytesRead() const { return bytesRead_; }

    // One child's file, read with the same care, for the child's own page.
    TRecordFileRead ReadChild(const std::string& file) const;

private:
    struct TDay {
        int64_t Boards = 0;
        int64_t Taken = 0;
        int64_t Cleared = 0;
        int64_t PlayedSeconds = 0;
    };
    // What is known of one file, and how far it was read.
    struct TKnownFile {
        dev_t Device = 0;
        ino_t Inode = 0;
        off_t Size = 0;
        timespec Modified{};
        off_t ReadTo = 0;       // the end of its last whole line read
        std::string Tail;       // the bytes just before ReadTo, to tell a rewritten file by
        std::string Header;     // the last header line read, for the lines after it
        int PlayerColumn = -1;  // where that header puts the player's name
        std::string Player;     // the name on its last board
        std::map<int64_t, TDay> Days;
        std::optional<TLocalTime> LastPlayed;
        int64_t Boards = 0;
        int64_t Skipped = 0;
        bool Torn = false;  // the last line has no end yet
    };

    void Visit(int folder, const std::string& name);
    // Reads the file open as `fd` from `from` to `size`, after what `known` holds of it.
    bool ReadOn(int fd, off_t from, off_t size, TKnownFile& known, const std::string& name);
    void Absorb(std::string_view text, TKnownFile& known) const;
    void Note(const std::string& name, TNoteKind kind, std::string detail = {}, int64_t count = 0);

    std::string folder_;
    off_t limit_;
    std::map<std::string, TKnownFile> files_;
    std::vector<TFileNote> notes_;
    std::string problem_;
    uint64_t bytesRead_ = 0;
};

// Text from a file name or a record, fit to show on a screen, in a terminal and in a spreadsheet:
// what is not UTF-8, control characters and the marks that turn the direction of the text after
// them each become U+FFFD.
std::string ShownText(std::string_view bytes);

// A child's name from the name of its file: without .csv, and every %XX the writer put for a byte
// a file name cannot hold turned back into that byte.
std::string NameOfFile(std::string_view file);
