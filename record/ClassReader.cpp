// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ClassReader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <set>

namespace {

// How many bytes before the end of what was read are kept, to see on the next refresh whether
// the file grew or was written anew.
constexpr size_t TailKept = 64;

std::string Reason(int error) { return std::strerror(error); }

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

// Never follows a symbolic link, never waits for a pipe's writer, never makes a terminal its own.
int OpenEntry(int folder, const std::string& name) {
    return openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

bool EndsWithCsv(std::string_view name) {
    if (name.size() <= 4) return false;
    const std::string_view end = name.substr(name.size() - 4);
    return end[0] == '.' && (end[1] | 0x20) == 'c' && (end[2] | 0x20) == 's' &&
           (end[3] | 0x20) == 'v';
}

// The fields of one line, quotes honoured as the record's reader honours them; nullopt for a line
// that does not split.
std::optional<std::vector<std::string>> Fields(std::string_view line) {
    std::vector<std::string> fields;
    size_t i = 0;
    while (true) {
        std::string field;
        if (i < line.size() && line[i] == '"') {
            ++i;
            while (true) {
                if (i >= line.size()) return std::nullopt;
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
            if (i < line.size() && line[i] != ',') return std::nullopt;
        } else {
            while (i < line.size() && line[i] != ',') field += line[i++];
        }
        fields.push_back(std::move(field));
        if (i >= line.size()) return fields;
        ++i;
    }
}

// A header line is a line that names columns: the reader takes it for one, reading no board and
// skipping nothing.
bool IsHeader(std::string_view line) {
    const TRecordRead read = ReadRecord(std::string(line) + "\n");
    return read.Boards.empty() && read.Skipped == 0;
}

int ColumnNamed(std::string_view header, std::string_view name) {
    const auto fields = Fields(header);
    if (!fields) return -1;
    const auto at = std::find(fields->begin(), fields->end(), name);
    return at == fields->end() ? -1 : static_cast<int>(at - fields->begin());
}

int64_t Added(int64_t a, int64_t b) {
    // Held at the largest total rather than wrapped round, whatever a file says.
    const int64_t most = std::numeric_limits<int64_t>::max();
    return b > most - a ? most : a + b;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The length of the UTF-8 sequence at `at` and its code point; 0 for bytes that are not one.
size_t Utf8At(std::string_view text, size_t at, char32_t& point) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    size_t length;
    char32_t least;
    if (first < 0x80) {
        point = first;
        return 1;
    } else if (first >= 0xC2 && first <= 0xDF) {
        length = 2, least = 0x80, point = first & 0x1F;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3, least = 0x800, point = first & 0x0F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4, least = 0x10000, point = first & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        point = (point << 6) | (byte(at + i) & 0x3F);
    }
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
    return length;
}

bool Unfit(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) ||
           // Embeddings, overrides and isolates turn the text after them round; the line and
           // paragraph separators break a terminal's line.
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x2028 ||
           c == 0x2029;
}

}  // namespace

std::string ShownText(std::string_view bytes) {
    std::string shown;
    shown.reserve(bytes.size());
    size_t at = 0;
    while (at < bytes.size()) {
        char32_t point = 0;
        const size_t length = Utf8At(bytes, at, point);
        if (length == 0 || Unfit(point)) {
            AppendUtf8(shown, 0xFFFD);
            at += std::max<size_t>(length, 1);
        } else {
            shown.append(bytes.substr(at, length));
            at += length;
        }
    }
    return shown;
}

std::string NameOfFile(std::string_view file) {
    if (EndsWithCsv(file)) file.remove_suffix(4);
    std::string name;
    for (size_t at = 0; at < file.size(); ++at) {
        if (file[at] == '%' && at + 2 < file.size() && HexValue(file[at + 1]) >= 0 &&
            HexValue(file[at + 2]) >= 0) {
            name += static_cast<char>(HexValue(file[at + 1]) * 16 + HexValue(file[at + 2]));
            at += 2;
        } else {
            name += file[at];
        }
    }
    return name;
}

TClassReader::TClassReader(std::string folder, off_t fileLimit)
    : folder_(std::move(folder)), limit_(fileLimit) {}

void TClassReader::Note(const std::string& name, TNoteKind kind, std::string detail,
                        int64_t count) {
    notes_.push_back({ShownText(name), kind, std::move(detail), count});
}

void TClassReader::Refresh() {
    bytesRead_ = 0;
    notes_.clear();
    problem_.clear();
    // The folder itself may be reached by a link: the teacher named it.
    const int fd = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    DIR* listing = fd >= 0 ? fdopendir(fd) : nullptr;
    if (listing == nullptr) {
        problem_ = Reason(errno);
        if (fd >= 0) close(fd);
        files_.clear();
        return;
    }
    std::vector<std::string> names;
    errno = 0;
    while (const dirent* entry = readdir(listing)) {
        // Hidden entries are not children's: the writer starts no child's file with a dot.
        if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
        errno = 0;
    }
    if (errno != 0) problem_ = Reason(errno);
    const std::set<std::string> present(names.begin(), names.end());
    std::erase_if(files_, [&](const auto& file) { return !present.contains(file.first); });
    for (const std::string& name : names) Visit(dirfd(listing), name);
    closedir(listing);
}

void TClassReader::Visit(int folder, const std::string& name) {
    const auto forget = [&] { files_.erase(name); };
    struct stat entry {};
    if (fstatat(folder, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) Note(name, TNoteKind::CannotOpen, Reason(errno));
        return forget();
    }
    if (S_ISLNK(entry.st_mode)) {
        // Looked at, never opened: a link's target is no child of this class.
        struct stat target {};
        const bool loop = fstatat(folder, name.c_str(), &target, 0) != 0 && errno == ELOOP;
        Note(name, loop ? TNoteKind::SymbolicLinkLoop : TNoteKind::SymbolicLink);
        return forget();
    }
    if (S_ISDIR(entry.st_mode)) {
        Note(name, TNoteKind::Folder);
        return forget();
    }
    if (!S_ISREG(entry.st_mode)) {
        Note(name, TNoteKind::NotOrdinaryFile);
        return forget();
    }
    if (!EndsWithCsv(name)) {
        Note(name, TNoteKind::NotCsv);
        return forget();
    }
    if (entry.st_size > limit_) {
        Note(name, TNoteKind::TooLarge, {}, limit_ / (1024 * 1024));
        return forget();
    }
    const auto found = files_.find(name);
    if (found != files_.end() && found->second.Device == entry.st_dev &&
        found->second.Inode == entry.st_ino && found->second.Size == entry.st_size &&
        found->second.Modified.tv_sec == entry.st_mtim.tv_sec &&
        found->second.Modified.tv_nsec == entry.st_mtim.tv_nsec) {
        return;
    }

    const Descriptor file(OpenEntry(folder, name));
    if (file.Get() < 0) {
        // Replaced by a link since it was looked at.
        if (errno == ELOOP)
            Note(name, TNoteKind::SymbolicLink);
        else if (errno != ENOENT)
            Note(name, TNoteKind::CannotOpen, Reason(errno));
        return forget();
    }
    struct stat now {};
    if (fstat(file.Get(), &now) != 0) {
        Note(name, TNoteKind::CannotRead, Reason(errno));
        return forget();
    }
    if (!S_ISREG(now.st_mode)) {
        Note(name, TNoteKind::NotOrdinaryFile);
        return forget();
    }
    if (now.st_size > limit_) {
        Note(name, TNoteKind::TooLarge, {}, limit_ / (1024 * 1024));
        return forget();
    }

    TKnownFile& known = files_[name];
    bool grown = found != files_.end() && known.Device == now.st_dev && known.Inode == now.st_ino &&
                 now.st_size >= known.Size;
    if (grown && !known.Tail.empty()) {
        // Lines are only ever added: what was read last time must still be there.
        std::string before(known.Tail.size(), '\0');
        grown = pread(file.Get(), before.data(), before.size(),
                      known.ReadTo - static_cast<off_t>(before.size())) ==
                    static_cast<ssize_t>(before.size()) &&
                before == known.Tail;
    }
    if (!grown) known = TKnownFile{};
    if (!ReadOn(file.Get(), known.ReadTo, now.st_size, known, name)) return forget();
    known.Device = now.st_dev;
    known.Inode = now.st_ino;
    known.Size = now.st_size;
    known.Modified = now.st_mtim;
}

bool TClassReader::ReadOn(int fd, off_t from, off_t size, TKnownFile& known,
                          const std::string& name) {
    std::string text(static_cast<size_t>(std::max<off_t>(0, size - from)), '\0');
    size_t got = 0;
    while (got < text.size()) {
        const ssize_t n =
            pread(fd, text.data() + got, text.size() - got, from + static_cast<off_t>(got));
        if (n == 0) break;  // cut short meanwhile: the next refresh reads it whole
        if (n < 0) {
            if (errno == EINTR) continue;
            Note(name, TNoteKind::CannotRead, Reason(errno));
            return false;
        }
        got += static_cast<size_t>(n);
    }
    text.resize(got);
    bytesRead_ += got;
    Absorb(text, known);
    return true;
}

void TClassReader::Absorb(std::string_view text, TKnownFile& known) const {
    const size_t end = text.rfind('\n');
    const size_t whole = end == std::string_view::npos ? 0 : end + 1;
    // A line still being written, or torn by a power cut: read once it has its end.
    known.Torn = whole < text.size();
    const std::string_view lines = text.substr(0, whole);
    if (lines.empty()) return;

    std::string input;
    if (!known.Header.empty()) {
        input.reserve(known.Header.size() + 1 + lines.size());
        input = known.Header;
        input += '\n';
    }
    input.append(lines);
    const TRecordRead read = ReadRecord(input);
    for (const TBoardLine& board : read.Boards) {
        TDay& day = known.Days[DayNumber(LocalDate(board.Began))];
        ++day.Boards;
        day.Taken += board.Taken;
        day.Cleared += board.Cleared ? 1 : 0;
        day.PlayedSeconds = Added(day.PlayedSeconds, std::max<int64_t>(0, board.PlayedSeconds));
        if (!known.LastPlayed || board.Ended.Seconds > known.LastPlayed->Seconds) {
            known.LastPlayed = board.Ended;
        }
    }
    known.Boards += static_cast<int64_t>(read.Boards.size());
    known.Skipped += read.Skipped;

    // The header for the lines to come, and the player's name on the last board. A board's line
    // starts with its date; only the rare other lines are asked whether they are a header.
    std::string_view lastBoard;
    int lastBoardColumn = -1;
    for (size_t start = 0; start < lines.size();) {
        const size_t stop = lines.find('\n', start);
        std::string_view line = lines.substr(start, stop - start);
        start = stop + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        if (line[0] >= '0' && line[0] <= '9') {
            lastBoard = line;
            lastBoardColumn = known.PlayerColumn;
        } else if (IsHeader(line)) {
            known.Header = std::string(line);
            known.PlayerColumn = ColumnNamed(line, "player");
        }
    }
    if (!lastBoard.empty() && lastBoardColumn >= 0) {
        const auto fields = Fields(lastBoard);
        if (fields && static_cast<size_t>(lastBoardColumn) < fields->size()) {
            std::string_view player = (*fields)[lastBoardColumn];
            // The writer puts an apostrophe before a name a spreadsheet would take for a formula.
            if (!player.empty() && player[0] == '\'') player.remove_prefix(1);
            if (!player.empty()) known.Player = std::string(player);
        }
    }

    known.ReadTo += static_cast<off_t>(whole);
    known.Tail += lines.substr(lines.size() - std::min(lines.size(), TailKept));
    if (known.Tail.size() > TailKept) known.Tail.erase(0, known.Tail.size() - TailKept);
}

TClassTable TClassReader::Table(TCivilDate today) const {
    TClassTable table;
    const int64_t last = DayNumber(today);
    const int64_t first = last - SummaryDays + 1;
    table.First = DateOfDay(first);
    table.Today = today;
    table.Problem = problem_;
    table.Notes = notes_;
    for (const auto& [file, known] : files_) {
        const int64_t unread = known.Skipped + (known.Torn ? 1 : 0);
        if (known.Boards == 0 && unread > 0) {
            table.Notes.push_back({ShownText(file), TNoteKind::NotARecord, {}, unread});
            continue;
        }
        if (unread > 0) {
            table.Notes.push_back({ShownText(file), TNoteKind::LinesSkipped, {}, unread});
        }
        TChildRow row;
        row.Name = ShownText(known.Player.empty() ? NameOfFile(file) : known.Player);
        row.File = file;
        row.LastPlayed = known.LastPlayed;
        auto day = known.Days.lower_bound(first);
        for (int64_t number = first; number <= last; ++number) {
            TDayTotals totals{DateOfDay(number)};
            if (day != known.Days.end() && day->first == number) {
                const int64_t most = std::numeric_limits<int32_t>::max();
                totals.Boards = static_cast<int32_t>(std::min(day->second.Boards, most));
                totals.Cleared = static_cast<int32_t>(std::min(day->second.Cleared, most));
                totals.PlayedSeconds = day->second.PlayedSeconds;
                row.Boards = Added(row.Boards, day->second.Boards);
                row.Taken = Added(row.Taken, day->second.Taken);
                row.Cleared = Added(row.Cleared, day->second.Cleared);
                ++row.DaysPlayed;
                if (number > last - 7) ++row.DaysPlayedInWeek;
                ++day;
            }
            row.Days.push_back(totals);
        }
        table.Children.push_back(std::move(row));
    }
    std::stable_sort(table.Notes.begin(), table.Notes.end(),
                     [](const TFileNote& a, const TFileNote& b) { return a.File < b.File; });
    return table;
}

TRecordFileRead TClassReader::ReadChild(const std::string& file) const {
    TRecordFileRead result;
    result.Found = true;
    const Descriptor folder(open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0) {
        result.Problem = "the class folder cannot be opened (" + Reason(errno) + ")";
        return result;
    }
    const Descriptor fd(OpenEntry(folder.Get(), file));
    if (fd.Get() < 0) {
        if (errno == ENOENT) {
            result.Found = false;
        } else if (errno == ELOOP) {
            result.Problem = "it is a symbolic link, which is not followed";
        } else {
            result.Problem = "the file cannot be opened for reading (" + Reason(errno) + ")";
        }
        return result;
    }
    struct stat status {};
    if (fstat(fd.Get(), &status) != 0) {
        result.Problem = Reason(errno);
    } else if (S_ISDIR(status.st_mode)) {
        result.Problem = "a folder stands where the file should be";
    } else if (!S_ISREG(status.st_mode)) {
        result.Problem = "it is not an ordinary file";
    } else if (status.st_size > limit_) {
        result.Problem = "it is larger than " + std::to_string(limit_ / (1024 * 1024)) + " MB";
    }
    if (!result.Problem.empty()) return result;
    std::string text(static_cast<size_t>(status.st_size), '\0');
    size_t got = 0;
    while (got < text.size()) {
        const ssize_t n =
            pread(fd.Get(), text.data() + got, text.size() - got, static_cast<off_t>(got));
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            result.Problem = "the file cannot be read (" + Reason(errno) + ")";
            return result;
        }
        got += static_cast<size_t>(n);
    }
    text.resize(got);
    result.Record = ReadRecord(text);
    return result;
}
