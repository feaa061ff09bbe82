#!/usr/bin/python3
"""The built program at a device pixel ratio of 2 (QT_SCALE_FACTOR=2) under Xvfb.

The same program runs once at scale 1 and once at scale 2, one after the other, and gets the
same clicks at the same places in its own pixels. On the play surface every pixel of the scale-2
window must be a uniform 2 x 2 block of the scale-1 pixel: the board, the marks and later the
zoomed board are drawn nearest-neighbour, never blurred, and a click lands on the same cell.
"""

import argparse
import os
import subprocess
import sys
import time

SCREEN = (2048, 1600)  # the zoomed window at scale 2 reaches (1766, 1544)
SURFACE = (0, 50)  # the play surface's top-left corner in the main window, in program pixels
BOARD = 240


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)
    print("ok  ", message, flush=True)


def run(*args):
    return subprocess.run(args, check=True, capture_output=True).stdout


def wait_for(what, probe, timeout=10.0, interval=0.1):
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(interval)


class Picture:
    """Pixels as 0xRRGGBB, decoded by ImageMagick."""

    def __init__(self, path):
        self.width, self.height = map(int, run("identify", "-format", "%w %h", path).split())
        self.raw = run("convert", path, "-depth", "8", "rgb:-")

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return int.from_bytes(self.raw[i:i + 3], "big")


def start_server():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % SCREEN,
         "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    reply = b""
    while not reply.endswith(b"\n"):
        chunk = os.read(read_end, 32)
        if not chunk:
            break
        reply += chunk
    os.close(read_end)
    if not reply.strip():
        raise Failure("Xvfb did not start")
    os.environ["DISPLAY"] = ":" + reply.decode().strip()
    return server


