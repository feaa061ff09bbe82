// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RecordFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "PracticeRecord.h"

namespace {

std::string Reason(int error) { return std::strerror(error); }

// Said alike by the writer and the reader.
constexpr const char* FolderInItsPlace = "a folder stands where the file should be";
constexpr const char* NotAnOrdinaryFile = "it is not an ordinary file";

// A file over its size limit sends SIGXFSZ, which ends the program unless it is ignored; ignored,
// the write fails with EFBIG instead, and the game goes on. The disposition is the process's, and
// more than one thread writes: the first to start ignores it and the last to finish restores it.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored() {
        const std::lock_guard<std::mutex> lock(Mutex());
        if (Writers()++ == 0) {
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            sigemptyset(&ignore.sa_mask);
            sigaction(SIGXFSZ, &ignore, &Previous());
        }
    }
    ~FileSizeSignalIgnored() {
        const std::lock_guard<std::mutex> lock(Mutex());
        if (--Writers() == 0) sigaction(SIGXFSZ, &Previous(), nullptr);
    }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
    static int& Writers() {
        static int writers = 0;
        return writers;
    }
    static struct sigaction& Previous() {
        static struct sigaction previous {};
        return previous;
    }
};

}  // namespace

int MakeRecordFolders(const std::string& folder) {
    for (size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    }
    struct stat status {};
    if (stat(folder.c_str(), &status) != 0) return errno;
    return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
}

TFileDescriptor::~TFileDescriptor() {
    if (fd_ >= 0) close(fd_);
}

TRecordFile::Report ReportOnStandardError() {
    return [](const std::string& message) {
        std::fprintf(stderr, "sorimba: %s\n", message.c_str());
        std::fflush(stderr);
    };
}

TRecordFile::TRecordFile(std::string path, Report report, std::chrono::milliseconds lockLimit)
    : path_(std::move(path)), report_(std::move(report)), lockLimit_(lockLimit) {}

void TRecordFile::Append(const TBoardLine& line) { AppendText(FormatBoardLine(line)); }

bool TRecordFile::Fail(const std::string& reason) {
    if (!reported_) {
        reported_ = true;
        report_("the practice record could not be kept in " + path_ + ": " + reason +
                "; the game goes on without it");
    }
    return false;
}

namespace {

std::atomic<RecordStepHook> StepHook{nullptr};

}  // namespace

void SetRecordStepHook(RecordStepHook hook) { StepHook = hook; }

void ReachRecordStep(RecordStep step) {
    if (const RecordStepHook hook = StepHook) hook(step);
}

std::optional<std::string> LastHeaderIn(int fd, off_t from, off_t end) {
    // A header is a short line: a longer one is a board, or a note typed in by hand.
    constexpr size_t LongestHeader = 4096;
    std::optional<std::string> header;
    std::string line;
    bool lineTooLong = false;
    std::string chunk(std::min<off_t>(1 << 16, end - from), '\0');
    for (off_t at = from; at < end;) {
        const ssize_t got = pread(fd, chunk.data(), std::min<off_t>(chunk.size(), end - at), at);
        if (got <= 0) break;
        for (ssize_t i = 0; i < got; ++i) {
            if (chunk[i] == '\n') {
                if (!lineTooLong && IsHeaderLine(line)) {
                    header = line;
                    if (header->ends_with('\r')) header->pop_back();
                }
                line.clear();
                lineTooLong = false;
            } else if (!lineTooLong) {
                line += chunk[i];
                lineTooLong = line.size() > LongestHeader;
            }
        }
        at += got;
    }
    return header;
}

std::string LockRecordFile(int fd, std::chrono::milliseconds limit,
                           std::chrono::milliseconds every) {
    // Two locks, so that whatever another program honours, it finds one held. An
    // open-file-description fcntl lock, the one earlier versions took alone: it belongs to this
    // opening of the file, so that no other opening of it in this program (a reader, a test) can
    // drop it by closing, and it conflicts with the fcntl and lockf locks of every other program
    // and, through the network file system, every other computer. And a flock lock, the one
    // flock(1) and scripts take, which on Linux is apart from fcntl locks and blind to them.
    //
    // Over NFS the client makes a flock lock into a whole-file fcntl lock whose owner, as the
    // OFD lock's, is the open file description: on this one descriptor the second lock is one
    // its owner already holds and cannot conflict with the first (on two descriptors they
    // would). The fcntl lock comes first, as before, so that two games still queue on it and
    // only a script's lock is waited for under it. Neither is waited for blocked: both are
    // tried until the limit, so a program taking them the other way round costs a board at
    // most, never a hang.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    bool ofdLocked = false;
    bool flockLocked = false;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        if (!ofdLocked) {
            ofdLocked = fcntl(fd, F_OFD_SETLK, &lock) == 0;
            if (!ofdLocked && errno != EAGAIN && errno != EACCES && errno != EINTR) {
                return "the file cannot be locked (" + Reason(errno) + ")";
            }
        }
        if (ofdLocked && !flockLocked) {
            flockLocked = flock(fd, LOCK_EX | LOCK_NB) == 0;
            if (!flockLocked && errno != EWOULDBLOCK && errno != EINTR) {
                return "the file cannot be locked (" + Reason(errno) + ")";
            }
        }
        if (ofdLocked && flockLocked) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%g s", limit.count() / 1000.0);
            return std::string("another program held its lock for more than ") + seconds;
        }
        // Often, by default: a program appending line after line lets go of the lock only for
        // the moment between two appends, and a waiter that looks seldom never sees it free.
        std::this_thread::sleep_for(every);
    }
    return {};
}

