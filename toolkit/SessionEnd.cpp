// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SessionEnd.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QtGlobal>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <mutex>

namespace {

constexpr std::array<int, 2> Watched = {SIGTERM, SIGHUP};

// Made once and never closed: a handler still running on another thread as a TSessionEnd goes
// writes into this pipe, never into a descriptor that has meanwhile been reused.
int SignalPipe[2] = {-1, -1};
std::array<struct sigaction, Watched.size()> PreviousActions{};
std::array<bool, Watched.size()> Caught{};

// Only what is async-signal-safe: the event loop does the rest.
void SignalHandler(int signal) {
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    // A pipe full of unread bytes already says what this one would.
    [[maybe_unused]] const ssize_t written = write(SignalPipe[1], &byte, 1);
    errno = saved;
}

std::mutex LostMutex;
std::function<void()> DisplayLost;
bool DisplayLostTold = false;
QtMessageHandler PreviousHandler = nullptr;

void WatchMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg && TSessionEnd::SaysDisplayLost(message)) {
        // Held until the callback returns: the toolkit ends the program as soon as the thread
        // that found the loss first is back from here.
        const std::lock_guard lock(LostMutex);
        if (DisplayLost && !DisplayLostTold) {
            DisplayLostTold = true;
            try {
                DisplayLost();
            } catch (...) {
                // The program ends all the same; the message below still says why.
            }
        }
    }
    PreviousHandler(type, context, message);
}

}  // namespace

TSessionEnd::TSessionEnd(std::function<void()> ended, std::function<void()> displayLost)
    : ended_(std::move(ended)) {
    {
        const std::lock_guard lock(LostMutex);
        DisplayLost = std::move(displayLost);
        DisplayLostTold = false;
    }
    PreviousHandler = qInstallMessageHandler(WatchMessages);

    if (SignalPipe[0] < 0 && pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("The end of the session cannot be watched for (no pipe): %s", strerror(errno));
        return;
    }
    notifier_ = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TSessionEnd::SignalCame);
    for (size_t i = 0; i < Watched.size(); ++i) {
        struct sigaction current {};
        sigaction(Watched[i], nullptr, &current);
        if (current.sa_handler == SIG_IGN) continue;
        struct sigaction caught {};
        caught.sa_handler = SignalHandler;
        sigemptyset(&caught.sa_mask);
        // The event loop's own system calls go on as if nothing had come.
        caught.sa_flags = SA_RESTART;
        Caught[i] = sigaction(Watched[i], &caught, &PreviousActions[i]) == 0;
    }
}

TSessionEnd::~TSessionEnd() {
    for (size_t i = 0; i < Watched.size(); ++i) {
        if (Caught[i]) sigaction(Watched[i], &PreviousActions[i], nullptr);
        Caught[i] = false;
    }
    qInstallMessageHandler(PreviousHandler);
    const std::lock_guard lock(LostMutex);
    DisplayLost = nullptr;
}

bool TSessionEnd::SaysDisplayLost(const QString& message) {
    // Qt 6's X11 plugin begins both of its words with the first (from its event dispatch, and
    // from Xlib's I/O error handler); its Wayland client says the second when the compositor
    // went, the third for any other error of the connection.
    static const std::array<QLatin1String, 3> Beginnings = {
        QLatin1String("The X11 connection broke"), QLatin1String("The Wayland connection broke"),
        QLatin1String("The Wayland connection experienced a fatal error")};
    for (const QLatin1String& beginning : Beginnings) {
        if (message.startsWith(beginning)) return true;
    }
    return false;
}

void TSessionEnd::SignalCame() {
    char bytes[64];
    while (read(SignalPipe[0], bytes, sizeof bytes) > 0) {
    }
    if (endedTold_) return;
    endedTold_ = true;
    ended_();
}