class Run:
    """One run of the program at one scale factor."""

    def __init__(self, program, scale, out_dir):
        self.scale = scale
        self.out_dir = out_dir
        env = {k: v for k, v in os.environ.items()
               if k not in ("QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING",
                            "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_FONT_DPI", "WAYLAND_DISPLAY")}
        env.update(QT_QPA_PLATFORM="xcb", QT_SCALE_FACTOR=str(scale))
        self.process = subprocess.Popen([program], env=env)
        self.window = wait_for("the main window at scale %d" % scale, self.find_window)

    def find_window(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                str(self.process.pid), "--name", "^Sorimba$"],
                               capture_output=True, text=True).stdout.split()
        return found[0] if found else None

    def size(self):
        out = run("xdotool", "getwindowgeometry", self.window).decode()
        width, height = out.split("Geometry:")[1].split()[0].split("x")
        return int(width), int(height)

    def click(self, x, y):
        """A click at a point given in program pixels."""
        s = self.scale
        run("xdotool", "mousemove", "--sync", "--window", self.window, str(x * s + s // 2),
            str(y * s + s // 2), "click", "1")

    def settled_shot(self, name, side):
        """A screenshot once two in a row agree on the play surface (the program has drawn)."""
        last = []

        def probe():
            path = os.path.join(self.out_dir, "scale%d-%s.png" % (self.scale, name))
            run("import", "-window", self.window, path)
            shot = Picture(path)
            area = surface_area(shot, self.scale, side)
            settled = last and last[0] == area and len(set(area)) > 2
            last[:] = [area]
            return shot if settled else None
        return wait_for("%s to settle at scale %d" % (name, self.scale), probe)

    def shot_when(self, name, side, accept):
        """The first settled screenshot that shows what a click was to do."""
        def probe():
            shot = self.settled_shot(name, side)
            return shot if accept(shot) else None
        return wait_for("%s at scale %d" % (name, self.scale), probe)

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def surface_area(shot, scale, side):
    """The play surface's top-left side x side program pixels, in device pixels, row by row."""
    ox, oy = SURFACE[0] * scale, SURFACE[1] * scale
    n = side * scale
    if ox + n > shot.width or oy + n > shot.height:
        raise Failure("screenshot %dx%d too small" % (shot.width, shot.height))
    return tuple(shot.at(ox + x, oy + y) for y in range(n) for x in range(n))


def blocks(area, side):
    """Splits a scale-2 area into its 2 x 2 blocks: (uneven block count, one colour per block)."""
    n = 2 * side
    uneven = 0
    colours = []
    for y in range(side):
        for x in range(side):
            i = 2 * y * n + 2 * x
            block = {area[i], area[i + 1], area[i + n], area[i + n + 1]}
            uneven += len(block) != 1
            colours.append(area[i])
    return uneven, colours


def compare(name, small, big, side):
    """The scale-2 surface is the scale-1 surface with every pixel a uniform 2 x 2 block."""
    uneven, colours = blocks(surface_area(big, 2, side), side)
    check(uneven == 0, "%s: every one of the %d blocks of 2 x 2 device pixels is one colour (%d "
          "are not)" % (name, side * side, uneven))
    reference = surface_area(small, 1, side)
    wrong = [i for i in range(side * side) if colours[i] != reference[i]]
    check(not wrong, "%s: each block has the colour of its pixel at scale 1 (%d differ%s)"
          % (name, len(wrong), "" if not wrong else ", first at (%d, %d)"
             % (wrong[0] % side, wrong[0] // side)))
    return colours


def mark_rect(cell):
    """The program pixels a mark over the cell may cover: its 20 x 20 square from (19, 19)."""
    left = 19 + 20 * (cell % 10)
    top = 19 + 20 * (cell // 10)
    return left, top, left + 20, top + 20


def cell_centre(cell):
    return SURFACE[0] + 30 + 20 * (cell % 10), SURFACE[1] + 30 + 20 * (cell // 10)


def play(program, board_path, out_dir):
    board = Picture(board_path)
    check((board.width, board.height) == (BOARD, BOARD), "the board picture is 240 x 240")
    server = start_server()
    cell = 44  # the number 45, in the middle of the board
    shots = {}
    sizes = {}
    try:
        for scale in (1, 2):
            game = Run(program, scale, out_dir)
            try:
                sizes[scale] = game.size()
                shots[scale, "start"] = game.settled_shot("start", BOARD)
                game.click(*cell_centre(cell))
                before = surface_area(shots[scale, "start"], scale, BOARD)
                shots[scale, "taken"] = game.shot_when(
                    "taken", BOARD, lambda shot: surface_area(shot, scale, BOARD) != before)
                game.click(184 + 25, 12)  # the zoom button
                shots[scale, "zoomed"] = game.shot_when(
                    "zoomed", 2 * BOARD, lambda shot: shot.width >= 480 * scale)
            finally:
                game.close()
    finally:
        server.terminate()
        server.wait()

    check(sizes[2] == (2 * sizes[1][0], 2 * sizes[1][1]),
          "the window at scale 2 is exactly twice its size at scale 1: %s, %s"
          % (sizes[2], sizes[1]))

    start = compare("the board at start", shots[1, "start"], shots[2, "start"], BOARD)
    wrong = [(x, y) for y in range(BOARD) for x in range(BOARD)
             if start[y * BOARD + x] != board.at(x, y)
             and not any(l <= x < r and t <= y < b for l, t, r, b in map(mark_rect, range(100)))]
    check(not wrong, "between the cells' mark squares the blocks are the board picture's pixels "
          "(%d differ)" % len(wrong))

    taken = compare("the board with 45 taken", shots[1, "taken"], shots[2, "taken"], BOARD)
    changed = [(i % BOARD, i // BOARD) for i in range(BOARD * BOARD) if taken[i] != start[i]]
    left, top, right, bottom = mark_rect(cell)
    check(changed and all(left <= x < right and top <= y < bottom for x, y in changed),
          "a click at device pixels (%d, %d) stamps the mark on 45 and nowhere else (%d pixels)"
          % (2 * cell_centre(cell)[0], 2 * cell_centre(cell)[1], len(changed)))

    compare("the zoomed board", shots[1, "zoomed"], shots[2, "zoomed"], 2 * BOARD)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--board", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    try:
        play(args.program, args.board, args.out)
    except Failure as failure:
        print("FAIL", failure, flush=True)
        return 1
    print("screenshots in", args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