std::string AppendLocked(int fd, std::string_view header, std::string_view text, THeaderSeen& seen,
                         off_t& size) {
    // What lies at the end is known only under the lock.
    struct stat status {};
    if (fstat(fd, &status) != 0) return Reason(errno);
    size = status.st_size;
    const std::string ownHeader = RecordHeader();
    std::string headerLine(header.empty() ? std::string_view(ownHeader) : header);
    if (!headerLine.ends_with('\n')) headerLine += "\r\n";
    std::string bytes;
    if (status.st_size == 0) {
        seen = {};
        bytes = headerLine;
    } else {
        char last = '\n';
        if (pread(fd, &last, 1, status.st_size - 1) == 1 && last != '\n') {
            // A line torn by a full disk or a power cut: it stays as it is, and ends here, so
            // that it spoils no whole line.
            bytes = "\r\n";
        }
        // Only what was added since this program last looked needs reading: once per run, the
        // whole file.
        const off_t from = seen.End >= 0 && seen.End <= status.st_size ? seen.End : 0;
        if (from == 0) seen.Header.clear();
        if (from < status.st_size) {
            if (auto lastHeader = LastHeaderIn(fd, from, status.st_size)) {
                seen.Header = std::move(*lastHeader);
            }
        }
        seen.End = status.st_size;
        // Lines without a header line before them are read in this version's order.
        const std::string& inEffect = seen.Header.empty() ? ownHeader : seen.Header;
        if (!SameHeader(inEffect, headerLine)) bytes += headerLine;
    }
    bytes += text;

    ssize_t written;
    {
        const FileSizeSignalIgnored ignored;
        do {
            written = write(fd, bytes.data(), bytes.size());
        } while (written < 0 && errno == EINTR);
    }
    if (written < 0) {
        if (errno == ENOSPC || errno == EDQUOT) return "the disk is full";
        if (errno == EFBIG) return "the file has reached the largest size allowed";
        return "the line cannot be written (" + Reason(errno) + ")";
    }
    size += written;
    ReachRecordStep(RecordStep::Written);
    if (static_cast<size_t>(written) != bytes.size()) {
        seen.End = -1;
        return "the disk is full; only part of a line was written";
    }
    if (fsync(fd) != 0) return "the line cannot be flushed (" + Reason(errno) + ")";
    seen.End = size;
    seen.Header = headerLine.substr(0, headerLine.find_last_not_of("\r\n") + 1);
    return {};
}

bool TRecordFile::AppendText(const std::string& text, std::string_view header) {
    const size_t slash = path_.rfind('/');
    const std::string folder = path_.substr(0, slash == std::string::npos ? 0 : slash);
    if (!folder.empty()) {
        if (const int error = MakeRecordFolders(folder)) {
            return Fail("the folder " + folder + " cannot be made (" + Reason(error) + ")");
        }
    }

    // The file that is locked must be the one the path names once the lock is held: another
    // program may have moved it aside or deleted it while this one waited.
    for (int attempt = 0;; ++attempt) {
        // Read as well as written: the last byte says whether a line was left torn. Not
        // blocking, so that a pipe someone put in the file's place cannot hold the game up.
        const TFileDescriptor file(
            open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600));
        if (file.Get() < 0) {
            if (errno == EISDIR) return Fail(FolderInItsPlace);
            return Fail("the file cannot be opened for writing (" + Reason(errno) + ")");
        }
        struct stat status {};
        if (fstat(file.Get(), &status) != 0) return Fail(Reason(errno));
        if (!S_ISREG(status.st_mode)) return Fail(NotAnOrdinaryFile);

        if (const std::string failure = LockRecordFile(file.Get(), lockLimit_); !failure.empty()) {
            return Fail(failure);
        }
        struct stat named {};
        if (stat(path_.c_str(), &named) != 0 || named.st_dev != status.st_dev ||
            named.st_ino != status.st_ino) {
            if (attempt < 5) continue;
            return Fail("another program keeps replacing it");
        }

        off_t size = 0;
        if (const std::string failure = AppendLocked(file.Get(), header, text, seen_, size);
            !failure.empty()) {
            return Fail(failure);
        }
        if (status.st_size == 0 && !folder.empty()) {
            // A new file: its name in the folder must reach the disk as well.
            const TFileDescriptor directory(
                open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (directory.Get() >= 0) fsync(directory.Get());
        }
        return true;
    }
}

TRecordFileRead ReadRecordFile(const std::string& path) {
    TRecordFileRead result;
    // Not blocking, so that a pipe in the file's place cannot hold the reader up; its kind is
    // looked at before a byte is read.
    const TFileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.Get() < 0) {
        // No file: nothing has been played yet.
        if (errno == ENOENT) return result;
        result.Found = true;
        result.Problem = "the file cannot be opened for reading (" + Reason(errno) + ")";
        return result;
    }
    result.Found = true;
    struct stat status {};
    if (fstat(file.Get(), &status) != 0) {
        result.Problem = Reason(errno);
        return result;
    }
    if (S_ISDIR(status.st_mode)) {
        result.Problem = FolderInItsPlace;
        return result;
    }
    if (!S_ISREG(status.st_mode)) {
        result.Problem = NotAnOrdinaryFile;
        return result;
    }
    std::string text;
    text.reserve(static_cast<size_t>(status.st_size));
    char buffer[65536];
    while (true) {
        const ssize_t n = read(file.Get(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            result.Problem = "the file cannot be read (" + Reason(errno) + ")";
            return result;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    result.Record = ReadRecord(text);
    return result;
}
