// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RecordFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

std::string Reason(int error) { return std::strerror(error); }

// Said alike by the writer and the reader.
constexpr const char* FolderInItsPlace = "a folder stands where the file should be";
constexpr const char* NotAnOrdinaryFile = "it is not an ordinary file";

// Makes every missing folder of `folder`, each readable by its owner only: the record says when
// a child played. Returns 0 or the error.
int MakeFolders(const std::string& folder) {
    for (size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    }
    struct stat status {};
    if (stat(folder.c_str(), &status) != 0) return errno;
    return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
}

// A file over its size limit sends SIGXFSZ, which ends the program unless it is ignored; ignored,
// the write fails with EFBIG instead, and the game goes on.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGXFSZ, &ignore, &previous_);
    }
    ~FileSizeSignalIgnored() { sigaction(SIGXFSZ, &previous_, nullptr); }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction previous_ {};
};

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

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

bool TRecordFile::AppendText(const std::string& text) {
    const size_t slash = path_.rfind('/');
    const std::string folder = path_.substr(0, slash == std::string::npos ? 0 : slash);
    if (!folder.empty()) {
        if (const int error = MakeFolders(folder)) {
            return Fail("the folder " + folder + " cannot be made (" + Reason(error) + ")");
        }
    }

    // Read as well as written: the last byte says whether a line was left torn. Not blocking,
    // so that a pipe someone put in the file's place cannot hold the game up.
    const FileDescriptor file(
        open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600));
    if (file.Get() < 0) {
        if (errno == EISDIR) return Fail(FolderInItsPlace);
        return Fail("the file cannot be opened for writing (" + Reason(errno) + ")");
    }
    struct stat status {};
    if (fstat(file.Get(), &status) != 0) return Fail(Reason(errno));
    if (!S_ISREG(status.st_mode)) return Fail(NotAnOrdinaryFile);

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
    const auto deadline = std::chrono::steady_clock::now() + lockLimit_;
    while (true) {
        if (!ofdLocked) {
            ofdLocked = fcntl(file.Get(), F_OFD_SETLK, &lock) == 0;
            if (!ofdLocked && errno != EAGAIN && errno != EACCES && errno != EINTR) {
                return Fail("the file cannot be locked (" + Reason(errno) + ")");
            }
        }
        if (ofdLocked && !flockLocked) {
            flockLocked = flock(file.Get(), LOCK_EX | LOCK_NB) == 0;
            if (!flockLocked && errno != EWOULDBLOCK && errno != EINTR) {
                return Fail("the file cannot be locked (" + Reason(errno) + ")");
            }
        }
        if (ofdLocked && flockLocked) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            char limit[32];
            std::snprintf(limit, sizeof limit, "%g s", lockLimit_.count() / 1000.0);
            return Fail(std::string("another program held its lock for more than ") + limit);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    // What lies at the end is known only under the lock.
    if (fstat(file.Get(), &status) != 0) return Fail(Reason(errno));
    std::string bytes;
    if (status.st_size == 0) {
        bytes = RecordHeader();
    } else {
        char last = '\n';
        if (pread(file.Get(), &last, 1, status.st_size - 1) == 1 && last != '\n') {
            // A line torn by a full disk or a power cut: it stays as it is, and ends here, so
            // that it spoils no whole line.
            bytes = "\r\n";
        }
    }
    bytes += text;

    ssize_t written;
    {
        const FileSizeSignalIgnored ignored;
        do {
            written = write(file.Get(), bytes.data(), bytes.size());
        } while (written < 0 && errno == EINTR);
    }
    if (written < 0) {
        if (errno == ENOSPC || errno == EDQUOT) return Fail("the disk is full");
        if (errno == EFBIG) return Fail("the file has reached the largest size allowed");
        return Fail("the line cannot be written (" + Reason(errno) + ")");
    }
    if (static_cast<size_t>(written) != bytes.size()) {
        return Fail("the disk is full; only part of a line was written");
    }
    if (fsync(file.Get()) != 0) return Fail("the line cannot be flushed (" + Reason(errno) + ")");
    if (status.st_size == 0 && !folder.empty()) {
        // A new file: its name in the folder must reach the disk as well.
        const FileDescriptor directory(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (directory.Get() >= 0) fsync(directory.Get());
    }
    return true;
}

TRecordFileRead ReadRecordFile(const std::string& path) {
    TRecordFileRead result;
    // Not blocking, so that a pipe in the file's place cannot hold the reader up; its kind is
    // looked at before a byte is read.
    const FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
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
