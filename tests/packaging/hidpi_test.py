#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The built program at a device pixel ratio of 2 (QT_SCALE_FACTOR=2) under Xvfb.

The same program runs once at scale 1 and once at scale 2, one after the other, and gets the
same clicks at the same places in its own pixels. On the play surface every pixel of the scale-2
window must be a uniform 2 x 2 block of the scale-1 pixel: the board, the marks and later the
zoomed board are drawn nearest-neighbour, never blurred, and a click lands on the same cell.
"""

import os
import sys

from xsession import (SURFACE, Failure, Picture, Session, cell_point, check,
                      click, expected_board, geometry, run_checks, start_program, stop_program,
                      wait_for, wait_for_shot, window_named)

SCREEN = (2048, 1600)  # the zoomed window at scale 2 reaches (1766, 1544)
BOARD = 240
CELL = 44  # the number 45, in the middle of the board

# The steps, each after its click: the name of its screenshots, what it shows, how far the
# board is zoomed and which cells bear a mark.
STEPS = (("start", "the board at start", 1, {0}),
         ("taken", "the board with 45 taken", 1, {0, CELL}),
         ("zoomed", "the zoomed board", 2, {0, CELL}))


class Run:
    """One run of the program at one scale factor."""

    def __init__(self, session, program, scale):
        self.session = session
        self.scale = scale
        self.process = start_program(
            [program], QT_SCALE_FACTOR=str(scale),
            leave_out=("QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING",
                       "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_FONT_DPI", "WAYLAND_DISPLAY"))
        self.window = wait_for("the main window at scale %d" % scale,
                               lambda: window_named("Sorimba", pid=self.process.pid))

    def size(self):
        return geometry(self.window)[2:]

    def click(self, x, y):
        """A click at a point given in program pixels."""
        s = self.scale
        click(self.window, x * s + s // 2, y * s + s // 2)

    def shot_when(self, name, what, side, fault):
        """The first screenshot in which fault() finds nothing wrong with the play surface."""
        def judge(shot):
            # Before the zoom has reached the X server the window is still the smaller one.
            if not fits(shot, self.scale, side):
                return "screenshot %dx%d too small" % (shot.width, shot.height)
            return fault(surface_area(shot, self.scale, side))
        return wait_for_shot(
            "%s at scale %d" % (what, self.scale),
            lambda: self.session.shot(self.window, "scale%d-%s" % (self.scale, name)), judge)


def fits(shot, scale, side):
    return (SURFACE[0] + side) * scale <= shot.width and (SURFACE[1] + side) * scale <= shot.height


def surface_area(shot, scale, side):
    """The play surface's top-left side x side program pixels, in device pixels, row by row."""
    ox, oy = SURFACE[0] * scale, SURFACE[1] * scale
    n = side * scale
    if not fits(shot, scale, side):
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


def drawn(expected):
    """What differs between a scale-1 play surface and the board the pictures make, if anything."""
    flat = tuple(colour for row in expected for colour in row)
    side = len(expected)

    def fault(area):
        wrong = [i for i in range(len(flat)) if area[i] != flat[i]]
        if not wrong:
            return None
        return "%d pixels differ from the pictures' board, first at (%d, %d)" % (
            len(wrong), wrong[0] % side, wrong[0] // side)
    return fault


def findings(name, reference, area, side):
    """The scale-2 surface against the scale-1 one: the colours of its 2 x 2 blocks, and whether
    each block is one colour and has the colour of its pixel at scale 1, as they are reported."""
    uneven, colours = blocks(area, side)
    wrong = [i for i in range(side * side) if colours[i] != reference[i]]
    return colours, [
        (uneven == 0, "%s: every one of the %d blocks of 2 x 2 device pixels is one colour "
         "(%d are not)" % (name, side * side, uneven)),
        (not wrong, "%s: each block has the colour of its pixel at scale 1 (%d differ%s)"
         % (name, len(wrong), "" if not wrong else ", first at (%d, %d)"
            % (wrong[0] % side, wrong[0] // side)))]


def crisp(name, reference, side):
    """What is wrong with a scale-2 surface, if anything: the first finding that fails."""
    def fault(area):
        return next((message for ok, message in findings(name, reference, area, side)[1]
                     if not ok), None)
    return fault


def mark_rect(cell):
    """The program pixels a mark over the cell may cover: its 20 x 20 square from (19, 19)."""
    left = 19 + 20 * (cell % 10)
    top = 19 + 20 * (cell // 10)
    return left, top, left + 20, top + 20


def play(args):
    pictures = {name: Picture(os.path.join(args.pictures, name + ".bmp"))
                for name in ("board", "markmask", "mark")}
    board = pictures["board"]
    check((board.width, board.height) == (BOARD, BOARD), "the board picture is 240 x 240")
    rows = {name: picture.rows() for name, picture in pictures.items()}
    shots = {}
    sizes = {}
    with Session(SCREEN, args.out) as session:
        for scale in (1, 2):
            game = Run(session, args.program, scale)
            try:
                sizes[scale] = game.size()
                for step, what, zoom, marked in STEPS:
                    if step == "taken":
                        game.click(*cell_point(CELL))
                    elif step == "zoomed":
                        game.click(184 + 25, 12)  # the zoom button
                    # A window is mapped, and resized by the zoom, before the program paints
                    # it: only the picture tells when a step is drawn. At scale 1 that is the
                    # board the pictures make; at scale 2 the comparison itself, so that a
                    # blurred or shifted picture fails with what is wrong with it.
                    side = BOARD * zoom
                    if scale == 1:
                        fault = drawn(expected_board(rows, zoom, marked))
                    else:
                        fault = crisp(what, surface_area(shots[1, step], 1, side), side)
                    shots[scale, step] = game.shot_when(step, what, side, fault)
            finally:
                stop_program(game.process)

    check(sizes[2] == (2 * sizes[1][0], 2 * sizes[1][1]),
          "the window at scale 2 is exactly twice its size at scale 1: %s, %s"
          % (sizes[2], sizes[1]))

    start = report("the board at start", shots[1, "start"], shots[2, "start"], BOARD)
    wrong = [(x, y) for y in range(BOARD) for x in range(BOARD)
             if start[y * BOARD + x] != board.at(x, y)
             and not any(l <= x < r and t <= y < b for l, t, r, b in map(mark_rect, range(100)))]
    check(not wrong, "between the cells' mark squares the blocks are the board picture's pixels "
          "(%d differ)" % len(wrong))

    taken = report("the board with 45 taken", shots[1, "taken"], shots[2, "taken"], BOARD)
    changed = [(i % BOARD, i // BOARD) for i in range(BOARD * BOARD) if taken[i] != start[i]]
    left, top, right, bottom = mark_rect(CELL)
    check(changed and all(left <= x < right and top <= y < bottom for x, y in changed),
          "a click at device pixels (%d, %d) stamps the mark on 45 and nowhere else (%d pixels)"
          % (2 * cell_point(CELL)[0], 2 * cell_point(CELL)[1], len(changed)))

    report("the zoomed board", shots[1, "zoomed"], shots[2, "zoomed"], 2 * BOARD)


def report(name, small, big, side):
    """Checks that the scale-2 surface is the scale-1 surface with every pixel a uniform 2 x 2
    block; returns the blocks' colours."""
    colours, results = findings(name, surface_area(small, 1, side), surface_area(big, 2, side),
                                side)
    for ok, message in results:
        check(ok, message)
    return colours


if __name__ == "__main__":
    sys.exit(run_checks(play, "checked at scale factors 1 and 2"))
