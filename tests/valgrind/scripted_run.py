#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The built program under valgrind's memcheck, played once through as a player would.

On an X server of its own (Xvfb), with xdotool: start; take a few numbers; the settings dialog
(language and random mode); a restart and the whole board cleared; two celebrations, one closed
by its button, one by moving below the stage; the zoom; the about box; the close button. Fails
when memcheck reports an invalid read or write, a use of uninitialised memory, or memory
definitely lost that no suppression in qt.supp explains, and when the program does not end
with exit code 0.

    PYTHONPATH=tests/support scripted_run.py --program PATH --suppressions qt.supp --log LOG
"""

import argparse
import sys
import time

from xsession import (Session, cell_point, change_settings, clear_board, click,
                      geometry, move, run, set_pace, start_program, wait_for, window_named,
                      window_sized, windows_named)

MEMCHECK_FAILED = 42


def play(main):
    # A few numbers: 7, 100, 50.
    for number in (7, 100, 50):
        click(main, *cell_point(number - 1))
    # Settings: English, random mode off.
    change_settings(main, (6, 8), (6, 68))
    # Restart: the full board, taken in an order that ends at 0.
    click(main, 276, 12)
    completion = clear_board(main)
    # Two celebrations: one closed by its button, one by moving into the strip below the stage.
    click(completion, 88 + 60, 72 + 12)
    celebration = wait_for("the first celebration", lambda: window_sized(800, 620))
    # Three seconds of falling flowers: the animation's code is what memcheck is to watch.
    time.sleep(3)
    click(celebration, 744 + 30, 560 + 12)
    wait_for("the first celebration to close", lambda: window_sized(800, 620) is None)
    click(completion, 88 + 60, 72 + 12)
    celebration = wait_for("the second celebration", lambda: window_sized(800, 620))
    time.sleep(3)  # the animation again, for memcheck
    move(celebration, 100, 590)
    run("xdotool", "mousemove_relative", "--sync", "0", "20")
    wait_for("the second celebration to close", lambda: window_sized(800, 620) is None)
    # The return button; the pointer stays above the board.
    click(completion, 250 + 25, 10)
    wait_for("the completion dialog to close", lambda: window_sized(315, 100) is None)
    # Zoom in, so that the version button is in view; the about box closes with Enter.
    click(main, 184 + 25, 12)
    wait_for("the magnified window", lambda: geometry(main)[2:] == (660, 660))
    click(main, 376 + 32, 12)
    about = wait_for("the about box", lambda: window_named("バージョン情報"))
    run("xdotool", "windowfocus", "--sync", about)
    run("xdotool", "key", "Return")
    wait_for("the about box to close", lambda: not windows_named("バージョン情報"))
    # The close button.
    click(main, 318 + 25, 12)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--suppressions", required=True)
    parser.add_argument("--log", required=True)
    # More valgrind options, such as --gen-suppressions=all when writing a suppression.
    parser.add_argument("--valgrind", action="append", default=[])
    args = parser.parse_args()

    # Where the run is, with the time since it began, so that a slow or stuck run shows where.
    set_pace(timeout=180.0, interval=0.2, announce_since=time.monotonic())
    session = Session()
    # A session bus of its own, as on a desktop: without one, the D-Bus library forks to look
    # for a bus launcher, and memcheck would report on that child too.
    command = ["dbus-run-session", "--",
               "valgrind", "--tool=memcheck", "--leak-check=full", "--child-silent-after-fork=yes",
               "--show-leak-kinds=definite", "--errors-for-leak-kinds=definite",
               "--error-exitcode=%d" % MEMCHECK_FAILED, "--num-callers=40",
               "--suppressions=" + args.suppressions, "--log-file=" + args.log] + args.valgrind + [args.program]
    started = time.monotonic()
    program = start_program(command)
    try:
        main_window = wait_for("the main window", lambda: window_named("Sorimba"))
        play(main_window)
        code = program.wait(timeout=300)
    except Exception as failure:
        print("scripted run failed: %s" % failure)
        program.kill()
        program.wait()
        return 1
    finally:
        session.close()
    with open(args.log) as log:
        summary = [line for line in log if "ERROR SUMMARY" in line or "definitely lost" in line]
    print("".join(summary), end="")
    print("memcheck run took %.0f s; exit code %d; full report in %s"
          % (time.monotonic() - started, code, args.log))
    if code == MEMCHECK_FAILED:
        print("memcheck found errors or definite leaks; see the report")
    return 0 if code == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
