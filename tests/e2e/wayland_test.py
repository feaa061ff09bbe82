#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The built program as a native Wayland client of weston 10, weston's own window frames and all.

Pixels: on weston's headless back end at output scales 1 and 2, read by weston's screenshooter.
The board is the board picture pixel for pixel at scale 1; at scale 2 every pixel is a uniform
2 x 2 block of the scale-1 one, which only a native Wayland client draws (Xwayland blurs it).

Play: on weston's X11 back end inside an Xvfb of its own, the pointer driven by xdotool, texts
read over the accessibility bus, stacking read from weston's scene graph. Numbers are taken by
the pointer, one released far outside the window; an open modal dialog stays above the main
window whatever is clicked; the about box, whose title bar offers maximising, is not maximised
into a protocol error; a minimised dialog comes back with the main window; the frame's close box
ends the program with exit code 0. A second program is then played with the keyboard alone.
Run under dbus-run-session with Debian's /usr/bin/python3.
"""

import os
import subprocess
import sys
import tempfile
import time

import pyatspi

from atspi import controls, descendants, find_app, text_of, top_window
from weston import DECORATION, Weston
from xsession import (SURFACE, Failure, Picture, Session, cell_point, check, check_wait,
                      expected_board, run_checks, stop_program, wait_for, wait_for_shot,
                      window_named)

MAIN = "Sorimba"
SETTINGS = "Sorimba設定入力画面"
ABOUT = "バージョン情報"
BOARD = 240


class Program:
    """The program on a weston, its stderr kept to look at afterwards."""

    def __init__(self, weston, program, **settings):
        self.weston = weston
        self.errors = tempfile.TemporaryFile(mode="w+")
        self.process = weston.start([program], stderr=self.errors, **settings)
        self.main = wait_for("the main window", lambda: weston.view(MAIN))

    def stderr(self):
        self.errors.seek(0)
        return self.errors.read()

    def alive(self):
        return self.process.poll() is None

    def at(self, x, y, view=None):
        """A point of a window's client area in the compositor's pixels."""
        left, top = (view or self.weston.view(MAIN)).client
        return left + x, top + y

    def click(self, x, y, view=None):
        self.weston.click(*self.at(x, y, view))

    def close(self):
        stop_program(self.process)
        self.errors.close()


def board_area(shot, view, scale):
    """The top-left BOARD x BOARD program pixels of the play surface, in device pixels."""
    left, top = view.client
    x0, y0 = (left + SURFACE[0]) * scale, (top + SURFACE[1]) * scale
    n = BOARD * scale
    if x0 + n > shot.width or y0 + n > shot.height:
        raise Failure("the board lies outside the %d x %d screenshot" % (shot.width, shot.height))
    return [[shot.at(x0 + x, y0 + y) for x in range(n)] for y in range(n)]


def differences(area, expected):
    return [(x, y) for y, row in enumerate(expected) for x, colour in enumerate(row)
            if area[y][x] != colour]


def uneven_blocks(big, small):
    """Blocks of 2 x 2 device pixels that are not all the colour of their scale-1 pixel."""
    return [(x, y) for y, row in enumerate(small) for x, colour in enumerate(row)
            if {big[2 * y][2 * x], big[2 * y][2 * x + 1], big[2 * y + 1][2 * x],
                big[2 * y + 1][2 * x + 1]} != {colour}]


def pixels(args, pictures):
    """The board at output scales 1 and 2 on the headless back end."""
    expected = expected_board(pictures, 1, {0})
    shown = {1: "at output scale 1 the board is the board picture, pixel for pixel",
             2: "at output scale 2 every board pixel is a uniform 2 x 2 block of its scale-1 "
                "colour: drawn natively, not blurred"}
    boards = {}
    for scale in (1, 2):
        with Weston("headless", scale=scale) as weston:
            game = Program(weston, args.program)
            try:
                view = game.main
                path = os.path.join(args.out, "wayland-scale%d.png" % scale)

                def fault(shot):
                    area = board_area(shot, view, scale)
                    if scale == 1:
                        wrong = differences(area, expected)
                    else:
                        wrong = uneven_blocks(area, boards[1])
                    return "%d pixels differ, first %s" % (len(wrong), wrong[:3]) if wrong else None
                shot = check_wait(shown[scale],
                                  lambda: wait_for_shot("the board at output scale %d" % scale,
                                                        lambda: weston.screenshot(path), fault))
                boards[scale] = board_area(shot, view, scale)
                check(game.alive() and "Protocol error" not in game.stderr(),
                      "at output scale %d the program runs without a protocol error" % scale)
            finally:
                game.close()


def result(app):
    frame = top_window(app, MAIN)
    boxes = controls(frame, "text") if frame is not None else []
    return text_of(boxes[0]) if len(boxes) == 1 else None


def above(weston, upper, lower):
    """Whether the window titled `upper` lies above the one titled `lower`."""
    titles = [v.title for v in weston.views()]
    return upper in titles and lower in titles and titles.index(upper) < titles.index(lower)


def frame_button(view, index):
    """The centre of a box in Qt's own title bar: 0 close, 1 maximise, 2 minimise."""
    right = view.right - 8 - 18 * index - 5 * index
    return right - 9, view.top + DECORATION[1] // 2


