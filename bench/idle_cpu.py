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

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
MAIN_AT = (223, 112)  # no window manager: a window's client area starts at its position


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def wait_for(what, probe, timeout=20.0):
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            sys.exit("idle_cpu: timed out waiting for " + what)
        time.sleep(0.05)


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                               "1280x1024x24", "-nolisten", "tcp"], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    reply = b""
    while not reply.endswith(b"\n"):
        chunk = os.read(read_end, 32)
        if not chunk:
            break
        reply += chunk
    os.close(read_end)
    if not reply.strip():
        sys.exit("idle_cpu: Xvfb did not start")
    return server, ":" + reply.decode().strip()


def windows_named(name):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % name],
                           capture_output=True, text=True).stdout.split()
    return found


def geometry(window):
    info = {}
    for line in run("xwininfo", "-id", window).splitlines():
        key, _, value = line.strip().partition(":")
        info[key] = value.strip()
    return (int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]),
            int(info["Width"]), int(info["Height"]))


def window_sized(width, height):
    for window in windows_named("Sorimba"):
        if geometry(window)[2:] == (width, height):
            return window
    return None


def click(window, x, y):
    run("xdotool", "mousemove", "--sync", "--window", window, str(x), str(y), "click", "1")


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


def take_order(numbers):
    """An order of taking the numbers that ends with the result at 0: greedy, keeping the result
    small, with an exhaustive search over the last few."""
    import random
    chooser = random.Random(1)
    for _ in range(50):
        left, total, order = sorted(numbers), 0, []
        while len(left) > 12:
            below = [n for n in left if n <= total]
            above = [n for n in left if n > total]
            if below and chooser.random() < 0.9:
                n = max(below)
            else:
                n = above[min(len(above) - 1, chooser.randrange(4))] if above else max(below)
            total = total + n if total < n else total - n
            left.remove(n)
            order.append(n)
        dead = set()

        def search(rest, total):
            if not rest:
                return total == 0
            if (rest, total) in dead:
                return False
            for n in rest:
                order.append(n)
                if search(rest - {n}, total + n if total < n else total - n):
                    return True
                order.pop()
            dead.add((rest, total))
            return False

        if search(frozenset(left), total):
            return order
    sys.exit("idle_cpu: found no order that clears the board")


def cell_point(number):
    k = number - 1
    return 20 + 20 * (k % 10) + 10, 50 + 20 + 20 * (k // 10) + 10


def open_ten_celebrations(main):
    # Settings, from the background left of the result box: random mode off, Ok.
    click(main, 10, 40)
    settings = wait_for("the settings dialog", lambda: (windows_named("Sorimba設定入力画面") or [None])[0])
    click(settings, 6, 68)
    click(settings, 25, 108)
    wait_for("the settings dialog to close", lambda: not windows_named("Sorimba設定入力画面"))
    # Restart: the full board; then take every number, in an order that ends at 0.
    click(main, 276, 12)
    commands = []
    for number in take_order(range(1, 101)):
        x, y = cell_point(number)
        commands += ["mousemove", "--window", main, str(x), str(y), "click", "1"]
    run("xdotool", *commands)
    run("xdotool", "mousemove", "--sync", "--window", main, "150", "150")
    run("xdotool", "mousemove", "--sync", "--window", main, "151", "151")
    completion = wait_for("the completion dialog", lambda: window_sized(315, 100))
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

    server, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb")
    program = subprocess.Popen([args.program], env=env, stderr=subprocess.DEVNULL)
    os.environ["DISPLAY"] = display
    try:
        main_window = wait_for("the main window", lambda: (windows_named("Sorimba") or [None])[0])
        time.sleep(2)
        print("idle CPU of %s on Xvfb %s (target <= 0.5 %% of one core)" % (args.program, display))
        measure(program.pid, args.seconds, "after start-up (1 hidden celebration ticking)")
        open_ten_celebrations(main_window)
        time.sleep(2)
        measure(program.pid, args.seconds, "after ten celebrations (11 ticking)")
    finally:
        program.kill()
        program.wait()
        server.terminate()
        server.wait()


if __name__ == "__main__":
    main()
