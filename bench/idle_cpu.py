#!/usr/bin/python3
"""CPU use and memory of the game over long play, on an X server of its own (Xvfb).

First right after start-up, when only the hidden start-up celebration window ticks; then a full
board is cleared and its completion dialog's present button opens celebration windows one after
another, each closed by its button once it shows. Resident memory is read after start-up, after
the fifth celebration and after the last (100 by default), and the CPU use is measured again with
every celebration closed. The game is played with xdotool as a player would: the settings dialog
turns random mode off, a restart lays out the full board, the board is cleared. Prints figures;
never passes or fails.

    idle_cpu.py --program build/windows/sorimba [--seconds 30] [--celebrations 100]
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


def resident_mib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    raise Failure("no VmRSS for process %d" % pid)


def clear_full_board(main):
    """Random mode off, a restart, every number taken: returns the completion dialog."""
    change_settings(main, (6, 68))
    click(main, 276, 12)
    return clear_board(main)


def celebrate(completion):
    """One press of the present button; the celebration window is closed by its button."""
    click(completion, 88 + 60, 72 + 12)
    celebration = wait_for("a celebration window", lambda: window_sized(800, 620))
    time.sleep(0.3)
    click(celebration, 744 + 30, 560 + 12)
    wait_for("the celebration window to close", lambda: window_sized(800, 620) is None)


def close_completion(completion):
    # The return button; the pointer stays above the board, so the dialog does not reopen.
    click(completion, 250 + 25, 10)
    wait_for("the completion dialog to close", lambda: window_sized(315, 100) is None)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--celebrations", type=int, default=100)
    args = parser.parse_args()
    first = 5

    try:
        with Session() as session:
            program = start_program([args.program], stderr=subprocess.DEVNULL)
            try:
                main_window = wait_for("the main window", lambda: window_named("Sorimba"))
                time.sleep(2)
                print("idle CPU and memory of %s on Xvfb %s (targets: idle <= 0.5 %% of one "
                      "core, < 0.3 MiB more per celebration after the fifth)"
                      % (args.program, session.display), flush=True)
                started = resident_mib(program.pid)
                print("resident memory after start-up: %.1f MiB" % started, flush=True)
                measure(program.pid, args.seconds, "after start-up (1 hidden celebration ticking)")
                completion = clear_full_board(main_window)
                for _ in range(first):
                    celebrate(completion)
                time.sleep(2)
                after_first = resident_mib(program.pid)
                print("resident memory after %d celebrations: %.1f MiB" % (first, after_first),
                      flush=True)
                for _ in range(args.celebrations - first):
                    celebrate(completion)
                close_completion(completion)
                time.sleep(2)
                after_all = resident_mib(program.pid)
                print("resident memory after %d celebrations: %.1f MiB (%+.3f MiB per "
                      "celebration after the %dth)"
                      % (args.celebrations, after_all,
                         (after_all - after_first) / (args.celebrations - first), first),
                      flush=True)
                measure(program.pid, args.seconds,
                        "after %d celebrations, all closed" % args.celebrations)
            finally:
                stop_program(program)
    except Failure as failure:
        sys.exit("idle_cpu: %s" % failure)


if __name__ == "__main__":
    main()
