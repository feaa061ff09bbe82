#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Plays the built program by keyboard with Orca, the screen reader, listening.

Orca runs on the session's accessibility bus with a speech server that says nothing and a debug
log in which every utterance is a "SPEECH OUTPUT" line; the game runs on Xvfb under openbox and
gets its keys from `xdotool key` alone (the pointer only opens the settings, as a grown-up does).
What a blind child must hear is read from that log: the aimed cell as digits are typed, the
result after the takes, by keys or by a cell's press action called over the bus while the result
box has the focus, the result box whole with its label (0 after a restart), the new caption of
the zoom button after Space, and in the settings the group and place of a radio item and the
language switch's new caption, in Japanese and after the switch to English. Run under
dbus-run-session with Debian's /usr/bin/python3.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

import pyatspi
from gi.repository import Gio, GLib

import xsession
from atspi import Player, board_table
from xsession import (SETTINGS, Session, check, check_wait, click, run, run_checks,
                      start_openbox, stop_program, wait_for, window_named, windows_named)

# The folder of the shared helpers, where Orca finds the silent speech server too.
SUPPORT = os.path.dirname(os.path.abspath(xsession.__file__))

# Qt's bridge hands every key to the accessibility registry and waits 100 ms for the screen
# reader to let it pass; a busy Orca answers late, the bridge says so on stderr and delivers that
# key and every key queued behind it all the same. Orca's late answers for those keys then find
# none queued, and the bridge says that too. Anything else the toolkit says is a fault.
KEY_TIMEOUT = re.compile(r'^QSpiApplication::keyEventError\s+"org\.freedesktop\.DBus\.Error\.'
                         r'NoReply"')
LATE_ANSWER = "QSpiApplication::notifyKeyboardListenerCallback with no queued key called"


def complaints_in(stderr):
    """The lines of the game's stderr that tell of a fault: a late answer only counts before
    any key timed out."""
    complaints, timed_out = [], False
    for line in stderr.splitlines():
        if KEY_TIMEOUT.match(line):
            timed_out = True
        elif line.strip() and not (timed_out and line.strip() == LATE_ANSWER):
            complaints.append(line)
    return complaints


def keys(*names):
    """Keys as xdotool names them, to whichever window has the focus."""
    run("xdotool", "key", *names)


