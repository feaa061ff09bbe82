// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ClassCopy.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>

#include "PracticeRecord.h"

namespace {

constexpr std::string_view MarkerFirstLine = "sorimba class marker 1";
constexpr std::chrono::milliseconds ClassLockEvery{25};

std::string Reason(int error) { return std::strerror(error); }

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

void FlushFolder(const std::string& folder) {
    const TFileDescriptor directory(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Get() >= 0) fsync(directory.Get());
}

template <typename Int>
std::optional<Int> Number(std::string_view text) {
    Int value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

bool ReadAll(int fd, off_t from, off_t to, std::string& bytes) {
    bytes.resize(static_cast<size_t>(to - from));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got =
            pread(fd, bytes.data() + done, bytes.size() - done, from + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

std::string WithoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return std::string(line);
}

// The last line of the file that has its line end, without it; nothing when there is none.
std::optional<std::string> LastWholeLine(int fd, off_t size) {
    for (off_t window = 4096;; window *= 4) {
        const off_t from = size > window ? size - window : 0;
        std::string tail;
        if (!ReadAll(fd, from, size, tail)) return std::nullopt;
        const size_t end = tail.rfind('\n');
        if (end == std::string::npos) {
            if (from == 0) return std::nullopt;
            continue;
        }
        const size_t start = end == 0 ? std::string::npos : tail.rfind('\n', end - 1);
        if (start == std::string::npos && from > 0) continue;
        const size_t first = start == std::string::npos ? 0 : start + 1;
        return WithoutLineEnd(std::string_view(tail).substr(first, end - first));
    }
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string MarkerAside(const std::string& marker) { return marker + ".new"; }

}  // namespace

std::string ClassMarkerText(const TClassMarker& marker) {
    return std::string(MarkerFirstLine) + "\nsent=" + std::to_string(marker.Sent) +
           "\nclass-size=" + std::to_string(marker.ClassSize) +
           "\nsource=" + std::to_string(marker.SourceFile) + "\nheader=" + marker.Header +
           "\nclass=" + marker.ClassFile + "\n";
}

std::optional<TClassMarker> ReadClassMarker(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string line;
    if (!std::getline(in, line) || line != MarkerFirstLine) return std::nullopt;
    TClassMarker marker;
    int found = 0;
    while (std::getline(in, line)) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos) return std::nullopt;
        const std::string_view key = std::string_view(line).substr(0, equals);
        const std::string_view value = std::string_view(line).substr(equals + 1);
        if (key == "sent") {
            const auto sent = Number<off_t>(value);
            if (!sent || *sent < 0) return std::nullopt;
            marker.Sent = *sent;
        } else if (key == "class-size") {
            const auto size = Number<off_t>(value);
            if (!size || *size < -1) return std::nullopt;
            marker.ClassSize = *size;
        } else if (key == "source") {
            const auto inode = Number<uint64_t>(value);
            if (!inode) return std::nullopt;
            marker.SourceFile = *inode;
        } else if (key == "header") {
            marker.Header = std::string(value);
        } else if (key == "class") {
            marker.ClassFile = std::string(value);
        } else {
            continue;
        }
        ++found;
    }
    if (found != 5 || marker.ClassFile.empty()) return std::nullopt;
    return marker;
}

std::string WriteClassMarker(const std::string& path, const TClassMarker& marker) {
    const std::string folder = FolderOf(path);
    if (const int error = MakeRecordFolders(folder)) {
        return "the folder " + folder + " cannot be made (" + Reason(error) + ")";
    }
    // Written aside under one name, which a crash leaves for the next write to take over. The
    // aside's own lock keeps two programs from writing it at once; the one that waited takes the
    // name afresh, since the aside it waited on has become the marker.
    const std::string aside = MarkerAside(path);
    for (int attempt = 0;; ++attempt) {
        const TFileDescriptor file(
            open(aside.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (file.Get() < 0) return aside + " cannot be written (" + Reason(errno) + ")";
        if (flock(file.Get(), LOCK_EX) != 0)
            return aside + " cannot be locked (" + Reason(errno) + ")";
        struct stat status {};
        struct stat named {};
        if (fstat(file.Get(), &status) != 0 || stat(aside.c_str(), &named) != 0 ||
            !SameFile(status, named)) {
            if (attempt < 5) continue;
            return aside + " keeps being replaced";
        }
        if (ftruncate(file.Get(), 0) != 0 || !WriteAll(file.Get(), ClassMarkerText(marker)) ||
            fsync(file.Get()) != 0) {
            return aside + " cannot be written (" + Reason(errno) + ")";
        }
        ReachRecordStep(RecordStep::MarkerWrittenAside);
        if (rename(aside.c_str(), path.c_str()) != 0) {
            return path + " cannot be replaced (" + Reason(errno) + ")";
        }
        ReachRecordStep(RecordStep::MarkerMoved);
        FlushFolder(folder);
        return {};
    }
}

TClassSender::TClassSender(TClassPlan plan, std::chrono::milliseconds lockLimit)
    : plan_(std::move(plan)), lockLimit_(lockLimit) {
    while (plan_.Folder.size() > 1 && plan_.Folder.back() == '/') plan_.Folder.pop_back();
}

std::string TClassSender::ClassFile() const { return plan_.Folder + "/" + plan_.Stem + ".csv"; }
std::string TClassSender::RecordMarker() const {
    return plan_.StateFolder + "/class/" + plan_.Stem + ".sent";
}
std::string TClassSender::Outbox() const {
    return plan_.StateFolder + "/class/" + plan_.Stem + ".outbox.csv";
}
std::string TClassSender::SetAside() const {
    return plan_.StateFolder + "/class/" + plan_.Stem + ".sending.csv";
}
std::string TClassSender::SetAsideMarker() const {
    return plan_.StateFolder + "/class/" + plan_.Stem + ".sending.sent";
}

std::string TClassSender::StartRecordMarker() {
    if (recordMarkerStarted_) return {};
    const auto marker = ReadClassMarker(RecordMarker());
    if (!marker || marker->ClassFile != ClassFile()) {
        // A first class folder, or another one: it gets the boards from now on, not the family's
        // earlier ones.
        TClassMarker fresh;
        fresh.ClassFile = ClassFile();
        const TFileDescriptor record(
            open(plan_.HomeRecord.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        if (record.Get() >= 0) {
            struct stat status {};
            if (fstat(record.Get(), &status) != 0) return Reason(errno);
            fresh.Sent = status.st_size;
            fresh.SourceFile = status.st_ino;
            fresh.Header = LastHeaderIn(record.Get(), 0, status.st_size).value_or("");
        } else if (errno != ENOENT) {
            return plan_.HomeRecord + " cannot be read (" + Reason(errno) + ")";
        }
        if (std::string failure = WriteClassMarker(RecordMarker(), fresh); !failure.empty()) {
            return failure;
        }
        ReachRecordStep(RecordStep::MarkerStarted);
    }
    recordMarkerStarted_ = true;
    return {};
}

std::string TClassSender::Send(std::vector<std::string>& direct, std::string& warning) {
    const std::string& folder = plan_.Folder;
    const std::string name = plan_.Stem + ".csv";
    // Entered without following a link: the folder that is checked is the folder written to.
    // Only entered, never read: a drop box lets children in without letting them list it.
    const TFileDescriptor directory(
        open(folder.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (directory.Get() < 0) {
        const int error = errno;
        struct stat link {};
        if (error == ENOENT) return "it does not exist";
        if (error == ELOOP || (lstat(folder.c_str(), &link) == 0 && S_ISLNK(link.st_mode))) {
            char target[4096];
            const ssize_t length = readlink(folder.c_str(), target, sizeof target - 1);
            const std::string to = length > 0 ? std::string(target, length) : "somewhere else";
            return "it is a symbolic link (to " + to +
                   "), which could be turned to send the boards elsewhere; name the folder itself";
        }
        if (error == ENOTDIR) return "it is not a folder";
        return "it cannot be entered (" + Reason(error) + ")";
    }
    struct stat folderStatus {};
    if (fstat(directory.Get(), &folderStatus) != 0) return Reason(errno);

    for (int attempt = 0;; ++attempt) {
        constexpr int Flags = O_RDWR | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
        int fd = openat(directory.Get(), name.c_str(), Flags);
        bool created = false;
        if (fd < 0 && errno == ENOENT) {
            // Made here and nowhere else: never a file someone else put in its place.
            fd = openat(directory.Get(), name.c_str(), Flags | O_CREAT | O_EXCL, 0640);
            created = fd >= 0;
            if (fd < 0 && errno == EEXIST && attempt < 3) continue;
        }
        const TFileDescriptor file(fd);
        if (file.Get() < 0) {
            const int error = errno;
            if (error == ELOOP)
                return name + " there is a symbolic link; nothing is written through one";
            if (error == EISDIR) return "a folder stands where " + name + " should be";
            if (error == EROFS) return "it is read-only";
            if (error == ENOSPC || error == EDQUOT) return "the disk is full";
            return name + " cannot be written there (" + Reason(error) + ")";
        }
        struct stat status {};
        if (fstat(file.Get(), &status) != 0) return Reason(errno);
        if (!S_ISREG(status.st_mode)) return name + " there is not an ordinary file";
        if (status.st_uid != geteuid()) {
            return name +
                   " there belongs to another user, who could read the boards; nothing is written "
                   "into it";
        }
        if (created || status.st_gid != folderStatus.st_gid || (status.st_mode & 0007) != 0) {
            // The teachers' group reads it and nobody else does, whatever the umask: the group
            // is the folder's, which a setgid folder gives every new file.
            if (status.st_gid != folderStatus.st_gid &&
                fchown(file.Get(), static_cast<uid_t>(-1), folderStatus.st_gid) != 0) {
                fchmod(file.Get(), 0600);
                warning = "it does not give its group to new files (chmod g+s), and " + name +
                          " could not be given it: nobody but the child can read it";
            } else {
                fchmod(file.Get(), 0640);
            }
            if (created) {
                // The new name reaches the server's disk with the folder, where the folder can
                // be read; a drop box's server keeps it without being asked (NFS creates a file
                // synchronously).
                const TFileDescriptor readable(
                    openat(directory.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
                if (readable.Get() >= 0) fsync(readable.Get());
            }
        }
        // Each try is a request to the file server: seldom, since only the same child on another
        // computer, or a teacher's script, ever holds this file.
        if (std::string failure = LockRecordFile(file.Get(), lockLimit_, ClassLockEvery);
            !failure.empty()) {
            return name + ": " + failure;
        }
        // Moved away (a teacher's archive) while this program waited for the lock: start again
        // with the file the name now gives.
        struct stat named {};
        if (fstatat(directory.Get(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            !SameFile(named, status)) {
            if (attempt < 3) continue;
            return name + " there keeps being replaced";
        }
        if (status.st_ino != classFile_) {
            classFile_ = status.st_ino;
            seen_ = {};
        }
        ReachRecordStep(RecordStep::ClassLocked);

        if (std::string failure = SendFrom(file.Get(), plan_.HomeRecord, RecordMarker(), false);
            !failure.empty()) {
            return failure;
        }
        if (std::string failure = SendOutbox(file.Get()); !failure.empty()) return failure;
        while (!direct.empty()) {
            off_t size = 0;
            if (std::string failure = AppendLocked(file.Get(), {}, direct.front(), seen_, size);
                !failure.empty()) {
                return failure;
            }
            direct.erase(direct.begin());
        }
        return {};
    }
}

std::string TClassSender::SendFrom(int classFile, const std::string& source,
                                   const std::string& markerPath, bool setAside) {
    std::optional<TClassMarker> marker = ReadClassMarker(markerPath);
    if (!marker) {
        // The home record counts only from a marker started before its first line; an outbox
        // set aside is sent whole.
        if (!setAside) return {};
        marker = TClassMarker{ClassFile(), 0, -1, 0, {}};
    }
    TClassMarker progress = *marker;
    if (progress.ClassFile != ClassFile()) {
        // The home record's marker counts for another class folder, until the next board starts
        // one for this folder; what was set aside is this player's and goes here.
        if (!setAside) return {};
        progress.ClassFile = ClassFile();
        progress.ClassSize = -1;
    }

    const TFileDescriptor file(open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0) {
        if (errno == ENOENT) return {};
        return source + " cannot be read (" + Reason(errno) + ")";
    }
    struct stat status {};
    if (fstat(file.Get(), &status) != 0) return Reason(errno);
    if (!setAside && progress.SourceFile != status.st_ino) {
        // The family deleted the record and a new one began: none of the new one was sent.
        if (progress.SourceFile != 0) {
            progress.Sent = 0;
            progress.Header.clear();
        }
        progress.SourceFile = status.st_ino;
    }
    // Shortened by hand: nothing past its end was sent, and nothing before it is sent again.
    if (progress.Sent > status.st_size) progress.Sent = status.st_size;

    std::string text;
    if (!ReadAll(file.Get(), progress.Sent, status.st_size, text)) {
        return source + " cannot be read (" + Reason(errno) + ")";
    }
    for (size_t start = 0;;) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) break;  // a line still being written, or torn
        const std::string line = WithoutLineEnd(std::string_view(text).substr(start, end - start));
        const off_t next = progress.Sent + static_cast<off_t>(end + 1 - start);
        start = end + 1;
        if (IsHeaderLine(line)) {
            progress.Header = line;
            progress.Sent = next;
            continue;
        }
        const std::string header =
            progress.Header.empty() ? RecordHeader() : progress.Header + "\r\n";
        const TRecordRead read = ReadRecord(header + line + "\r\n");
        if (line.empty() || read.Boards.size() != 1 || !plan_.IsPlayer(read.Boards[0].Player)) {
            progress.Sent = next;
            continue;
        }

        struct stat classStatus {};
        if (fstat(classFile, &classStatus) != 0) return Reason(errno);
        off_t size = classStatus.st_size;
        // Sent just before the program was stopped, and not yet counted.
        const bool there = size != progress.ClassSize && LastWholeLine(classFile, size) == line;
        if (!there) {
            const std::string failure = AppendLocked(classFile, header, line + "\r\n", seen_, size);
            if (!failure.empty()) {
                if (!(progress == *marker)) WriteClassMarker(markerPath, progress);
                return failure;
            }
        }
        progress.Sent = next;
        progress.ClassSize = size;
        if (std::string failure = WriteClassMarker(markerPath, progress); !failure.empty()) {
            return failure;
        }
        *marker = progress;
    }
    if (!(progress == *marker)) return WriteClassMarker(markerPath, progress);
    return {};
}

std::string TClassSender::SendOutbox(int classFile) {
    const std::string folder = FolderOf(Outbox());
    for (int round = 0; round < 2; ++round) {
        if (access(SetAside().c_str(), F_OK) == 0) {
            if (std::string failure = SendFrom(classFile, SetAside(), SetAsideMarker(), true);
                !failure.empty()) {
                return failure;
            }
            // The marker goes last: as long as what was set aside is there, so is its marker.
            if (unlink(SetAside().c_str()) != 0 && errno != ENOENT) {
                return SetAside() + " cannot be removed (" + Reason(errno) + ")";
            }
            FlushFolder(folder);
            ReachRecordStep(RecordStep::SentRemoved);
            unlink(SetAsideMarker().c_str());
            unlink(MarkerAside(SetAsideMarker()).c_str());
        }

        // Set the outbox aside, under its lock, so that boards kept meanwhile go into a new one
        // and the one being sent never changes.
        const TFileDescriptor outbox(open(Outbox().c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK));
        if (outbox.Get() < 0) return {};
        if (std::string failure = LockRecordFile(outbox.Get(), lockLimit_); !failure.empty()) {
            return Outbox() + ": " + failure;
        }
        struct stat status {};
        struct stat named {};
        if (fstat(outbox.Get(), &status) != 0 || stat(Outbox().c_str(), &named) != 0 ||
            !SameFile(status, named) || status.st_size == 0) {
            return {};
        }
        struct stat classStatus {};
        if (fstat(classFile, &classStatus) != 0) return Reason(errno);
        if (std::string failure = WriteClassMarker(
                SetAsideMarker(), TClassMarker{ClassFile(), 0, classStatus.st_size, 0, {}});
            !failure.empty()) {
            return failure;
        }
        if (rename(Outbox().c_str(), SetAside().c_str()) != 0) {
            return Outbox() + " cannot be set aside (" + Reason(errno) + ")";
        }
        ReachRecordStep(RecordStep::OutboxMoved);
        FlushFolder(folder);
    }
    return {};
}