def play(args, pictures):
    """Pointer, stacking and frame on the X11 back end inside an Xvfb."""
    with Session(out_dir=args.out, accessibility=True) as session, \
            Weston("x11") as weston:
        pyatspi.Registry.getDesktop(0)
        game = Program(weston, args.program, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                       QT_ACCESSIBILITY="1")
        try:
            check(not window_named(MAIN),
                  "with an X server at hand as well, the program is a native Wayland client: "
                  "its window is in weston's scene graph and none is on the X server")
            app = wait_for("the program on the accessibility bus",
                           lambda: find_app(os.path.basename(args.program)))
            check(wait_for("the result box", lambda: result(app)) == "0",
                  "the result box reads \"0\"")

            # 7: pressed on the board, released far outside the window.
            x, y = game.at(*cell_point(6))
            weston.move(x, y)
            subprocess.run(["xdotool", "mousedown", "1"], check=True)
            check(wait_for("the result 7", lambda: result(app) == "7"), "pressing 7 shows \"7\"")
            weston.move(1250, 1000)
            subprocess.run(["xdotool", "mouseup", "1"], check=True)
            marked = {0, 6}
            for cell, shown in ((99, "107"), (49, "57")):
                game.click(*cell_point(cell))
                check(wait_for("the result " + shown, lambda: result(app) == shown),
                      "taking %d by the pointer shows \"%s\"" % (cell + 1, shown))
                marked.add(cell)
            expected = expected_board(pictures, 1, marked)
            # weston draws the pointer into its output: out of the way of the board.
            weston.move(1250, 1000)
            path = os.path.join(args.out, "wayland-played.png")

            def fault(shot):
                wrong = differences(board_area(shot, weston.view(MAIN), 1), expected)
                return "%d pixels differ, first %s" % (len(wrong), wrong[:3]) if wrong else None
            check_wait("the marks on 7, 100 and 50 are stamped: the release far outside the "
                       "window reached it",
                       lambda: wait_for_shot("the marks", lambda: weston.screenshot(path), fault))

            # The settings dialog stays above the main window it blocks.
            game.click(10, 40)
            settings = wait_for("the settings dialog", lambda: weston.view(SETTINGS))
            main = weston.view(MAIN)
            for what, point in (("title bar", (main.left + 60, main.top + 15)),
                                ("board", game.at(*cell_point(44)))):
                weston.click(*point)
                # Nothing may change: the time a wrong raise would need to show.
                time.sleep(0.5)
                check(above(weston, SETTINGS, MAIN),
                      "after a click on the main window's %s the settings dialog is still "
                      "above it" % what)
            weston.screenshot(os.path.join(args.out, "wayland-settings-above.png"))
            game.click(25, 108, settings)
            wait_for("the settings dialog to close", lambda: not weston.view(SETTINGS))

            # The about box, from the version button of the magnified window.
            game.click(184 + 25, 12)
            wait_for("the magnified window", lambda: weston.view(MAIN).size[0] > 600)
            game.click(376 + 32, 12)
            about = wait_for("the about box", lambda: weston.view(ABOUT))
            size = about.size
            weston.click(*frame_button(about, 1))
            # A maximise the program failed to refuse would end it with a protocol error
            # within this second, or with the next input: both are given the chance.
            time.sleep(1.0)
            ok = game.at(111 + 37, 180 + 12, about)
            weston.move(*ok)
            weston.move(ok[0] + 3, ok[1] + 2)
            time.sleep(0.5)  # as above: the time an error would need to show
            check(game.alive() and "Protocol error" not in game.stderr(),
                  "the about box's maximise box does not end the program")
            check(wait_for("the about box at its size",
                           lambda: weston.view(ABOUT) and weston.view(ABOUT).size == size),
                  "the about box keeps its fixed size %d x %d" % size)
            weston.screenshot(os.path.join(args.out, "wayland-about.png"))

            # Minimised, the about box would block the main window out of reach; it comes back
            # with the main window.
            weston.click(*frame_button(weston.view(ABOUT), 2))
            wait_for("the about box to be minimised", lambda: not weston.view(ABOUT))
            main = weston.view(MAIN)
            weston.click(main.left + 60, main.top + 15)
            check(wait_for("the about box back", lambda: above(weston, ABOUT, MAIN)),
                  "a click on the main window brings the minimised about box back above it")
            game.click(111 + 37, 180 + 12, weston.view(ABOUT))
            wait_for("the about box to close", lambda: not weston.view(ABOUT))

            # The frame's close box ends the program.
            weston.click(*frame_button(weston.view(MAIN), 0))
            code = game.process.wait(timeout=30)
            check(code == 0, "the close box ends the program with exit code 0 (%d)" % code)
            errors = game.stderr()
            check("Protocol error" not in errors, "no protocol error on stderr")
        except Failure:
            keep_scene(weston, args.out, "wayland-failed")
            raise
        finally:
            game.close()
        keyboard(weston, args)