def application_locale(pid):
    """The program's answer to AT-SPI's Application.GetLocale (for messages), asked on the
    accessibility bus directly: pyatspi has no call for it."""
    address = run("gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path",
                  "/org/a11y/bus", "--method", "org.a11y.Bus.GetAddress")
    address = re.match(r"\('(.*)',\)", address.strip()).group(1)
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
        Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

    def ask(dest, path, interface, method, args):
        return bus.call_sync(dest, path, interface, method, args, None,
                             Gio.DBusCallFlags.NONE, 5000, None).unpack()
    try:
        for name in ask("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                        "ListNames", None)[0]:
            if not name.startswith(":"):
                continue
            try:
                owner = ask("org.freedesktop.DBus", "/org/freedesktop/DBus",
                            "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                            GLib.Variant("(s)", (name,)))[0]
            except GLib.Error:
                continue
            if owner == pid:
                return ask(name, "/org/a11y/atspi/accessible/root", "org.a11y.atspi.Application",
                           "GetLocale", GLib.Variant("(u)", (1,)))[0]
        return None
    finally:
        bus.close_sync(None)


def active_window():
    return subprocess.run(["xdotool", "getactivewindow"], capture_output=True,
                          text=True).stdout.strip()


class Orca:
    """Orca with settings of its own, in the test's folder: the silent speech server, and no
    echo of typed keys (the digits would be heard whatever the game says). Everything else is
    as Orca comes."""

    # SPEECH OUTPUT: '57.'{'established': False}: the voice follows the quoted text.
    SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)'(?:\{|\s|$)")

    def __init__(self, folder):
        prefs = os.path.join(folder, "orca")
        os.makedirs(prefs)
        mine = {"speechServerFactory": "silent_speech",
                "speechFactoryModules": ["silent_speech"],
                "enableKeyEcho": False, "enableEchoByCharacter": False,
                "enableEchoByWord": False}
        profile = ["Default", "default"]
        with open(os.path.join(prefs, "user-settings.conf"), "w") as conf:
            json.dump({"general": dict(mine, startingProfile=profile, profile=profile),
                       "pronunciations": {}, "keybindings": {},
                       "profiles": {"default": dict(mine, profile=profile, pronunciations={},
                                                    keybindings={})}}, conf)
        self.log = os.path.join(folder, "orca-debug.out")
        env = dict(os.environ, XDG_DATA_HOME=folder, XDG_CONFIG_HOME=folder,
                   PYTHONPATH=SUPPORT)
        self.output = open(os.path.join(folder, "orca-output.txt"), "w")
        self.process = subprocess.Popen(
            ["orca", "--user-prefs", prefs, "--debug-file", self.log],
            env=env, stdout=self.output, stderr=subprocess.STDOUT)
        self.since = 0

    def close(self):
        stop_program(self.process, timeout=10)
        self.output.close()

    def started(self):
        """Whether Orca listens to the bus: it says so in its log once it does."""
        try:
            with open(self.log, encoding="utf-8", errors="replace") as log:
                return any("ORCA: Startup complete" in line for line in log)
        except FileNotFoundError:
            return False

    def said(self):
        """Every utterance so far, in order."""
        try:
            with open(self.log, encoding="utf-8", errors="replace") as log:
                return [m.group(1) for m in map(self.SPEECH.search, log) if m]
        except FileNotFoundError:
            return []

    def mark(self):
        """What is heard from here on is what the next key makes Orca say."""
        self.since = len(self.said())

    def heard(self):
        return self.said()[self.since:]

    def hears(self, what, *sequence):
        """Waits until the utterances in sequence have been said since the mark, in that order
        (others may come between); returns all said since the mark."""
        def probe():
            said = self.heard()
            at = 0
            for utterance in said:
                if at < len(sequence) and utterance == sequence[at]:
                    at += 1
            return said if at == len(sequence) else None
        try:
            return wait_for(what, probe, timeout=60)
        except Exception:
            print("     heard since the mark:", self.heard(), flush=True)
            raise


def play(args):
    folder = tempfile.mkdtemp(prefix="sorimba-orca-")
    try:
        with Session(out_dir=args.out, accessibility=True) as session:
            wm = start_openbox()
            orca = None
            try:
                pyatspi.Registry.getDesktop(0)
                orca = Orca(folder)
                wait_for("Orca to start", orca.started, timeout=60)
                orca.mark()
                with open(os.path.join(folder, "stderr.txt"), "w+") as stderr:
                    with Player(session, args.program, {}, stderr=stderr) as player:
                        listen(orca, player)
                        check(player.process.poll() is None,
                              "the game is still running after all this")
                    stderr.seek(0)
                    complaints = complaints_in(stderr.read())
                    check(not complaints, "the game's stderr holds no complaint (%s)"
                          % complaints[:3])
            finally:
                if orca is not None:
                    orca.close()
                    shutil.copy(orca.log, os.path.join(args.out, "orca-debug.out"))
                wm.terminate()
                wm.wait()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def listen(orca, player):
    main = player.main
    wait_for("the main window in the focus", lambda: active_window() == main)
    check_wait("at start-up Orca says the window, the result box's label and \"0\"",
               lambda: orca.hears("the start-up", "Sorimba.", "計算結果 read only text.", "0."))

    # Typed digits aim at a cell: Orca reads the board's row with the aimed cell.
    orca.mark()
    keys("3", "7")
    check_wait("typing 3 7 makes Orca speak the aimed cell 37",
               lambda: orca.hears("the aimed 37", "37."), detail=str)
    orca.mark()
    keys("Escape")
    check_wait("Escape takes the aim away and Orca is back on the result box",
               lambda: orca.hears("the result box again", "計算結果 read only text.", "0."))

    # 7, 100 and 50, each taken by Enter: the new result is heard without moving anywhere.
    orca.mark()
    keys("7", "Return", "1", "0", "0", "Return", "5", "0", "Return")
    check_wait("after 7, 100 and 50 are taken Orca speaks the result 57",
               lambda: orca.hears("the result 57", "計算結果 read only text.", "57."), detail=str)
    keys("Escape", "shift+Tab")
    heard = orca.hears("the Version button", "Version push button.")
    check(heard.count("57.") == 1, "the result 57 is spoken once (%s)" % heard)

    # Tab back onto the result box: its label and the whole number, nothing selected.
    orca.mark()
    keys("Tab")
    heard = orca.hears("the result box read", "計算結果 read only text.", "57.")
    check(not any("selected" in u for u in heard),
          "Tab onto the result box: Orca says 計算結果 and the whole 57, nothing \"selected\" "
          "(%s)" % heard)

    # A cell taken by its press action, as a screen reader's own command takes it, while the
    # keyboard focus stays on the result box: 57 - 10, heard once.
    orca.mark()
    ten = board_table(player.frame).getChildAtIndex(9)
    check(ten.name == "10", "the board's tenth cell is 10 (%s)" % ten.name)
    ten.queryAction().doAction(0)
    heard = orca.hears("the result 47", "47.")
    keys("shift+Tab")
    heard = orca.hears("the Version button again", "47.", "Version push button.")
    check(heard.count("47.") == 1,
          "a cell taken by its press action with the focus on the result box: Orca speaks the "
          "new result 47 once (%s)" % heard)

    # 拡大 changes its caption under the focus: the new one is heard, and the old one again.
    keys("Tab", "Tab")
    orca.hears("the restart button", "再スタート push button.")
    keys("Tab")
    orca.hears("the zoom button", "拡大 push button.")
    orca.mark()
    keys("space")
    check_wait("Space on 拡大: Orca speaks the new caption 縮小",
               lambda: orca.hears("the caption 縮小", "縮小 push button."), detail=str)
    orca.mark()
    keys("space")
    check_wait("Space on 縮小: Orca speaks 拡大 again",
               lambda: orca.hears("the caption 拡大 again", "拡大 push button."), detail=str)

    # A restart by keyboard; the result box then reads 0.
    keys("shift+Tab")
    orca.hears("the restart button again", "再スタート push button.")
    keys("space")
    orca.mark()
    keys("shift+Tab")
    check_wait("after 再スタート by Space the result box is heard as 0",
               lambda: orca.hears("the result box after the restart",
                                  "計算結果 read only text.", "0."), detail=str)

    locale = application_locale(player.process.pid)
    check(locale == "ja_JP", "the program tells the bus its interface is Japanese (%s)" % locale)

    # The settings, opened by the grown-up's pointer; then the keyboard alone.
    orca.mark()
    click(main, 10, 40)
    settings = wait_for("the settings dialog", lambda: window_named(SETTINGS))
    orca.hears("the settings dialog", "Sorimba設定入力画面 dialog.", "Ok push button.")
    keys("Tab", "Tab")
    orca.hears("the random check box", "ランダム check box checked.")
    orca.mark()
    keys("Down", "Down")
    check_wait("a radio item is heard with its group 問題表示数 and its place, 10 個中 2 番目",
               lambda: orca.hears("the item 20", "問題表示数.", "20.", "10 個中 2 番目."),
               detail=str)
    keys("Tab")
    orca.hears("the language switch", "日本語->English check box not checked.")
    orca.mark()
    keys("space")
    check_wait("Space on the language switch: Orca speaks its new caption English",
               lambda: orca.hears("the switch's new caption", "English check box checked."),
               detail=str)
    orca.mark()
    keys("shift+Tab")
    heard = orca.hears("the item 20 in English", "20.", "2 of 10.")
    check(any(u.startswith("Question") for u in heard),
          "after the switch to English the item 20 is heard as \"2 of 10\" in a group with "
          "its English caption (%s)" % heard)

    locale = application_locale(player.process.pid)
    check(locale == "en_US", "after the switch the program tells the bus English (%s)" % locale)

    click(settings, 25, 108)
    wait_for("the settings dialog to close", lambda: not windows_named(SETTINGS))
    wait_for("the main window in the focus again", lambda: active_window() == main)


if __name__ == "__main__":
    sys.exit(run_checks(play, "heard through Orca"))
