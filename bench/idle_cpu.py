#!/usr/bin/python3
"""CPU use of the game while nobody plays, on an X server of its own (Xvfb).

First right after start-up, when only the hidden start-up celebration window ticks; then after
ten celebrations have been opened and closed, when eleven hidden windows tick. The game is
played with xdotool as a player would: the settings dialog turns random mode off, a restart lays
out the full board, the board is cleared, and the completion dialog's present button opens ten
celebration windows one after another. Prints figures; never passes or fails.

    idle_cpu.py --program build/windows/sorimba [--seconds 30]
"""

import argparse
import os
import subprocess
import sys
import time

# Importing the shared helpers must leave no bytecode behind in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "support"))

from xsession import (Failure, Session, change_settings, clear_board, click,  # noqa: E402
                      start_program, stop_program, wait_for, window_named, window_sized)

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """User and system time of the process from /proc, and the run time of all its threads
    from the scheduler's own account, which counts in nanoseconds."""
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])
    scheduled = 0
    for task in os.listdir("/proc/%d/task" % pid):
        with open("/proc/%d/task/%s/schedstat" % (pid, task)) as schedstat:
            scheduled += int(schedstat.read().split()[0])
    return ticks / CLOCK_TICKS, scheduled / 1e9


def measure(pid, seconds, label):
    before_stat, before_sched = cpu_seconds(pid)
    started = time.monotonic()
    time.sleep(seconds)
    after_stat, after_sched = cpu_seconds(pid)
    elapsed = time.monotonic() - started
    print("%-44s %6.3f %% of one core (utime+stime), %6.3f %% (scheduler), over %.0f s"
          % (label, 100 * (after_stat - before_stat) / elapsed,
             100 * (after_sched - before_sched) / elapsed, elapsed), flush=True)


def open_ten_celebrations(main):
    # Settings: random mode off.
    change_settings(main, (6, 68))
    # Restart: the full board; then take every number, in an order that ends at 0.
    click(main, 276, 12)
    completion = clear_board(main)
    for _ in range(10):
        click(completion, 88 + 60, 72 + 12)
        celebration = wait_for("a celebration window", lambda: window_sized(800, 620))
        time.sleep(0.3)
        click(celebration, 744 + 30, 560 + 12)
        wait_for("the celebration window to close", lambda: window_sized(800, 620) is None)
    # The return button; the pointer stays above the board, so the dialog does not reopen.
    click(completion, 250 + 25, 10)
    wait_for("the completion dialog to close", lambda: window_sized(315, 100) is None)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--seconds", type=float, default=30)
    args = parser.parse_args()

    try:
        with Session() as session:
            program = start_program([args.program], stderr=subprocess.DEVNULL)
            try:
                main_window = wait_for("the main window", lambda: window_named("Sorimba"))
                time.sleep(2)
                print("idle CPU of %s on Xvfb %s (target <= 0.5 %% of one core)"
                      % (args.program, session.display))
                measure(program.pid, args.seconds, "after start-up (1 hidden celebration ticking)")
                open_ten_celebrations(main_window)
                time.sleep(2)
                measure(program.pid, args.seconds, "after ten celebrations (11 ticking)")
            finally:
                stop_program(program)
    except Failure as failure:
        sys.exit("idle_cpu: %s" % failure)


if __name__ == "__main__":
    main()
