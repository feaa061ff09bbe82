#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The board in play is kept when the desktop ends the game instead of the player.

Each end is a program of its own, with a state folder of its own: 7 and then 50 taken by the
pointer (the result 57), the marks waited for on the screen, then the game ended as a desktop
ends it: its X server killed, as a logout takes the display away; its Wayland compositor killed,
the program a native client of weston's X11 back end; SIGTERM, as a session manager, a shutdown
or `systemctl --user stop` sends it; SIGHUP, as a closed terminal does. Each leaves the header and
exactly one whole line, the board's, ended by the session. The close button, for comparison,
leaves the same line ended by the closing.
"""

import csv
import os
import shutil
import signal
import sys
import tempfile

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "support")]

from weston import Weston  # noqa: E402
from xsession import (SURFACE, Picture, Session, cell_point, check, click,  # noqa: E402
                      expected_board, run_checks, screenshot, start_program, stop_program,
                      wait_for, wait_for_shot, window_named)

MAIN = "Sorimba"
TAKEN = (7, 50)
# The board at start-up lacks its 1, marked as taken.
MARKED = {0} | {n - 1 for n in TAKEN}
CLOSE = (318 + 6, 12)  # the part of the close button inside the client area
BOARD = 240


def fresh_state():
    """A state folder of this end's own; returns where the record will be."""
    state = tempfile.mkdtemp(prefix="sorimba-state-")
    os.environ["XDG_STATE_HOME"] = state
    return os.path.join(state, "sorimba", "practice.csv")


def marks_fault(expected, left, top):
    """A fault for wait_for_shot: the board at (left, top) of the shot is not yet the board with
    the taken numbers marked. A mark is stamped when the press that took the number is over, so
    the record has been told of it by then."""
    def fault(shot):
        wrong = sum(1 for y in range(BOARD) for x in range(BOARD)
                    if shot.at(left + x, top + y) != expected[y][x])
        return "%d pixels differ from the marked board" % wrong if wrong else None
    return fault


class Game:
    """One program with its stderr kept, and the record it keeps."""

    def __init__(self, start):
        self.record = fresh_state()
        self.errors = tempfile.TemporaryFile(mode="w+")
        self.process = start(self.errors)

    def stderr(self):
        self.errors.seek(0)
        return self.errors.read()

    def wait(self):
        return self.process.wait(timeout=30)

    def close(self):
        stop_program(self.process)
        self.errors.close()
        shutil.rmtree(os.path.dirname(os.path.dirname(self.record)), ignore_errors=True)


def check_line(game, name, ended_by):
    """The record holds the header and exactly one whole line: the two numbers taken, ended as
    `ended_by` says. Returns the line."""
    if not os.path.exists(game.record):
        check(False, "%s: the record holds the board (no record was written; stderr: %r)"
              % (name, game.stderr()))
        return None
    with open(game.record, newline="") as f:
        text = f.read()
    lines = text.split("\r\n")
    whole = len(lines) == 3 and lines[2] == ""
    check(whole, "%s: the record is the header and one whole line, CRLF-ended%s"
          % (name, "" if whole else ": %r" % text))
    rows = list(csv.DictReader(text.splitlines()))
    if len(rows) != 1:
        return None
    row = rows[0]
    want = dict(numbers_at_start="99", taken="2", result="57", cleared="no",
                taken_by_pointer="2", taken_by_keyboard="0", taken_by_screen_reader="0",
                how_ended=ended_by)
    got = {key: row.get(key) for key in want}
    check(got == want and row["began"] <= row["ended"],
          "%s: one board, 7 and 50 taken, ended by %s:\n     %s" % (name, ended_by, lines[1]))
    return lines[1]


def on_x(args, name, end, ended_by, exit_code):
    """The game on an Xvfb of its own, ended by end(session, game)."""
    with Session(out_dir=args.out) as session:
        game = Game(lambda errors: start_program([args.program], stderr=errors))
        try:
            main = wait_for("the main window", lambda: window_named(MAIN, game.process.pid))
            for number in TAKEN:
                click(main, *cell_point(number - 1))
            expected = expected_board(args.pictures_rows, 1, MARKED)
            wait_for_shot("the marks on 7 and 50",
                          lambda: screenshot(main, os.path.join(args.out, name + ".png")),
                          marks_fault(expected, *SURFACE))
            end(session, game, main)
            code = game.wait()
            check(code == exit_code, "%s: the game ends with exit code %d (%s)"
                  % (name, exit_code, code))
            return check_line(game, name, ended_by)
        finally:
            game.close()


def on_weston(args):
    """The game as a native Wayland client of weston, inside an Xvfb; weston killed."""
    name = "weston killed"
    with Session(out_dir=args.out), Weston("x11") as weston:
        game = Game(lambda errors: weston.start([args.program], stderr=errors))
        try:
            view = wait_for("the main window", lambda: weston.view(MAIN))
            left, top = view.client
            for number in TAKEN:
                x, y = cell_point(number - 1)
                weston.click(left + x, top + y)
            weston.move(1250, 1000)  # weston draws its pointer into the output
            expected = expected_board(args.pictures_rows, 1, MARKED)
            path = os.path.join(args.out, "weston-killed.png")
            wait_for_shot("the marks on 7 and 50", lambda: weston.screenshot(path),
                          marks_fault(expected, left + SURFACE[0], top + SURFACE[1]))
            weston.server.kill()
            weston.server.wait()
            code = game.wait()
            check(code == 1, "%s: the game ends as the toolkit ends it, exit code 1 (%s)"
                  % (name, code))
            return check_line(game, name, "session_ended")
        finally:
            game.close()


def kill_x(session, game, main):
    session.server.kill()
    session.server.wait()


def send(number):
    return lambda session, game, main: game.process.send_signal(number)


def close_button(session, game, main):
    click(main, *CLOSE)


def session_ends(args):
    args.pictures_rows = {name: Picture(os.path.join(args.pictures, name + ".bmp")).rows()
                          for name in ("board", "markmask", "mark")}
    home = tempfile.mkdtemp(prefix="sorimba-home-")
    os.environ.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"))
    kept = {}
    try:
        kept["X server killed"] = on_x(args, "x-server-killed", kill_x, "session_ended", 1)
        kept["weston killed"] = on_weston(args)
        # Asked to end, the game closes as by its close box, with exit code 0.
        kept["SIGTERM"] = on_x(args, "sigterm", send(signal.SIGTERM), "session_ended", 0)
        kept["SIGHUP"] = on_x(args, "sighup", send(signal.SIGHUP), "session_ended", 0)
        kept["close button"] = on_x(args, "close-button", close_button, "closed", 0)
    finally:
        shutil.rmtree(home, ignore_errors=True)
    print("\nthe line each end left:")
    for end, line in kept.items():
        print("  %-16s %s" % (end, line))


if __name__ == "__main__":
    sys.exit(run_checks(session_ends, "every end of the session kept its board"))
