// Loaded into a program with LD_PRELOAD by the start-up benchmark, the same way into the game
// and into the empty window, so that neither carries measuring code of its own. When the first
// widget has been painted and that frame handed to the window system (the next turn of the
// event loop), it prints the monotonic clock in nanoseconds and the peak resident memory so far,
// and ends the program: on the spot, or after SORIMBA_PROBE_SETTLE_MS milliseconds more of
// running, so that what a program puts off until after its first frame is counted too.
//
// With SORIMBA_PROBE_SMAPS=PREFIX it also copies /proc/self/smaps to PREFIX.frame at the first
// frame and to PREFIX.settled just before it ends, to see where the memory lies, mapping by
// mapping.
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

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

void Report() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("first-paint %lld %ld\n",
                static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec,
                PeakResidentKiB());
    std::fflush(stdout);
}

void ReportAndExit() {
    Report();
    CopySmaps(".frame");
    const char* settle = std::getenv("SORIMBA_PROBE_SETTLE_MS");
    const int milliseconds = settle != nullptr ? std::atoi(settle) : 0;
    if (milliseconds <= 0) _exit(0);
    QTimer::singleShot(milliseconds, [] {
        CopySmaps(".settled");
        _exit(0);
    });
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
