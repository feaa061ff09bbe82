#!/usr/bin/python3
"""Plays the built program under Xvfb as a player would.

Input goes in through xdotool, pictures come out through `import -window`, and texts are read
over the accessibility bus. Run under dbus-run-session with Debian's /usr/bin/python3, which
has pyatspi. Exits non-zero on the first failed check; screenshots are kept in --out.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

WHITE = 0xFFFFFF
SCREEN = (1280, 1024)


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)
    print("ok  ", message, flush=True)


def run(*args, text=True):
    return subprocess.run(args, check=True, capture_output=True, text=text).stdout


def private_runtime_dir():
    """Gives this session's accessibility bus a socket of its own. The bus launcher puts it
    under XDG_RUNTIME_DIR, or at one fixed path in the home directory when that is unset, so
    that two sessions running side by side would otherwise share, and steal, one socket."""
    runtime = tempfile.mkdtemp(prefix="sorimba-e2e-")
    os.environ["XDG_RUNTIME_DIR"] = runtime
    run("dbus-update-activation-environment", "XDG_RUNTIME_DIR=" + runtime)
    return runtime


def wait_for(what, probe, timeout=10.0, interval=0.05):
    """Polls probe() until it returns something true; returns it or fails."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(interval)


# --- pictures -------------------------------------------------------------------------------

def load_picture(path):
    """A BMP file as rows of 0xRRGGBB, decoded by ImageMagick (by colour, never by index)."""
    width, height = map(int, run("identify", "-format", "%w %h", path).split())
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                         capture_output=True).stdout
    return [[int.from_bytes(raw[3 * (y * width + x):3 * (y * width + x) + 3], "big")
             for x in range(width)] for y in range(height)]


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
    stamped: mask with SRCERASE, then the mark with SRCINVERT."""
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


# --- the X display ----------------------------------------------------------------------------

class Screen:
    def __init__(self, out_dir):
        self.out_dir = out_dir
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             "%dx%dx24" % SCREEN, "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        # The number comes when the server is ready, then a newline; closing the pipe before
        # the newline is written would kill the server with SIGPIPE.
        reply = b""
        while not reply.endswith(b"\n"):
            chunk = os.read(read_end, 32)
            if not chunk:
                break
            reply += chunk
        os.close(read_end)
        number = reply.decode().strip()
        if not number:
            raise Failure("Xvfb did not start")
        self.display = ":" + number
        os.environ["DISPLAY"] = self.display

    def close(self):
        self.server.terminate()
        self.server.wait()

    def windows_named(self, name):
        """Visible top-level windows whose name is exactly `name`."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "."],
                               capture_output=True, text=True).stdout.split()
        return [w for w in found if self.names(w) == (name, name)]

    def names(self, window):
        """WM_NAME and _NET_WM_NAME as the window manager would read them."""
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

    def geometry(self, window):
        """Position and size of a window, as xwininfo sees them."""
        info = {}
        for line in run("xwininfo", "-id", window).splitlines():
            if ":" in line:
                key, _, value = line.strip().partition(":")
                info[key] = value.strip()
        return (int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]),
                int(info["Width"]), int(info["Height"]))

    def shot(self, window, name):
        path = os.path.join(self.out_dir, name + ".png")
        run("import", "-window", window, path)
        return path


def pixels(path):
    width, height = map(int, run("identify", "-format", "%w %h", path).split())
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                         capture_output=True).stdout
    return width, height, raw


def board_mismatches(path, expected, origin):
    """Pixels of the screenshot's board area that differ from the expected picture."""
    width, height, raw = pixels(path)
    ox, oy = origin
    side = len(expected)
    if ox + side > width or oy + side > height:
        return ["screenshot %dx%d too small" % (width, height)]
    wrong = []
    for y in range(side):
        for x in range(side):
            i = 3 * ((oy + y) * width + ox + x)
            got = int.from_bytes(raw[i:i + 3], "big")
            if got != expected[y][x]:
                wrong.append("(%d,%d) %06x != %06x" % (x, y, got, expected[y][x]))
    return wrong


# --- the accessibility bus ---------------------------------------------------------------------

