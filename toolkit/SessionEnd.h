// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QSocketNotifier;

// The desktop ending the program from outside, which would otherwise end it without a word to
// its windows. While a TSessionEnd lives:
//
// - SIGTERM (a logout, a shutdown, the service manager) and SIGHUP (the terminal it was started
//   from closed) no longer end the program where it stands: `ended` runs once, on the game's
//   thread, from the event loop, and is expected to close the program as the player would. The
//   signal handler itself only writes a byte into a pipe that the event loop watches. A signal
//   the program was started ignoring (nohup) stays ignored.
// - The display's connection lost (the X server or the Wayland compositor gone, as at a logout)
//   ends the program within the toolkit: its platform plugin says so in one warning and then
//   calls exit() (X11) or _exit() (Wayland), so no event loop, close event, aboutToQuit or
//   post routine runs, and on Wayland no atexit handler either. The warning is the last moment
//   that comes on both: `displayLost` runs then, once, on whichever thread found the loss, and
//   the program ends when it returns. A second thread finding the loss meanwhile waits for it.
//   It must not touch the display; files are fine.
//
// One at a time. Destroyed, it puts the signals' handling and the message handler back as it
// found them.
class TSessionEnd : public QObject {
    Q_OBJECT
public:
    TSessionEnd(std::function<void()> ended, std::function<void()> displayLost);
    ~TSessionEnd() override;
    TSessionEnd(const TSessionEnd&) = delete;
    TSessionEnd& operator=(const TSessionEnd&) = delete;

    // Whether a message of the toolkit is its last word before it ends the program for a lost
    // display.
    static bool SaysDisplayLost(const QString& message);

private:
    void SignalCame();

    std::function<void()> ended_;
    QSocketNotifier* notifier_ = nullptr;
    bool endedTold_ = false;
};
