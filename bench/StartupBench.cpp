// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up of the game against the empty window: from the fork of the process to its first
// painted frame, the processor time it took to get there, and the peak resident memory the kernel
// counted for it, both at that frame and after the program has run on for a while (work put off
// until after the first frame counts there), the programs alternated in one run, on the
// offscreen platform and on an X server of its own (Xvfb). Prints medians and the game's ratio
// and difference to the other programs; it never passes or fails.
//
//   sorimba_bench_startup [--runs N] [--settle-ms MS] [--idle-ms MS] [--platform P]
//                         [--program PATH] [--baseline PATH]
//
// --settle-ms is how long each program runs on after its first frame (1000 unless given);
// --idle-ms adds a longer wait, e.g. 60000 to see that a minute of idling adds nothing, and its
// peak as one more column. --platform offscreen or xcb measures on that one only.
// --baseline adds another build of the game to the alternation, to compare before and after a
// change under the same load.
//
// A third program, the empty window showing one caption in the game's font, shows how much of
// the difference any window with text pays for the fonts.
//
// The time to the first frame is wall-clock time and suffers when the machine is busy; the
// ratios are also given as the median of the ratios within each round, where the programs ran
// one right after the other, and the processor time is less sensitive to other load.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Sample {
    double milliseconds = 0;
    double cpuMilliseconds = 0;
    double peakAtFrameMiB = 0;
    double peakSettledMiB = 0;  // at the first time after the frame that was asked for
    double peakMiB = 0;         // at the end, settling and idling included
};

struct Program {
    const char* name;
    std::string path;
    std::vector<std::string> arguments;
    std::vector<Sample> samples;
    std::vector<int> rounds;  // the round of each sample
};

long long Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

// The environment of this process with the given variables replaced or added.
std::vector<std::string> Environment(const std::vector<std::string>& overrides) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable(*entry);
        const std::string name = variable.substr(0, variable.find('='));
        const bool replaced =
            std::any_of(overrides.begin(), overrides.end(),
                        [&](const std::string& o) { return o.rfind(name + "=", 0) == 0; });
        if (!replaced) result.push_back(variable);
    }
    result.insert(result.end(), overrides.begin(), overrides.end());
    return result;
}

bool RunOnce(const Program& program, const std::vector<std::string>& environment, Sample& sample) {
    std::vector<char*> envp;
    for (const std::string& variable : environment)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    std::vector<char*> argv = {const_cast<char*>(program.path.c_str())};
    for (const std::string& argument : program.arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return false;
    const long long started = Now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        execve(program.path.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const size_t at = text.find("first-paint ");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos) return false;
    char* rest = nullptr;
    const long long painted = std::strtoll(text.c_str() + at + 12, &rest, 10);
    const long peakAtFrameKiB = std::strtol(rest, &rest, 10);
    const long long cpuMicroseconds = std::strtoll(rest, nullptr, 10);
    sample.milliseconds = static_cast<double>(painted - started) / 1e6;
    sample.cpuMilliseconds = static_cast<double>(cpuMicroseconds) / 1e3;
    sample.peakAtFrameMiB = static_cast<double>(peakAtFrameKiB) / 1024.0;
    sample.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    // The peaks the program printed after its frame, the first settled and the last at the
    // end, all read the same way as the one at the frame.
    bool first = true;
    for (size_t settled = text.find("settled ", at); settled != std::string::npos;
         settled = text.find("settled ", settled + 8)) {
        std::strtol(text.c_str() + settled + 8, &rest, 10);
        sample.peakMiB = static_cast<double>(std::strtol(rest, nullptr, 10)) / 1024.0;
        if (first) sample.peakSettledMiB = sample.peakMiB;
        first = false;
    }
    if (first) sample.peakSettledMiB = sample.peakMiB;
    return true;
}

double Quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    const double index = q * static_cast<double>(values.size() - 1);
    const auto low = static_cast<size_t>(index);
    const size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (index - static_cast<double>(low));
}

std::vector<double> Field(const std::vector<Sample>& samples, double Sample::*field) {
    std::vector<double> values;
    for (const Sample& s : samples) values.push_back(s.*field);
    return values;
}