def find_app(name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            return app
    return None


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def top_window(app, title):
    for child in app:
        if child is not None and child.name == title and showing(child):
            return child
    return None


def controls(window, role):
    return [n for n in descendants(window) if n.getRoleName() == role and showing(n)]


def text_of(node):
    return node.queryText().getText(0, -1)


# --- the play -----------------------------------------------------------------------------------

class Player:
    def __init__(self, screen, program, pictures):
        self.screen = screen
        self.pictures = pictures
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_ACCESSIBILITY="1")
        self.process = subprocess.Popen([program], env=env)
        self.main = wait_for("the main window",
                             lambda: (screen.windows_named("Sorimba") or [None])[0])
        self.app = wait_for("the program on the accessibility bus",
                            lambda: find_app(os.path.basename(program)))
        self.frame = wait_for("the main window on the accessibility bus",
                              lambda: top_window(self.app, "Sorimba"))

    def click(self, window, x, y, button=1):
        run("xdotool", "mousemove", "--sync", "--window", window, str(x), str(y),
            "click", str(button))

    def result(self):
        boxes = controls(self.frame, "text")
        return text_of(boxes[0]) if len(boxes) == 1 else None

    def client_area(self):
        """The area inside the scroll bars: the parent of the scrolled content."""
        surface = next(n for n in descendants(self.frame) if n.name == "Board")
        return extents(surface.parent.parent)

    def scroll_bars(self):
        return [extents(bar) for bar in controls(self.frame, "scroll bar")]

    def captions(self):
        return ([n.name for n in controls(self.frame, "label")],
                [n.name for n in controls(self.frame, "push button")])

    def board_matches(self, name, marked, scale):
        expected = expected_board(self.pictures, scale, marked)
        last = []

        def probe():
            path = self.screen.shot(self.main, name)
            last[:] = board_mismatches(path, expected, (0, 50))
            return not last
        try:
            wait_for(name + " to show the board", probe, timeout=5, interval=0.1)
        except Failure:
            raise Failure("%s: %d pixels differ, first %s" % (name, len(last), last[:5]))
        return True


def cell_point(cell, scale):
    """Window pixels of a point inside the cell: the play surface starts at (0, 50)."""
    side = 20 * scale
    return side + side * (cell % 10) + side // 2, 50 + side + side * (cell // 10) + side // 2


