#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The practice record's viewer, heard through Orca with the keyboard alone.

Orca runs as in orca_test.py, silent, its utterances read from its debug log; the viewer runs on
Xvfb under openbox on a record of four boards of the last ten days, written for the test. What a
parent who cannot see the screen must hear: the sentence about the last 7 days as the window
opens, the chart's text alternative, a row of the table of boards with each cell's column, Tab
leaving the table, and what to do when no program opens the record file (none does: the viewer
runs without xdg-open on its path). Then the window once more in a Japanese locale, its sentence
in Japanese. Run under dbus-run-session with Debian's /usr/bin/python3.
"""

import datetime
import os
import pwd
import shutil
import sys
import tempfile

import pyatspi

from atspi import find_app
from orca_test import Orca, active_window, complaints_in, keys
from xsession import (Session, check, check_wait, run_checks, start_openbox, start_program,
                      stop_program, wait_for, window_named)

TOKYO = datetime.timezone(datetime.timedelta(hours=9))
HEADER = ("began,ended,played,numbers_at_start,random,taken,result,cleared,clearable,"
          "taken_by_pointer,taken_by_keyboard,taken_by_screen_reader,how_ended")


def write_record(state):
    """Four boards: today and yesterday cleared, three days ago restarted, nine days ago
    cleared; so 3 days played of the last 7, 3 boards, 2 cleared, against 1 the week before."""
    today = datetime.datetime.now(TOKYO).replace(hour=8, minute=0, second=0, microsecond=0)
    lines = [HEADER]
    for back, cleared in ((9, True), (3, False), (1, True), (0, True)):
        began = today - datetime.timedelta(days=back)
        ended = began + datetime.timedelta(seconds=187)
        taken = 20 if cleared else 5
        lines.append(",".join([
            began.isoformat(), ended.isoformat(), "0:03:07", "20", "no", str(taken),
            "0" if cleared else "7", "yes" if cleared else "no", "yes", str(taken - 2), "0", "2",
            "cleared" if cleared else "restarted"]))
    folder = os.path.join(state, "sorimba")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "practice.csv"), "w", newline="") as record:
        record.write("\r\n".join(lines) + "\r\n")
    return os.path.join(folder, "practice.csv")


def login_name():
    """The name the viewer gives the child: the login's full name, or the login."""
    user = pwd.getpwuid(os.getuid())
    return user.pw_gecos.split(",")[0] or user.pw_name


def said_one(orca, what, test):
    """Waits until an utterance since the mark passes test; returns it."""
    def probe():
        return next((u for u in orca.heard() if test(u)), None)
    try:
        return wait_for(what, probe, timeout=60)
    except Exception:
        print("     heard since the mark:", orca.heard(), flush=True)
        raise


def open_viewer(program, stderr, **environment):
    viewer = start_program([program, "--record"], stderr=stderr,
                           QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
                           **environment)
    return viewer


