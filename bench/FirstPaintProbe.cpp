// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Loaded into a program with LD_PRELOAD by the start-up benchmark, the same way into the game
// and into the empty window, so that neither carries measuring code of its own. When the first
// widget has been painted and that frame handed to the window system (the next turn of the
// event loop), it prints the monotonic clock in nanoseconds, the peak resident memory so far and
// the processor time the program has used, and ends the program: on the spot, or after running
// on, so that what a program puts off until after its first frame is counted too.
//
//   SORIMBA_PROBE_SETTLE_MS=1000,60000   print the peak again 1 s and 60 s after the first frame,
//                                        and end at the last of them
//   SORIMBA_PROBE_SMAPS=PREFIX           copy /proc/self/smaps to PREFIX.frame at the first
//                                        frame and to PREFIX.settled just before the end, to see
//                                        where the memory lies, mapping by mapping
//
// Lines printed: "first-paint NANOSECONDS PEAK_KIB CPU_MICROSECONDS", then for each time given
// "settled MILLISECONDS PEAK_KIB".
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// The kernel's high-water mark of resident memory, in KiB.
long PeakResidentKiB() {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return -1;
    char line[256];
    long peak = -1;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) peak = std::atol(line + 6);
    }
    std::fclose(status);
    return peak;
}

long long CpuMicroseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto micro = [](const timeval& t) {
        return static_cast<long long>(t.tv_sec) * 1'000'000LL + t.tv_usec;
    };
    return micro(usage.ru_utime) + micro(usage.ru_stime);
}

void CopySmaps(const char* suffix) {
    const char* prefix = std::getenv("SORIMBA_PROBE_SMAPS");
    if (prefix == nullptr || *prefix == '\0') return;
    FILE* in = std::fopen("/proc/self/smaps", "r");
    FILE* out = std::fopen((std::string(prefix) + suffix).c_str(), "w");
    if (in != nullptr && out != nullptr) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
            std::fwrite(buffer, 1, n, out);
    }
    if (in != nullptr) std::fclose(in);
    if (out != nullptr) std::fclose(out);
}

std::vector<int> SettleTimes() {
    std::vector<int> times;
    const char* text = std::getenv("SORIMBA_PROBE_SETTLE_MS");
    while (text != nullptr && *text != '\0') {
        char* end = nullptr;
        const long milliseconds = std::strtol(text, &end, 10);
        if (end == text) break;
        if (milliseconds > 0) times.push_back(static_cast<int>(milliseconds));
        text = *end == ',' ? end + 1 : end;
    }
    return times;
}

void ReportAndExit() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("first-paint %lld %ld %lld\n",
                static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec,
                PeakResidentKiB(), CpuMicroseconds());
    std::fflush(stdout);
    CopySmaps(".frame");
    const std::vector<int> times = SettleTimes();
    if (times.empty()) _exit(0);
    for (size_t i = 0; i < times.size(); ++i) {
        const int milliseconds = times[i];
        const bool last = i + 1 == times.size();
        QTimer::singleShot(milliseconds, [milliseconds, last] {
            std::printf("settled %d %ld\n", milliseconds, PeakResidentKiB());
            std::fflush(stdout);
            if (!last) return;
            CopySmaps(".settled");
            _exit(0);
        });
    }
}

class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
            seen_ = true;
            QTimer::singleShot(0, [] { ReportAndExit(); });
        }
        return false;
    }

private:
    bool seen_ = false;
};

void Install() { QCoreApplication::instance()->installEventFilter(new FirstPaint); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Install)
