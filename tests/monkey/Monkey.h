// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <vector>

class QPushButton;
class QWidget;
class TAboutBox;
class TForm2;
class TForm3;
class TForm4;

// Plays the real windows with a reproducible stream of random input: presses, releases, moves
// and double clicks of every mouse button anywhere (on and off the board, far outside the
// window), the board by keyboard (digits, arrows, Enter, Space, Escape, Tab), the buttons,
// scrolling, the background (settings), whole boards played to the end
// (completion dialog, celebration windows), and timer ticks of every celebration window. The
// modal windows this opens are driven from inside their own event loops. After every event the
// board record's rules must hold and no error box may have appeared.
//
// No timer but the monkey's own ticks here (the caller swallows every other timer event): the
// celebration windows tick when the monkey says, held scroll bars repeat no steps, and both
// clocks (the seconds and the milliseconds that time a typed number's pause and the sleeping
// celebration's ticks) read what the monkey sets, so that one seed always plays the same game.
class Monkey {
public:
    explicit Monkey(uint64_t seed);

    // Plays until at least `events` events have been sent or a rule breaks. True if none broke.
    bool Run(long events);
    // Closes the main window as the player would, and checks what closing must do.
    bool Close();

    long Events() const { return events_; }
    // Writes every event to the file as it is sent.
    void TraceTo(std::FILE* file) { trace_ = file; }
    std::string Summary() const;
    // The rule that broke and the events that led there.
    std::string FailureReport() const;

    // The seconds the program's clock reads.
    static int Seconds();
    // The milliseconds its monotonic clock reads.
    static int64_t Milliseconds();
    // The monkey's own timer, the one timer that must tick during the run: every other timer
    // of the toolkit and the program would make the run depend on how fast the machine is.
    static bool OwnTimer(QObject* receiver);

private:
    struct SettingsPlan {
        int count;  // 10..100, or 0 to leave the count alone
        bool random;
        bool english;
    };

    // Random numbers of our own: the same sequence on every machine and library.
    uint64_t Next();
    int Below(int n);
    bool Chance(int percent) { return Below(100) < percent; }

    // One event at the top level, with no dialog open.
    void Step();
    void MouseOnBoard();
    void MouseInWindow();
    void MouseFarOutside();
    void HandlerWithAnyPosition();
    void ClickMainButton(QPushButton* button, const char* name);
    void Scroll();
    void PressBackground();
    void TickSomeCelebration();
    void PlayBoardToTheEnd();
    void Keyboard();

    // Input through the window under the pointer, as the player gives it.
    enum class Action { Press, Release, Move, DoubleClick, Click };
    // False, and nothing sent, for a press on the main window's close button before the end.
    bool Mouse(QWidget* widget, QPoint at, Action action, Qt::MouseButton button);
    void Key(QWidget* window, int key);
    void ClickControl(QWidget* control);
    void ReleaseHeldButtons();
    Qt::MouseButton AnyButton();
    void NewSeconds();

    // Modal windows, driven from a timer that fires inside their event loops.
    void ArmPoll();
    void Poll();
    void Drive(QWidget* modal);
    void DrivePopup(QWidget* popup);
    void DriveOpenPopup(bool ownLoop);
    void DriveSettings(TForm2* form);
    void DriveCompletion(TForm3* form);
    void DriveCelebration(TForm4* form);
    void DriveAbout(TAboutBox* box);

    // Counts the event and checks everything that must hold after it.
    void Done(std::string what);
    void Fail(std::string why);
    bool Failed() const { return !failure_.empty(); }

    uint64_t state_;
    std::FILE* trace_ = nullptr;
    long events_ = 0;
    long target_ = 0;
    std::deque<std::string> recent_;
    std::string failure_;
    // The modal windows being driven, outermost first.
    std::vector<QWidget*> driving_;
    // How many of them run an event loop of their own.
    int loopsDriven_ = 0;
    QWidget* waitingFor_ = nullptr;
    int waitedPolls_ = 0;
    // Cancels the poll timer when the monkey goes.
    QObject lifetime_;
    std::optional<SettingsPlan> plan_;
    bool zoomedOnce_ = false;
    bool closing_ = false;

    // What was played, for the summary.
    long ticks_ = 0;
    long boardsPlayed_ = 0;
    long boardsCleared_ = 0;
    long settingsShown_ = 0;
    long completionsShown_ = 0;
    long celebrationsShown_ = 0;
    long aboutShown_ = 0;
    long keys_ = 0;
    long keysAimed_ = 0;
    long unexpectedModals_ = 0;
};
