#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A press right after a dialog closes is not lost, on a loaded computer.

Under Xvfb, with three busy loops on the machine's cores, ten times over: the settings dialog
is opened from the main window's background, and one xdotool call clicks its Cansel button and
at once the background again. The program is stopped meanwhile, so that both clicks reach it in
one batch, as they do when a loaded machine lets it fall behind. Each time the dialog must open
again, and stderr must never say "Recursive call detected"."""

import os
import signal
import subprocess
import sys
import tempfile
import time

from xsession import (SETTINGS, Session, check, click, run, run_checks,
                      start_program, stop_program, wait_for, window_named, windows_named)

TRIES = 10
CANSEL = (25, 156)  # the middle of the settings dialog's Cansel button
OK = (25, 108)
# The main window's background right of the dialog, which opens over its left part.
BACKGROUND = (200, 40)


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
                    # Cansel and the background, one right after the other, read together.
                    os.kill(program.pid, signal.SIGSTOP)
                    run("xdotool", "mousemove", "--window", settings, str(CANSEL[0]),
                        str(CANSEL[1]), "click", "1", "mousemove", "--window", main,
                        str(BACKGROUND[0]), str(BACKGROUND[1] + attempt % 5), "click", "1")
                    os.kill(program.pid, signal.SIGCONT)
                    # Open again and staying open: a lost press would leave it closed, and the
                    # dialog may still be seen for a moment before the batch is read.
                    time.sleep(1.0)
                    again = window_named(SETTINGS)
                    if again is None:
                        continue
                    opened_again += 1
                    click(again, *OK)
                    wait_for("the settings dialog to close", lambda: not windows_named(SETTINGS))
                if opened_again < TRIES:
                    with open(stderr.name, encoding="utf-8", errors="replace") as text:
                        print(text.read()[-3000:], flush=True)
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
