#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A press right after a dialog closes is not lost, on a loaded computer.

Under Xvfb, with three busy loops on the machine's cores, ten times over: the settings dialog
is opened from the main window's background, and one xdotool call clicks its Cansel button and
at once the background again, so that both clicks reach the program in one batch. Each time the
dialog must open again, and stderr must never say "Recursive call detected"."""

import os
import subprocess
import sys
import tempfile

# Importing the shared helpers must leave no bytecode behind in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

from xsession import (SETTINGS, Failure, Session, check, click, run, run_checks,  # noqa: E402
                      start_program, stop_program, wait_for, window_named, windows_named)

TRIES = 10
CANSEL = (25, 156)  # the middle of the settings dialog's Cansel button
OK = (25, 108)


def busy_loops(count):
    return [subprocess.Popen(["/bin/sh", "-c", "while :; do :; done"]) for _ in range(count)]


def play(args):
    loops = busy_loops(3)
    stderr = tempfile.NamedTemporaryFile(prefix="sorimba-stderr-", suffix=".txt")
    try:
        with Session(out_dir=args.out):
            program = start_program([args.program], stderr=stderr)
            try:
                main = wait_for("the main window", lambda: window_named("Sorimba"))
                opened_again = 0
                for attempt in range(TRIES):
                    click(main, 10, 40 + attempt % 5)
                    settings = wait_for("the settings dialog", lambda: window_named(SETTINGS))
                    # Cansel and the background, one right after the other.
                    run("xdotool", "mousemove", "--window", settings, str(CANSEL[0]),
                        str(CANSEL[1]), "click", "1", "mousemove", "--window", main, "12",
                        str(41 + attempt % 5), "click", "1")
                    try:
                        again = wait_for("the settings dialog again",
                                         lambda: window_named(SETTINGS), timeout=5)
                    except Failure:
                        continue
                    opened_again += 1
                    click(again, *OK)
                    wait_for("the settings dialog to close", lambda: not windows_named(SETTINGS))
                check(opened_again == TRIES,
                      "the press right after Cansel opened the dialog again %d times in %d"
                      % (opened_again, TRIES))
                check(program.poll() is None, "the program is still running")
            finally:
                stop_program(program)
        with open(stderr.name, encoding="utf-8", errors="replace") as text:
            refused = [line for line in text if "Recursive call detected" in line]
        check(not refused, "stderr never says \"Recursive call detected\" (%d times)"
              % len(refused))
    finally:
        for loop in loops:
            loop.kill()
            loop.wait()


if __name__ == "__main__":
    sys.exit(run_checks(play, "ten quick presses after Cansel"))
