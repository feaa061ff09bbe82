#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The practice record, kept by the real program under Xvfb and shown by its viewer.

Starts with a record an earlier version wrote, and a class folder the school's settings name.
Plays as `--player 花子`: chooses 20 in the settings dialog, restarts and clears the board (the
completion dialog's first opening writes its line), leaves the dialog through the celebration,
restarts, takes two numbers, restarts again and closes: the record holds the earlier board as
it was, then exactly those two boards under a header with the player's column, and the class
folder's 花子.csv holds the same two. The game never loads the charts. `sorimba --record` opens the viewer on that record, `--record --text` prints it; both
say why when a pipe, a folder or a loop of symbolic links stands in the file's place; and a
game started with `--no-record` leaves no file. Every program runs with a home, a state folder
and a configuration folder of this test's own.
"""

import csv
import datetime
import os
import shutil
import subprocess
import sys
import tempfile

from xsession import (Session, cell_point, check, click, move, run_checks,
                      start_program, stop_program, wait_for, window_named, window_sized,
                      windows_named)

SETTINGS = "Sorimba設定入力画面"
VIEWER = "Sorimba — practice record"
RESTART = (248 + 28, 12)
CLOSE = (318 + 6, 12)  # the part of the close button inside the client area


def private_home():
    """A home of its own, with the XDG folders named outright, so that nothing reaches the
    real one."""
    home = tempfile.mkdtemp(prefix="sorimba-home-")
    os.environ.update(HOME=home, XDG_STATE_HOME=os.path.join(home, "state"),
                      XDG_CONFIG_HOME=os.path.join(home, "config"),
                      XDG_CONFIG_DIRS=os.path.join(home, "etc"), LANG="C.UTF-8",
                      TZ="Asia/Tokyo")
    os.environ.pop("LC_ALL", None)
    os.environ.pop("LC_MESSAGES", None)
    return home


def record_path():
    return os.path.join(os.environ["XDG_STATE_HOME"], "sorimba", "practice.csv")


PLAYER = "花子"
# A board kept by a version before the player's column.
EARLIER = ("began,ended,played,numbers_at_start,random,taken,result,cleared,clearable,"
           "taken_by_pointer,taken_by_keyboard,taken_by_screen_reader\r\n"
           "2026-03-10T09:00:00+09:00,2026-03-10T09:02:00+09:00,0:02:00,40,no,3,12,no,yes,3,0,0"
           "\r\n")


def class_folder():
    return os.path.join(os.environ["HOME"], "class")


def school_and_earlier_record():
    """The school's settings name a class folder, set up as a drop box; the child's record was
    begun by an earlier version."""
    os.makedirs(class_folder())
    os.chmod(class_folder(), 0o3773)
    settings = os.path.join(os.environ["XDG_CONFIG_DIRS"], "sorimba")
    os.makedirs(settings)
    with open(os.path.join(settings, "sorimba.conf"), "w") as f:
        f.write("[PracticeRecord]\nClassFolder=%s\n" % class_folder())
    os.makedirs(os.path.dirname(record_path()), mode=0o700)
    with open(record_path(), "w", newline="") as f:
        f.write(EARLIER)


def mapped_libraries(pid):
    with open("/proc/%d/maps" % pid) as maps:
        return {line.split()[-1] for line in maps if "/" in line}


def take(main, numbers):
    for number in numbers:
        click(main, *cell_point(number - 1))


def restart(main):
    # Straight to the button: xdotool jumps, so the pointer passes over no board on the way.
    click(main, *RESTART)


def play_two_boards(program):
    game = start_program([program, "--player", PLAYER])
    try:
        main = wait_for("the main window", lambda: window_named("Sorimba", game.pid))
        charts = [lib for lib in mapped_libraries(game.pid) if "Qt6Charts" in lib]
        check(not charts, "the game loads no chart library (%s)" % charts)

        # Count 20 from the settings dialog: the second radio item.
        click(main, 10, 40)
        settings = wait_for("the settings dialog", lambda: window_named(SETTINGS))
        click(settings, 146, 39)
        click(settings, 25, 108)
        wait_for("the settings dialog to close", lambda: not windows_named(SETTINGS))

        restart(main)
        take(main, list(range(20, 3, -1)) + [1, 2, 3])
        move(main, 150, 150)
        move(main, 151, 151)
        completion = wait_for("the completion dialog", lambda: window_sized(315, 100))
        wait_for("the cleared board to be written once the completion dialog opens",
                 lambda: PLAYER in open(record_path(), encoding="utf-8").read())

        # Out through the celebration: its window closes from the strip below its stage, and
        # then the dialog has its return button.
        click(completion, 88 + 60, 72 + 12)
        celebration = wait_for("the celebration window", lambda: window_sized(800, 620))
        move(celebration, 400, 610)
        wait_for("the celebration window to close", lambda: not window_sized(800, 620))
        click(completion, 250 + 25, 10)
        wait_for("the completion dialog to close", lambda: not window_sized(315, 100))

        restart(main)
        take(main, [20, 5])
        restart(main)  # mid-board
        click(main, *CLOSE)
        game.wait(timeout=30)
        check(game.returncode == 0, "the game ends normally (%s)" % game.returncode)
    finally:
        stop_program(game)


def check_record():
    with open(record_path(), newline="", encoding="utf-8") as f:
        whole = f.read()
    check(whole.startswith(EARLIER), "the earlier version's lines are as they were:\n" + whole)
    text = whole[len(EARLIER):]
    check(text.count("\r\n") == 3 and text.endswith("\r\n"),
          "then a header and two whole lines, CRLF-ended:\n" + text)
    rows = list(csv.DictReader(text.splitlines()))
    check(len(rows) == 2, "two boards are kept (%d)" % len(rows))
    expected = [
        dict(numbers_at_start="20", random="no", taken="20", result="0", cleared="yes",
             clearable="yes", taken_by_pointer="20", taken_by_keyboard="0",
             taken_by_screen_reader="0", how_ended="cleared"),
        dict(numbers_at_start="20", random="no", taken="2", result="15", cleared="no",
             clearable="yes", taken_by_pointer="2", taken_by_keyboard="0",
             taken_by_screen_reader="0", how_ended="restarted"),
    ]
    for row, want in zip(rows, expected):
        got = {k: row.get(k) for k in want}
        check(got == want, "the board's fields are %s" % got)
        check(row.get("player") == PLAYER, "it was played by %s" % row.get("player"))
        began = datetime.datetime.fromisoformat(row["began"])
        ended = datetime.datetime.fromisoformat(row["ended"])
        check(began.utcoffset() == ended.utcoffset() == datetime.timedelta(hours=9)
              and began <= ended,
              "it began at %s and ended at %s, Tokyo times with their offset"
              % (row["began"], row["ended"]))
        h, m, s = map(int, row["played"].split(":"))
        check(h * 3600 + m * 60 + s == int((ended - began).total_seconds()),
              "it was played for %s, from its beginning to its end" % row["played"])
    folder = os.path.dirname(record_path())
    check(os.stat(folder).st_mode & 0o777 == 0o700, "the record's folder is its owner's alone")
    sent = os.path.join(class_folder(), PLAYER + ".csv")
    try:
        with open(sent, newline="", encoding="utf-8") as f:
            copy = f.read()
    except OSError as error:
        copy = str(error)
    check(copy == text, "the class folder's %s.csv holds the same two boards:\n%s"
          % (PLAYER, copy))
    check(os.path.exists(sent) and os.stat(sent).st_mode & 0o777 == 0o640,
          "the teachers' group reads it and nobody else does")


def open_viewer(session, program):
    # All boards: the earlier version's board is of 10 March 2026, before the last 14 days.
    summary = subprocess.run([program, "--record", "--text", "--period=all"], capture_output=True,
                             text=True, timeout=30)
    earlier = [line for line in summary.stdout.splitlines()
               if line.startswith("2026-03-10  09:00  2:00 ") and " 40 " in line]
    check(summary.returncode == 0 and "Every board of the period, newest first" in summary.stdout
          and "no way to clear" not in summary.stdout and len(earlier) == 1
          and summary.stdout.count("\n2") >= 3,
          "--record --text prints the summary, the earlier version's board with it:\n"
          + summary.stdout)

    viewer = start_program([program, "--record"])
    try:
        window = wait_for("the practice record window", lambda: window_named(VIEWER))
        check(viewer.poll() is None, "the viewer opens the record")
        libraries = mapped_libraries(viewer.pid)
        check(os.path.basename(os.readlink("/proc/%d/exe" % viewer.pid)) == "sorimba-record"
              and any("Qt6Charts" in lib for lib in libraries),
              "--record runs the viewer, which draws with Qt Charts")
        session.shot(window, "practice-record")
    finally:
        stop_program(viewer)


def unreadable_records(session, program):
    """A pipe, a folder or a loop of symbolic links in the record's place: the viewer and the
    text say why they show no board, and wait on nothing."""
    saved = os.environ["XDG_STATE_HOME"]
    os.environ["XDG_STATE_HOME"] = tempfile.mkdtemp(prefix="sorimba-state-")
    path = record_path()
    os.makedirs(os.path.dirname(path))
    places = [("a pipe", os.mkfifo, os.remove, "it is not an ordinary file"),
              ("a folder", os.mkdir, os.rmdir, "a folder stands where the file should be"),
              ("a loop of symbolic links", lambda p: os.symlink(p, p), os.remove,
               "the file cannot be opened for reading (Too many levels of symbolic links)")]
    try:
        for what, make, remove, reason in places:
            make(path)
            try:
                summary = subprocess.run([program, "--record", "--text"], capture_output=True,
                                         text=True, timeout=30)
                check(summary.returncode == 1
                      and ("The practice record could not be read: %s.\n" % reason)
                      in summary.stdout and "No board" not in summary.stdout,
                      "--record --text with %s in the record's place says why (%d):\n%s"
                      % (what, summary.returncode, summary.stdout))
            except subprocess.TimeoutExpired:
                check(False, "--record --text with %s in the record's place returns" % what)
            if what == "a pipe":
                viewer = start_program([program, "--record"])
                try:
                    window = wait_for("the practice record window over a pipe",
                                      lambda: window_named(VIEWER, viewer.pid))
                    session.shot(window, "practice-record-unreadable")
                finally:
                    stop_program(viewer)
            remove(path)
    finally:
        shutil.rmtree(os.environ["XDG_STATE_HOME"])
        os.environ["XDG_STATE_HOME"] = saved


def no_record(program):
    os.environ["XDG_STATE_HOME"] = tempfile.mkdtemp(prefix="sorimba-state-")
    game = start_program([program, "--no-record"])
    try:
        main = wait_for("the main window", lambda: window_named("Sorimba", game.pid))
        take(main, [50, 60])
        restart(main)
        take(main, [7])
        click(main, *CLOSE)
        game.wait(timeout=30)
    finally:
        stop_program(game)
    check(os.listdir(os.environ["XDG_STATE_HOME"]) == [],
          "a game played with --no-record leaves no file")
    shutil.rmtree(os.environ["XDG_STATE_HOME"])


def practise(args):
    home = private_home()
    try:
        with Session(out_dir=args.out) as session:
            school_and_earlier_record()
            play_two_boards(args.program)
            check_record()
            open_viewer(session, args.program)
            unreadable_records(session, args.program)
            no_record(args.program)
    finally:
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(run_checks(practise, "practice record kept and shown"))