def listen(orca, program, stderr, record):
    name = login_name()
    orca.mark()
    # No xdg-open on the path: the desktop has no program that opens files.
    viewer = open_viewer(program, stderr, LANG="C.UTF-8", PATH="/nonexistent")
    try:
        window = wait_for("the viewer", lambda: window_named("Sorimba — practice record"))
        wait_for("the viewer on the accessibility bus", lambda: find_app("sorimba"))
        wait_for("the viewer in the focus", lambda: active_window() == window)
        sentence = ("In the last 7 days %s played on 3 days: 3 boards, 2 cleared, more than the "
                    "1 cleared in the 7 days before. label." % name)
        check_wait("as the window opens Orca says its title and the sentence on the last 7 days",
                   lambda: orca.hears("the sentence", "Sorimba — practice record.", sentence))

        orca.mark()
        keys("Tab", "Tab", "Tab")
        orca.hears("the tabs", "Boards played page tab list.")
        orca.mark()
        keys("Tab")
        check_wait("the chart is heard by its title and its text alternative",
                   lambda: said_one(orca, "the chart's alternative", lambda u: u.startswith(
                       "Chart of 4 boards played and 3 cleared in this period.")), detail=str)
        check(any(u.startswith("The last 14 days: ") for u in orca.heard()),
              "the chart's title names the period (%s)" % orca.heard())

        # The table of boards: its tab by the arrows, then Tab into the table, Down to a row.
        keys("shift+Tab")
        orca.hears("the tabs again", "Boards played page tab list.")
        orca.mark()
        keys("Right", "Right", "Right")
        orca.hears("the tab of every board", "Each board page tab.")
        orca.mark()
        keys("Tab")
        orca.hears("the table", "table with 4 rows 10 columns.")
        orca.mark()
        keys("Down")
        row = ["Date: ", "Time: 08:00.", "Time played (m:ss): 3:07.", "Numbers at start: 20.",
               "Random: no.", "Taken: 20.", "Result: 0.", "Cleared: cleared.",
               "How it ended: cleared.", "Played by: mouse 18, screen reader 2."]

        def whole_row():
            said = orca.heard()
            at = next((i for i, u in enumerate(said) if u.startswith(row[0])), None)
            return said[at:at + len(row)] if at is not None and len(said) >= at + len(row) \
                else None
        heard = check_wait("Down reads the next row, every cell with its column's header",
                           lambda: wait_for("a row", whole_row, timeout=60), detail=str)
        check(heard[1:] == row[1:] and heard[0].startswith(row[0]),
              "the row is yesterday's board, cell by cell (%s)" % heard)

        orca.mark()
        keys("Tab")
        check_wait("Tab leaves the table for the record file's name",
                   lambda: orca.hears("out of the table", "Record file: read only text."))
        orca.mark()
        keys("Tab")
        orca.hears("the button", "Open the record file push button.")
        orca.mark()
        keys("space")
        check_wait("without a file opener the viewer says to install xdg-utils, and where the "
                   "file is",
                   lambda: said_one(orca, "the advice", lambda u: "xdg-utils" in u
                                    and record in u), detail=str)
        keys("Return")
        check(viewer.poll() is None, "the viewer is still running")
    finally:
        stop_program(viewer)

    # The same record in a Japanese locale: every word Japanese, the sentence first.
    orca.mark()
    viewer = open_viewer(program, stderr, LANG="ja_JP.UTF-8")
    try:
        window = wait_for("the Japanese viewer", lambda: window_named("Sorimba — 練習の記録"))
        wait_for("the Japanese viewer in the focus", lambda: active_window() == window)
        check_wait("in a Japanese locale Orca reads the window's title and the sentence in "
                   "Japanese",
                   lambda: orca.hears("the Japanese sentence", "Sorimba — 練習の記録.",
                                      "最近7日間、%sさんは3日遊び、3盤のうち2盤をクリアしました"
                                      "（その前の7日間の1盤より多い）。 label." % name))
    finally:
        stop_program(viewer)


def play(args):
    folder = tempfile.mkdtemp(prefix="sorimba-viewer-orca-")
    home = os.path.join(folder, "home")
    os.environ.update(HOME=home, XDG_STATE_HOME=os.path.join(home, "state"),
                      XDG_CONFIG_HOME=os.path.join(home, "config"), TZ="Asia/Tokyo")
    for variable in ("LC_ALL", "LC_MESSAGES", "LC_TIME", "LANGUAGE"):
        os.environ.pop(variable, None)
    record = write_record(os.environ["XDG_STATE_HOME"])
    program = args.program  # `sorimba --record` starts the viewer in its place
    try:
        with Session(out_dir=args.out, accessibility=True):
            wm = start_openbox()
            orca = None
            try:
                pyatspi.Registry.getDesktop(0)
                orca = Orca(folder)
                wait_for("Orca to start", orca.started, timeout=60)
                with open(os.path.join(folder, "stderr.txt"), "w+") as stderr:
                    listen(orca, program, stderr, record)
                    stderr.seek(0)
                    # The toolkit's own word for the file it could not hand to an opener, which
                    # the viewer says in its window.
                    complaints = [line for line in complaints_in(stderr.read())
                                  if not line.startswith("Unable to detect a launcher for "
                                                         "'file://" + record)]
                    check(not complaints, "the viewer's stderr holds no complaint (%s)"
                          % complaints[:3])
            finally:
                if orca is not None:
                    orca.close()
                    shutil.copy(orca.log, os.path.join(args.out, "viewer-orca-debug.out"))
                wm.terminate()
                wm.wait()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(run_checks(play, "the viewer heard through Orca"))