def play(args):
    pictures = {name: load_picture(os.path.join(args.pictures, name + ".bmp"))
                for name in ("board", "markmask", "mark")}
    runtime = private_runtime_dir()
    screen = Screen(args.out)
    player = None
    try:
        # Ask for the accessibility bus before the program starts, so that it finds one.
        pyatspi.Registry.getDesktop(0)
        player = Player(screen, args.program, pictures)
        main = player.main

        check(screen.names(main) == ("Sorimba", "Sorimba"),
              "the main window is named exactly \"Sorimba\"")
        check(screen.geometry(main)[:2] == (223, 112), "the main window starts at (223, 112)")
        area = wait_for("the client area", player.client_area)
        check(area[2:] == (330, 330), "the client area is 330 x 330 (%d x %d)" % area[2:])
        check(len(player.scroll_bars()) == 2, "both scroll bars show over the large play surface")
        check(wait_for("the result box", player.result) == "0", "the result box reads \"0\"")
        check(player.board_matches("main-normal", {0}, 1),
              "the board is the board picture with the mark over cell 0")

        # 7: press, hold, and let go far away; the play surface keeps the pointer.
        x, y = cell_point(6, 1)
        run("xdotool", "mousemove", "--sync", "--window", main, str(x), str(y), "mousedown", "1")
        check(wait_for("the result 7", lambda: player.result() == "7"),
              "pressing 7 shows \"7\"")
        check(player.board_matches("pressed-7", {0}, 1), "no mark while the button is down")
        run("xdotool", "mousemove", "--sync", "900", "900", "mouseup", "1")
        check(player.board_matches("released-7", {0, 6}, 1),
              "releasing far away stamps the mark on 7")
        marked = {0, 6}
        for cell, shown in ((99, "107"), (49, "57")):
            player.click(main, *cell_point(cell, 1))
            check(wait_for("the result " + shown, lambda: player.result() == shown),
                  "taking %d shows \"%s\"" % (cell + 1, shown))
            marked.add(cell)
            check(player.board_matches("taken-%d" % (cell + 1), marked, 1),
                  "the mark is stamped on %d" % (cell + 1))

        # Zoom: the client area and the board double.
        player.click(main, 184 + 25, 12)
        wait_for("the magnified window", lambda: screen.geometry(main)[2:] == (660, 660))
        check(player.client_area()[2:] == (660, 660), "zooming doubles the client area")
        check(not player.scroll_bars(), "no scroll bar while magnified")
        check(player.board_matches("main-magnified", marked, 2),
              "the board and its marks are drawn at double size")

        # Settings from the window's background, right of the magnified play surface.
        player.click(main, 600, 300, button=3)
        title = "Sorimba設定入力画面"
        settings = wait_for("the settings dialog",
                            lambda: (screen.windows_named(title) or [None])[0])
        check(screen.names(settings) == (title, title),
              "the settings dialog is named exactly \"%s\"" % title)
        check(screen.geometry(settings)[:2] == (192, 107), "the settings dialog opens at (192, 107)")
        time.sleep(0.3)
        screen.shot(settings, "settings")
        dialog = wait_for("the settings dialog on the bus", lambda: top_window(player.app, title))
        player.click(settings, 10, 8)
        check(wait_for("the English labels", lambda: "Question figurus" in
                       [n.name for n in controls(dialog, "label")]),
              "the language box relabels the dialog at once")
        time.sleep(0.3)
        screen.shot(settings, "settings-english")
        player.click(settings, 25, 108)
        wait_for("the dialog to close", lambda: not screen.windows_named(title))
        labels, buttons = wait_for("English captions", lambda: (
            player.captions() if "Results" in player.captions()[0] else None))
        check(sorted(buttons) == sorted(["Restart", "Reduce", "Close", "Version"]),
              "the main window reads Results, Restart, Reduce, Close, Version (%s)" % buttons)
        time.sleep(0.3)
        screen.shot(main, "main-magnified-english")

        # The about box, from the version button; Enter closes it.
        player.click(main, 376 + 32, 12)
        title = "バージョン情報"
        about = wait_for("the about box", lambda: (screen.windows_named(title) or [None])[0])
        check(screen.names(about) == (title, title),
              "the about box is named exactly \"%s\"" % title)
        geometry = screen.geometry(about)
        check(geometry == ((SCREEN[0] - 298) // 2, (SCREEN[1] - 213) // 2, 298, 213),
              "the about box is 298 x 213, centred on the screen %s" % (geometry,))
        time.sleep(0.3)
        screen.shot(about, "about")
        # Without a window manager nobody hands a new window the focus; do what one would.
        run("xdotool", "windowfocus", "--sync", about)
        run("xdotool", "key", "Return")
        wait_for("the about box to close", lambda: not screen.windows_named(title))
        check(True, "Enter closes the about box")

        # Back to normal size: only the horizontal scroll bar.
        player.click(main, 184 + 25, 12)
        wait_for("the normal-size client area", lambda: player.client_area()[2:] == (330, 330))
        bars = wait_for("one scroll bar", lambda: player.scroll_bars() or None)
        check(len(bars) == 1 and bars[0][2] > bars[0][3],
              "only the horizontal scroll bar shows after zooming out")
        check(player.board_matches("main-normal-english", marked, 1),
              "zooming out restores the board and its marks")

        # Close: the visible part of the close button.
        player.click(main, 318 + 6, 12)
        code = player.process.wait(timeout=10)
        check(code == 0, "closing ends the program with exit code 0 (%d)" % code)
    finally:
        if player is not None and player.process.poll() is None:
            player.process.kill()
            player.process.wait()
        screen.close()
        shutil.rmtree(runtime, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--pictures", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    started = time.monotonic()
    try:
        play(args)
    except Failure as failure:
        print("FAIL", failure, flush=True)
        return 1
    print("played through in %.1f s; screenshots in %s" % (time.monotonic() - started, args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
