# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The built program on an X server of its own, acted on as a player would.

Shared by the end-to-end tests, the high-density test, the memcheck run and the idle-CPU
benchmark: an Xvfb server and a runtime directory per session, the program's windows found by
name, pointer input through xdotool, screenshots through ImageMagick, pixels read by colour,
waiting for a condition, and what the play surface shows for a set of marked cells.

The scripts that use these modules find them through PYTHONPATH, which CTest sets for them. By
hand, from the top of the source tree, name this folder the same way, and keep the imports from
leaving bytecode in it:

    PYTHONPATH=tests/support PYTHONDONTWRITEBYTECODE=1 dbus-run-session -- /usr/bin/python3 \
        tests/e2e/play_test.py --program build/windows/sorimba --pictures resources --out shots
"""

import argparse
import os
import pwd
import random
import re
import shutil
import subprocess
import tempfile
import time
import traceback

SCREEN = (1280, 1024)
SURFACE = (0, 50)  # the play surface's top-left corner in the main window, in program pixels
WHITE = 0xFFFFFF


class Failure(Exception):
    pass


class Stopped(Failure):
    """A failed check that ends the script; it is already in RESULTS."""


# Every check of this run, in order: (passed, message).
RESULTS = []


def check(condition, message, stop=False):
    """Records and prints one check. A failed check lets the script go on, so that one failure
    does not hide the next; stop=True ends the script there, for a check whose failure leaves
    nothing meaningful to look at afterwards. Returns the verdict."""
    passed = bool(condition)
    RESULTS.append((passed, message))
    print("ok  " if passed else "FAIL", message, flush=True)
    if not passed and stop:
        raise Stopped(message)
    return passed


def check_wait(message, wait, detail=None):
    """A check whose evidence is a wait: wait() waits (wait_for, wait_for_shot or one built on
    them) for what the message says happens. The check passes when the wait returns, and fails
    when it times out, naming both what was checked and what did not come; the failure ends the
    script, as the timed-out wait itself would. detail(value), when given, adds what the wait
    found to the passed check's message. Returns the wait's value."""
    try:
        value, fault = wait(), None
    except Stopped:  # a check inside the wait failed, and said so
        raise
    except Failure as failure:
        value, fault = None, failure
    if fault is not None:
        message = "%s: %s" % (message, fault)
    elif detail is not None:
        message = "%s (%s)" % (message, detail(value))
    check(fault is None, message, stop=True)
    return value


def checked(body):
    """Runs body(), then prints every check as a list and a closing count; returns the exit
    code, 1 if any check failed or the body stopped early. A Failure raised outside check (a
    wait that timed out) or any other exception stops the body and counts as one failed line."""
    try:
        body()
    except Failure as failure:
        if not isinstance(failure, Stopped):
            check(False, str(failure))
        print("stopped at the failure above; the checks after it did not run", flush=True)
    except Exception:  # a failed check can leave later steps without what they need
        traceback.print_exc()
        check(False, "the script stopped: " + traceback.format_exc().strip().splitlines()[-1])
    failed = sum(1 for passed, _ in RESULTS if not passed)
    print("\n--- checks ---")
    for passed, message in RESULTS:
        print("passed" if passed else "FAILED", message)
    print("%d passed, %d failed" % (len(RESULTS) - failed, failed), flush=True)
    return 1 if failed else 0


def run_checks(body, done, options=None):
    """A test script's entry: takes --program, --pictures and --out, and whatever options(parser)
    adds, runs body(args), and returns the exit code as checked() does. Screenshots go to
    --out."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--pictures", required=True)
    parser.add_argument("--out", required=True)
    if options is not None:
        options(parser)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    started = time.monotonic()
    code = checked(lambda: body(args))
    if code == 0:
        print("%s in %.1f s; screenshots in %s" % (done, time.monotonic() - started, args.out))
    return code


def run(*args, text=True):
    return subprocess.run(args, check=True, capture_output=True, text=text).stdout


