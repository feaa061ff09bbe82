#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The built program at QT_SCALE_FACTOR=1.5 on a 1280 x 1024 Xvfb with no window manager.

At that scale the celebration window is 1200 x 930 device pixels and its layout position
(192, 113) would put its strip and its button below the screen's bottom edge. It must open
wholly on the screen, and moving the pointer into the strip below its stage must close it.
Zooming in grows the main window to 990 x 990: it must stay on the screen too. Positions that fit
stay those of the layout.
"""

import os
import sys

from xsession import (SCREEN, Session, change_settings, check, check_wait, clear_board,
                      device, geometry, new_window, run, run_checks, start_program, stop_program,
                      wait_for, window_named, windows_named)

SCALE = 1.5


def click(window, x, y):
    run("xdotool", "mousemove", "--sync", "--window", window, *map(str, device(x, y, SCALE)),
        "click", "1")


def on_screen(box):
    x, y, w, h = box
    return x >= 0 and y >= 0 and x + w <= SCREEN[0] and y + h <= SCREEN[1]


def play(args):
    with Session(out_dir=args.out) as session:
        program = start_program(
            [args.program], QT_SCALE_FACTOR=str(SCALE),
            leave_out=("QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING",
                       "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_FONT_DPI", "WAYLAND_DISPLAY"))
        try:
            main = wait_for("the main window", lambda: window_named("Sorimba"))
            box = geometry(main)
            check(on_screen(box) and abs(box[0] - 223 * SCALE) <= 1
                  and abs(box[1] - 112 * SCALE) <= 1,
                  "the main window fits and stands at its layout position %s" % (box,))

            # Random mode off, so that a restart leaves all 100 numbers; then clear the board.
            def placed(settings):
                box = geometry(settings)
                check(abs(box[0] - 192 * SCALE) <= 1 and abs(box[1] - 107 * SCALE) <= 1,
                      "the settings dialog fits and stands at its layout position %s" % (box,))
            change_settings(main, (10, 68), scale=SCALE, opened=placed)
            click(main, 248 + 28, 12)
            completion = clear_board(main, scale=SCALE)

            click(completion, 88 + 60, 72 + 12)
            celebration = wait_for("the celebration window",
                                   lambda: new_window({main, completion}))
            box = wait_for("the celebration window at its size",
                           lambda: geometry(celebration)[2:] == (1200, 930)
                           and geometry(celebration))
            run("import", "-window", "root", os.path.join(args.out, "scaled-celebration.png"))
            check(on_screen(box), "the 1200 x 930 celebration window lies wholly on the "
                  "1280 x 1024 screen %s" % (box,))
            # The strip below the stage, rows 600 to 619, reached where the player would: by
            # moving the pointer there on the screen.
            x, y = box[0] + box[2] // 2, box[1] + int(610 * SCALE)
            run("xdotool", "mousemove", "--sync", str(x), str(y))
            check_wait("moving into the strip below the stage at (%d, %d) closes it" % (x, y),
                       lambda: wait_for("the celebration window to close",
                                        lambda: celebration not in windows_named("Sorimba")))
            click(completion, 250 + 25, 10)
            wait_for("the completion dialog to close",
                     lambda: completion not in windows_named("Sorimba"))

            click(main, 184 + 25, 12)
            box = wait_for("the magnified window",
                           lambda: geometry(main)[2:] == (990, 990) and geometry(main))
            run("import", "-window", "root", os.path.join(args.out, "scaled-magnified.png"))
            check(on_screen(box), "zoomed in, the 990 x 990 main window stays on the screen %s"
                  % (box,))

            click(main, 318 + 25, 12)
            code = program.wait(timeout=30)
            check(code == 0, "its close button ends the program with exit code 0 (%d)" % code)
        finally:
            stop_program(program)


if __name__ == "__main__":
    sys.exit(run_checks(play, "checked at scale factor 1.5"))