def keep_scene(weston, out, name):
    """What weston showed and where it had each window when a step failed, for a failure that
    comes only now and then."""
    try:
        with open(os.path.join(out, name + "-scene.txt"), "w") as scene:
            scene.write(weston.scene())
        weston.screenshot(os.path.join(out, name + ".png"))
        print("weston's scene graph and screen kept in %s" % os.path.join(out, name + "*"))
    except Exception as problem:  # the failure being reported matters more
        print("could not keep weston's scene: %s" % problem)


def keyboard(weston, args):
    """The three numbers by keyboard alone, in a program of its own on the same weston: weston
    passes its X window's keys to the window it gave the focus, the main window, shown last."""
    game = Program(weston, args.program, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_ACCESSIBILITY="1")
    app = None
    try:
        app = wait_for("the new program on the accessibility bus",
                       lambda: find_app(os.path.basename(args.program)))
        check(wait_for("the result box", lambda: result(app)) == "0",
              "a new program's result box reads \"0\"")
        # weston activates a new window a moment after it maps it: keys typed before that go
        # nowhere.
        check(wait_for("the main window to be active",
                       lambda: top_window(app, MAIN).getState().contains(pyatspi.STATE_ACTIVE)),
              "weston gives the new main window the keyboard")
        subprocess.run(["xdotool", "windowfocus", "--sync", weston.x_window], check=True)
        subprocess.run(["xdotool", "key", "7", "Return", "1", "0", "0", "Return", "5", "0",
                        "Return"], check=True)
        check(wait_for("the result 57", lambda: result(app) == "57"),
              "typing 7 Enter 1 0 0 Enter 5 0 Enter shows \"57\"")
        frame = top_window(app, MAIN)
        table = next(n for n in descendants(frame) if n.getRoleName() == "table")
        taken = [k for k in range(100) if table.getChildAtIndex(k).name == "取った"]
        check(taken == [0, 6, 49, 99], "the cells of 7, 50 and 100 are taken (%s)" % taken)
        weston.screenshot(os.path.join(args.out, "wayland-keyboard.png"))
        check(game.alive() and "Protocol error" not in game.stderr(),
              "the program runs on without a protocol error")
    except Failure:
        print("the result box reads %r" % (result(app) if app else None), flush=True)
        keep_scene(weston, args.out, "wayland-keyboard-failed")
        raise
    finally:
        game.close()


def main(args):
    pictures = {name: Picture(os.path.join(args.pictures, name + ".bmp")).rows()
                for name in ("board", "markmask", "mark")}
    # weston's sockets go into a runtime directory of this run's own.
    with tempfile.TemporaryDirectory(prefix="sorimba-wayland-") as runtime:
        os.chmod(runtime, 0o700)
        os.environ["XDG_RUNTIME_DIR"] = runtime
        pixels(args, pictures)
    play(args, pictures)


if __name__ == "__main__":
    sys.exit(run_checks(main, "played on weston"))