# How long a wait may last and how often it looks, and since when each wait is announced (None:
# silently). A program under valgrind runs dozens of times slower, and a slow or stuck run should
# show where it is; set_pace changes them for a whole run.
PACE = {"timeout": 30.0, "interval": 0.05, "since": None}


def set_pace(timeout, interval, announce_since=None):
    PACE.update(timeout=timeout, interval=interval, since=announce_since)


def wait_for(what, probe, timeout=None, interval=None):
    """Polls probe() until it returns something true; returns it or fails. The time limit is
    generous: on a loaded machine one probe that decodes a screenshot can take seconds."""
    if PACE["since"] is not None:
        print("%6.1f s  waiting for %s" % (time.monotonic() - PACE["since"], what), flush=True)
    deadline = time.monotonic() + (PACE["timeout"] if timeout is None else timeout)
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(PACE["interval"] if interval is None else interval)


def wait_for_shot(what, take, fault, timeout=None):
    """Takes screenshots until one shows nothing wrong and returns it. fault(shot) names what
    is wrong with a screenshot, or returns None; a timeout fails with the last fault named.

    A window may be mapped, or resized, before the program has painted it: only the picture
    itself tells that the program is done."""
    last = []

    def probe():
        shot = take()
        last[:] = [fault(shot)]
        return None if last[0] else shot
    try:
        return wait_for(what, probe, timeout=timeout, interval=0.1)
    except Failure:
        raise Failure("%s: %s" % (what, last[0] if last else "no screenshot")) from None


# --- the session ------------------------------------------------------------------------------

