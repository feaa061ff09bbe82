#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""CPU use and memory of the game over long play, on an X server of its own (Xvfb).

First right after start-up, when only the hidden start-up celebration window ticks; then a full
board is cleared and its completion dialog's present button opens celebration windows one after
another, each closed by its button once it shows. Resident memory is read after start-up, after
the fifth celebration and after the last (100 by default), and the CPU use is measured again with
every celebration closed. The game is played with xdotool as a player would: the settings dialog
turns random mode off, a restart lays out the full board, the board is cleared. Prints figures;
never passes or fails.

    idle_cpu.py --program build/windows/sorimba [--seconds 30] [--celebrations 100] [--runs 1]
                [--start-only] [--baseline OTHER/BUILD/windows/sorimba]
                [--yardstick build/bench/sorimba_bench_empty_window]

--runs starts the program that many times and prints each run and the median; --baseline
alternates another build with it, run for run, to compare before and after a change under the
same load; --start-only leaves out the celebrations. --yardstick alternates the empty Qt window
with a 100 ms timer that does nothing: what any Qt program pays for waking ten times a second on
this machine, the floor under the game's figure after start-up.
"""

import argparse
import os
import statistics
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
FIRST = 5  # memory growth is counted from the fifth celebration on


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
    """Percent of one core over `seconds`, by /proc's ticks and by the scheduler's account."""
    before_stat, before_sched = cpu_seconds(pid)
    started = time.monotonic()
    time.sleep(seconds)
    after_stat, after_sched = cpu_seconds(pid)
    elapsed = time.monotonic() - started
    stat = 100 * (after_stat - before_stat) / elapsed
    sched = 100 * (after_sched - before_sched) / elapsed
    print("%-52s %6.3f %% of one core (utime+stime), %6.3f %% (scheduler), over %.0f s"
          % (label, stat, sched, elapsed), flush=True)
    return sched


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
    # A moment of falling flowers: the memory figures are about celebrations that ran.
    time.sleep(0.3)
    click(celebration, 744 + 30, 560 + 12)
    wait_for("the celebration window to close", lambda: window_sized(800, 620) is None)


def close_completion(completion):
    # The return button; the pointer stays above the board, so the dialog does not reopen.
    click(completion, 250 + 25, 10)
    wait_for("the completion dialog to close", lambda: window_sized(315, 100) is None)


def long_play(pid, main_window, celebrations, seconds, label):
    completion = clear_full_board(main_window)
    for _ in range(FIRST):
        celebrate(completion)
    time.sleep(2)  # closed windows are freed on later turns of the event loop: let them go
    after_first = resident_mib(pid)
    print("%s: resident memory after %d celebrations: %.1f MiB" % (label, FIRST, after_first),
          flush=True)
    for _ in range(celebrations - FIRST):
        celebrate(completion)
    close_completion(completion)
    time.sleep(2)  # as above
    after_all = resident_mib(pid)
    print("%s: resident memory after %d celebrations: %.1f MiB (%+.3f MiB per celebration "
          "after the %dth)" % (label, celebrations, after_all,
                               (after_all - after_first) / max(1, celebrations - FIRST), FIRST),
          flush=True)
    measure(pid, seconds, "%s: after %d celebrations, all closed" % (label, celebrations))


def run_once(command, args, label):
    """One start of the program: idle after start-up, then the celebrations."""
    yardstick = command[-1] == "--tick"
    process = start_program(command, stderr=subprocess.DEVNULL)
    try:
        main_window = wait_for("the main window", lambda: window_named(
            "Empty" if yardstick else "Sorimba", pid=process.pid))
        time.sleep(2)  # start-up's own work (fonts, first paint) is not idle time
        print("%s: resident memory after start-up: %.1f MiB"
              % (label, resident_mib(process.pid)), flush=True)
        idle = measure(process.pid, args.seconds,
                       "%s: after start-up (no celebration open)" % label)
        if not args.start_only and not yardstick:
            long_play(process.pid, main_window, args.celebrations, args.seconds, label)
        return idle
    finally:
        stop_program(process)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--baseline")
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--celebrations", type=int, default=100)
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--start-only", action="store_true")
    parser.add_argument("--yardstick")
    args = parser.parse_args()
    args.celebrations = max(args.celebrations, FIRST)

    programs = [("sorimba", [args.program])]
    if args.baseline:
        programs.append(("baseline", [args.baseline]))
    if args.yardstick:
        programs.append(("qt timer", [args.yardstick, "--tick"]))
    idle = {name: [] for name, _ in programs}
    try:
        with Session() as session:
            print("idle CPU and memory on Xvfb %s (targets: after start-up <= 0.1 %% of one "
                  "core; with every celebration closed <= 0.5 %%; < 0.3 MiB more per "
                  "celebration after the fifth); load average %.2f %.2f %.2f"
                  % ((session.display,) + os.getloadavg()), flush=True)
            for run in range(args.runs):
                # Alternated, and the order swapped every run, so that drift touches both alike.
                order = programs if run % 2 == 0 else programs[::-1]
                for name, program in order:
                    idle[name].append(run_once(program, args, "%s run %d" % (name, run + 1)))
    except Failure as failure:
        sys.exit("idle_cpu: %s" % failure)
    for name, values in idle.items():
        print("%-10s after start-up, median of %d runs: %.3f %% of one core (scheduler); "
              "load average now %.2f" % (name, len(values), statistics.median(values),
                                         os.getloadavg()[0]))


if __name__ == "__main__":
    main()