// An X server of our own; its display number arrives on a pipe once it is ready.
pid_t StartXvfb(std::string& display) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        const std::string fd = std::to_string(ready[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
               "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    std::string number;
    char c;
    while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (number.empty()) return -1;
    display = ":" + number;
    return pid;
}

// The median over the rounds in which both programs ran of the ratio of their figures.
double PairedRatio(const Program& numerator, const Program& denominator, double Sample::*field) {
    std::vector<double> ratios;
    for (size_t i = 0; i < numerator.samples.size(); ++i) {
        for (size_t j = 0; j < denominator.samples.size(); ++j) {
            if (numerator.rounds[i] == denominator.rounds[j]) {
                ratios.push_back(numerator.samples[i].*field / denominator.samples[j].*field);
            }
        }
    }
    return ratios.empty() ? 0 : Quantile(ratios, 0.5);
}

void Measure(const char* platform, const std::vector<std::string>& environment,
             std::vector<Program>& programs, int runs, bool idling) {
    for (Program& program : programs) {
        program.samples.clear();
        program.rounds.clear();
        // Warm the caches (fonts, libraries) the same for both; no need to idle for that.
        std::vector<std::string> warmEnvironment = environment;
        for (std::string& variable : warmEnvironment) {
            if (variable.rfind("SORIMBA_PROBE_SETTLE_MS=", 0) == 0)
                variable = "SORIMBA_PROBE_SETTLE_MS=0";
        }
        Sample warm;
        for (int i = 0; i < 3; ++i) RunOnce(program, warmEnvironment, warm);
    }
    for (int run = 0; run < runs; ++run) {
        // Alternated, and the order swapped every run, so that drift touches both alike.
        for (size_t k = 0; k < programs.size(); ++k) {
            Program& program = programs[run % 2 == 0 ? k : programs.size() - 1 - k];
            Sample sample;
            if (RunOnce(program, environment, sample)) {
                program.samples.push_back(sample);
                program.rounds.push_back(run);
            } else {
                std::fprintf(stderr, "%s: %s did not report a first paint\n", platform,
                             program.name);
            }
        }
    }
    std::printf("\n%s, %d runs each, alternated\n", platform, runs);
    std::printf("  %-22s %10s %18s %8s %12s %10s%s\n", "", "median ms", "quartiles ms", "CPU ms",
                "peak MiB at", "peak MiB", idling ? "   peak MiB" : "");
    std::printf("  %-22s %10s %18s %8s %12s %10s%s\n", "", "", "", "", "first frame", "settled",
                idling ? "  after idle" : "");
    std::vector<double> ms, cpu, atFrame, settled, idle;
    for (const Program& program : programs) {
        if (program.samples.empty()) return;
        const auto times = Field(program.samples, &Sample::milliseconds);
        ms.push_back(Quantile(times, 0.5));
        cpu.push_back(Quantile(Field(program.samples, &Sample::cpuMilliseconds), 0.5));
        atFrame.push_back(Quantile(Field(program.samples, &Sample::peakAtFrameMiB), 0.5));
        settled.push_back(Quantile(Field(program.samples, &Sample::peakSettledMiB), 0.5));
        idle.push_back(Quantile(Field(program.samples, &Sample::peakMiB), 0.5));
        std::printf("  %-22s %10.1f %8.1f .. %6.1f %8.1f %12.1f %10.1f", program.name, ms.back(),
                    Quantile(times, 0.25), Quantile(times, 0.75), cpu.back(), atFrame.back(),
                    settled.back());
        if (idling) std::printf(" %11.1f", idle.back());
        std::printf("\n");
    }
    // The game is the last program; the first is the empty window, the second the one with a
    // caption.
    const size_t game = programs.size() - 1;
    for (size_t k = 0; k < game; ++k) {
        const char* targets = k == 0   ? " (targets: x 1.15, +8 MiB)"
                              : k == 1 ? " (targets: x 1.05, +3 MiB)"
                                       : "";
        std::printf("  sorimba against %s%s\n", programs[k].name, targets);
        std::printf(
            "    start-up x %.2f (x %.2f within rounds), processor time x %.2f (x %.2f within "
            "rounds)\n",
            ms[game] / ms[k], PairedRatio(programs[game], programs[k], &Sample::milliseconds),
            cpu[game] / cpu[k], PairedRatio(programs[game], programs[k], &Sample::cpuMilliseconds));
        std::printf("    peak memory %+.1f MiB at the first frame, %+.1f MiB settled",
                    atFrame[game] - atFrame[k], settled[game] - settled[k]);
        if (idling) std::printf(", %+.1f MiB after idling", idle[game] - idle[k]);
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 30;
    int settleMs = 1000;
    int idleMs = 0;
    std::string platform = "both";
    std::string game = SORIMBA_BENCH_PROGRAM;
    std::string baseline;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--settle-ms") == 0)
            settleMs = std::max(0, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--idle-ms") == 0) idleMs = std::max(0, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--platform") == 0) platform = argv[i + 1];
        // Another build of the game to measure, or one to measure it against.
        if (std::strcmp(argv[i], "--program") == 0) game = argv[i + 1];
        if (std::strcmp(argv[i], "--baseline") == 0) baseline = argv[i + 1];
    }
    const bool idling = idleMs > settleMs;
    std::vector<Program> programs = {
        {"empty window", SORIMBA_BENCH_EMPTY_WINDOW, {}, {}, {}},
        {"window with a caption", SORIMBA_BENCH_EMPTY_WINDOW, {"--text"}, {}, {}},
        {"sorimba", game, {}, {}, {}}};
    if (!baseline.empty())
        programs.insert(programs.end() - 1, {"baseline build", baseline, {}, {}, {}});
    const std::string preload = std::string("LD_PRELOAD=") + SORIMBA_BENCH_PROBE;
    std::string settle = "SORIMBA_PROBE_SETTLE_MS=" + std::to_string(settleMs);
    if (idling) settle += "," + std::to_string(idleMs);
    std::printf(
        "start-up to the first painted frame, from fork, and the processor time it took; peak "
        "resident memory at that frame, %d ms later",
        settleMs);
    if (idling) std::printf(" and %d ms later", idleMs);
    std::printf("\n");

    if (platform != "xcb") {
        Measure("offscreen", Environment({"QT_QPA_PLATFORM=offscreen", preload, settle}), programs,
                runs, idling);
    }
    if (platform == "offscreen") return 0;

    std::string display;
    const pid_t xvfb = StartXvfb(display);
    if (xvfb <= 0) {
        std::printf("\nxcb: Xvfb did not start; no figures\n");
        return 0;
    }
    Measure(("xcb on Xvfb " + display).c_str(),
            Environment({"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display, preload, settle}), programs,
            runs, idling);
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    return 0;
}