class Session:
    """An Xvfb server on a free display, and a runtime directory of this session's own.

    Programs started afterwards inherit both through the environment. With accessibility, the
    session bus learns the runtime directory too: the accessibility bus launcher puts its socket
    there, or at one fixed path in the home directory when it is unset, so that two sessions side
    by side would otherwise share, and steal, one socket. Only ask for that under a session bus
    of the caller's own (dbus-run-session), never on a desktop's bus."""

    def __init__(self, screen=SCREEN, out_dir=None, accessibility=False, user=None):
        self.out_dir = out_dir
        self.runtime = tempfile.mkdtemp(prefix="sorimba-x-")
        os.environ["XDG_RUNTIME_DIR"] = self.runtime
        try:
            if user is not None:
                # Another user's session, as a computer of its own would have it: the runtime
                # directory is theirs, and so is the server, whose socket root reaches as well.
                entry = pwd.getpwnam(user)
                os.chown(self.runtime, entry.pw_uid, entry.pw_gid)
            if accessibility:
                run("dbus-update-activation-environment", "XDG_RUNTIME_DIR=" + self.runtime)
            self.server, self.display = start_xvfb(screen, user)
        except BaseException:
            shutil.rmtree(self.runtime, ignore_errors=True)
            raise
        os.environ["DISPLAY"] = self.display

    def close(self):
        self.server.terminate()
        self.server.wait()
        shutil.rmtree(self.runtime, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    def shot(self, window, name):
        """A screenshot of the window, kept in the output directory for people to look at."""
        return screenshot(window, os.path.join(self.out_dir, name + ".png"))

    def shot_when(self, window, name, fault=None):
        """The window's screenshot once it shows what it should: painted, or as fault(shot)
        asks (see wait_for_shot). Kept in the output directory like shot's."""
        return wait_for_shot(name + " painted", lambda: self.shot(window, name), fault or painted)


def as_user(user):
    """The start of a command line that runs the rest as `user`, with their groups, and without
    a process in between: the process started is the program itself."""
    entry = pwd.getpwnam(user)
    return ["setpriv", "--reuid=%d" % entry.pw_uid, "--regid=%d" % entry.pw_gid, "--init-groups",
            "--"]


def start_xvfb(screen, user=None):
    """Starts Xvfb on the first free display, as `user` if given; returns the server and its
    display name. The server takes no authorisation: every local user reaches it."""
    read_end, write_end = os.pipe()
    # -noreset: a server resets whenever its last client leaves, and refuses connections while
    # it does; a program started just as a probe (xdotool, xprop) disconnects would find no
    # display (about one start in a thousand).
    server = subprocess.Popen(
        (as_user(user) if user is not None else []) +
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % screen,
         "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    # The number comes when the server is ready, then a newline; closing the pipe before the
    # newline is written would kill the server with SIGPIPE.
    reply = b""
    while not reply.endswith(b"\n"):
        chunk = os.read(read_end, 32)
        if not chunk:
            break
        reply += chunk
    os.close(read_end)
    number = reply.decode().strip()
    if not number:
        server.kill()
        server.wait()
        raise Failure("Xvfb did not start")
    return server, ":" + number


def start_program(command, leave_out=(), stderr=None, **settings):
    """Starts the program on the session's display, through xcb whatever the desktop uses."""
    env = {k: v for k, v in os.environ.items() if k not in leave_out}
    env.update(QT_QPA_PLATFORM="xcb", **settings)
    return subprocess.Popen(command, env=env, stderr=stderr)


def start_openbox():
    """A window manager on the session's display, running once it has said so on the root."""
    wm = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
    wait_for("openbox", lambda: "window id" in run("xprop", "-root",
                                                    "_NET_SUPPORTING_WM_CHECK"))
    return wm


def stop_program(process, timeout=5):
    """Ends a process this script started, if it still runs: asked first, killed after
    `timeout` seconds."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


# --- windows ----------------------------------------------------------------------------------

def window_names(window):
    """WM_NAME and _NET_WM_NAME as a window manager would read them."""
    out = subprocess.run(["xprop", "-id", window, "WM_NAME", "_NET_WM_NAME"],
                         capture_output=True).stdout.decode("utf-8", "replace")
    values = []
    for line in out.splitlines():
        if " = " not in line:
            values.append(None)
            continue
        value = line.split(" = ", 1)[1]
        values.append(value[1:-1] if value.startswith('"') else value)
    return tuple(values) if len(values) == 2 else (None, None)


def windows_named(name, pid=None):
    """Visible top-level windows whose names are both exactly `name`, of one process if given."""
    command = ["xdotool", "search", "--onlyvisible"]
    if pid is not None:
        command += ["--pid", str(pid)]
    command += ["--name", "^%s$" % re.escape(name)]
    found = subprocess.run(command, capture_output=True, text=True).stdout.split()
    return [w for w in found if window_names(w) == (name, name)]


def window_named(name, pid=None):
    found = windows_named(name, pid)
    return found[0] if found else None


def geometry(window):
    """Position and size of a window, as xwininfo sees them."""
    info = {}
    for line in run("xwininfo", "-id", window).splitlines():
        key, colon, value = line.strip().partition(":")
        if colon:
            info[key] = value.strip()
    return (int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]),
            int(info["Width"]), int(info["Height"]))


def window_sized(width, height):
    """The program's windows are all called "Sorimba" but the settings dialog and the about
    box; the completion dialog and the celebration window are told apart by their size."""
    for window in windows_named("Sorimba"):
        if geometry(window)[2:] == (width, height):
            return window
    return None


def move(window, x, y):
    run("xdotool", "mousemove", "--sync", "--window", window, str(x), str(y))


def click(window, x, y, button=1):
    run("xdotool", "mousemove", "--sync", "--window", window, str(x), str(y),
        "click", str(button))


# --- pictures -----------------------------------------------------------------------------------

class Picture:
    """An image file's pixels as 0xRRGGBB, decoded by ImageMagick: by colour, never by index."""

    def __init__(self, path):
        self.path = path
        self.width, self.height = map(int, run("identify", "-format", "%w %h", path).split())
        self.raw = run("convert", path, "-depth", "8", "rgb:-", text=False)

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return int.from_bytes(self.raw[i:i + 3], "big")

    def rows(self):
        return [[self.at(x, y) for x in range(self.width)] for y in range(self.height)]


def screenshot(window, path):
    run("import", "-window", window, path)
    return Picture(path)


def painted(shot):
    """A fault for wait_for_shot: a window that is mapped but not yet painted is all one
    colour, its background."""
    return "all one colour" if shot.raw.count(shot.raw[:3]) * 3 == len(shot.raw) else None


def changed_from(earlier):
    """A fault for wait_for_shot: the window, painted, no longer looks as it did in `earlier`,
    for a repaint that follows a change the program has already reported."""
    return lambda shot: "unchanged" if shot.raw == earlier.raw else painted(shot)


# --- the play surface ---------------------------------------------------------------------------

def cell_point(cell, scale=1):
    """Window pixels of the middle of a cell, 0 to 99, of the play surface."""
    side = 20 * scale
    return (SURFACE[0] + side + side * (cell % 10) + side // 2,
            SURFACE[1] + side + side * (cell // 10) + side // 2)


def stretch(surface, left, top, width, height, picture, op):
    """Draws the whole picture into the rectangle: column dx takes source column
    dx * source width // width, rows likewise, combined with the surface by op."""
    ph, pw = len(picture), len(picture[0])
    for dy in range(height):
        row = picture[dy * ph // height]
        target = surface[top + dy]
        for dx in range(width):
            target[left + dx] = op(row[dx * pw // width], target[left + dx])


def copy(s, d):
    return s


def erase(s, d):
    return s & ~d & WHITE


def invert(s, d):
    return s ^ d


def expected_board(pictures, scale, marked):
    """The play surface's top-left board area after the board is drawn and every marked cell
    stamped: mask with SRCERASE, then the mark with SRCINVERT. pictures holds the rows of
    "board", "markmask" and "mark"."""
    side = 240 * scale
    surface = [[WHITE] * side for _ in range(side)]
    stretch(surface, 0, 0, side, side, pictures["board"], copy)
    cell = 20 * scale
    for k in sorted(marked):
        left = cell - 1 + cell * (k % 10)
        top = cell - 1 + cell * (k // 10)
        stretch(surface, left, top, cell, cell, pictures["markmask"], erase)
        stretch(surface, left, top, cell, cell, pictures["mark"], invert)
    return surface


SETTINGS = "Sorimba設定入力画面"


def device(x, y, scale=1):
    """The device pixel in the middle of program pixel (x, y) under a scale factor."""
    return int(x * scale + scale / 2), int(y * scale + scale / 2)


def new_window(known, name="Sorimba"):
    """The one visible window named `name` that is not among `known`, or None."""
    found = [w for w in windows_named(name) if w not in known]
    return found[0] if len(found) == 1 else None


def change_settings(main, *points, scale=1, opened=None):
    """Opens the settings dialog from the main window's background left of the result box,
    hands it to opened(dialog) when given, for a look before anything changes, clicks the
    points in it and then its Ok button, and waits for it to close. Points are program pixels,
    pressed in the middle of their device pixels under the program's scale factor."""
    click(main, *device(10, 40, scale))
    settings = wait_for("the settings dialog", lambda: window_named(SETTINGS))
    if opened is not None:
        opened(settings)
    for x, y in points + ((25, 108),):
        click(settings, *device(x, y, scale))
    wait_for("the settings dialog to close", lambda: not windows_named(SETTINGS))


def clear_board(main, numbers=range(1, 101), scale=1):
    """Takes every number on the board, in an order that brings the result back to 0, all in
    one xdotool call, then moves over the board and returns the completion dialog: the one
    other window of the program then open. Under a scale factor as change_settings."""
    commands = []
    for number in clearing_order(numbers):
        x, y = device(*cell_point(number - 1), scale)
        commands += ["mousemove", "--window", main, str(x), str(y), "click", "1"]
    run("xdotool", *commands)
    move(main, *device(150, 150, scale))
    move(main, *device(151, 151, scale))
    return wait_for("the completion dialog", lambda: new_window({main}))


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
    raise Failure("no order clears the board")
