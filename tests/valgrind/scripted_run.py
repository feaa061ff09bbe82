#!/usr/bin/python3
"""The built program under valgrind's memcheck, played once through as a player would.

On an X server of its own (Xvfb), with xdotool: start; take a few numbers; the settings dialog
(language and random mode); a restart and the whole board cleared; two celebrations, one closed
by its button, one by moving below the stage; the zoom; the about box; the close button. Fails
when memcheck reports an invalid read or write, a use of uninitialised memory, or memory
definitely lost that no suppression in qt.supp explains, and when the program does not end
with exit code 0.

    scripted_run.py --program PATH --suppressions qt.supp --log memcheck.log
"""

import argparse
import os
import random
import subprocess
import sys
import time

MEMCHECK_FAILED = 42


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


STARTED = time.monotonic()


def wait_for(what, probe, timeout=180.0):
    # Where the run is, with the time since it began, so that a slow or stuck run shows where.
    print("%6.1f s  waiting for %s" % (time.monotonic() - STARTED, what), flush=True)
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise RuntimeError("timed out waiting for " + what)
        time.sleep(0.2)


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
        raise RuntimeError("Xvfb did not start")
    return server, ":" + reply.decode().strip()


def windows_named(name):
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % name],
                          capture_output=True, text=True).stdout.split()


def size_of(window):
    info = dict(line.strip().partition(":")[::2] for line in run("xwininfo", "-id", window)
                .splitlines() if ":" in line)
    return int(info["Width"]), int(info["Height"])


def window_sized(width, height):
    """The program's windows are all called "Sorimba" but the settings dialog and the about
    box; the completion dialog and the celebration window are told apart by their size."""
    for window in windows_named("Sorimba"):
        if size_of(window) == (width, height):
            return window
    return None


def click(window, x, y):
    run("xdotool", "mousemove", "--sync", "--window", window, str(x), str(y), "click", "1")


def clearing_order(numbers):
    """An order of taking the numbers that brings the result back to 0: greedy, keeping the
    result small, and an exhaustive search over the last twelve."""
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
    raise RuntimeError("no order clears the board")


def cell(number):
    k = number - 1
    return 20 + 20 * (k % 10) + 10, 50 + 20 + 20 * (k // 10) + 10


def play(main):
    # A few numbers: 7, 100, 50.
    for number in (7, 100, 50):
        click(main, *cell(number))
    # Settings from the background: English, random mode off, Ok.
    click(main, 10, 40)
    title = "Sorimba設定入力画面"
    settings = wait_for("the settings dialog", lambda: (windows_named(title) or [None])[0])
    click(settings, 6, 8)
    click(settings, 6, 68)
    click(settings, 25, 108)
    wait_for("the settings dialog to close", lambda: not windows_named(title))
    # Restart: the full board, taken in an order that ends at 0.
    click(main, 276, 12)
    commands = []
    for number in clearing_order(range(1, 101)):
        x, y = cell(number)
        commands += ["mousemove", "--window", main, str(x), str(y), "click", "1"]
    run("xdotool", *commands)
    run("xdotool", "mousemove", "--sync", "--window", main, "150", "150")
    run("xdotool", "mousemove", "--sync", "--window", main, "151", "151")
    completion = wait_for("the completion dialog", lambda: window_sized(315, 100))
    # Two celebrations: one closed by its button, one by moving into the strip below the stage.
    click(completion, 88 + 60, 72 + 12)
    celebration = wait_for("the first celebration", lambda: window_sized(800, 620))
    time.sleep(3)
    click(celebration, 744 + 30, 560 + 12)
    wait_for("the first celebration to close", lambda: window_sized(800, 620) is None)
    click(completion, 88 + 60, 72 + 12)
    celebration = wait_for("the second celebration", lambda: window_sized(800, 620))
    time.sleep(3)
    run("xdotool", "mousemove", "--sync", "--window", celebration, "100", "590")
    run("xdotool", "mousemove_relative", "--sync", "0", "20")
    wait_for("the second celebration to close", lambda: window_sized(800, 620) is None)
    # The return button; the pointer stays above the board.
    click(completion, 250 + 25, 10)
    wait_for("the completion dialog to close", lambda: window_sized(315, 100) is None)
    # Zoom in, so that the version button is in view; the about box closes with Enter.
    click(main, 184 + 25, 12)
    wait_for("the magnified window", lambda: size_of(main) == (660, 660))
    click(main, 376 + 32, 12)
    about = wait_for("the about box", lambda: (windows_named("バージョン情報") or [None])[0])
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

    server, display = start_xvfb()
    os.environ["DISPLAY"] = display
    env = dict(os.environ, QT_QPA_PLATFORM="xcb")
    # A session bus of its own, as on a desktop: without one, the D-Bus library forks to look
    # for a bus launcher, and memcheck would report on that child too.
    command = ["dbus-run-session", "--",
               "valgrind", "--tool=memcheck", "--leak-check=full", "--child-silent-after-fork=yes",
               "--show-leak-kinds=definite", "--errors-for-leak-kinds=definite",
               "--error-exitcode=%d" % MEMCHECK_FAILED, "--num-callers=40",
               "--suppressions=" + args.suppressions, "--log-file=" + args.log] + args.valgrind + [args.program]
    started = time.monotonic()
    program = subprocess.Popen(command, env=env)
    try:
        main_window = wait_for("the main window", lambda: (windows_named("Sorimba") or [None])[0])
        play(main_window)
        code = program.wait(timeout=300)
    except Exception as failure:
        print("scripted run failed: %s" % failure)
        program.kill()
        program.wait()
        return 1
    finally:
        server.terminate()
        server.wait()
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
