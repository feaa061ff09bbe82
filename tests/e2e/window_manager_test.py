#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The built program under a real X11 window manager, openbox, on an Xvfb of its own.

What the program asks of the window manager is read from the windows' properties: every dialog
and the celebration window is transient for the main window (WM_TRANSIENT_FOR) and, shown
modally, carries _NET_WM_STATE_MODAL; none of them asks for a minimise box (_MOTIF_WM_HINTS);
the about box asks for no maximise box either and has equal minimum and maximum sizes
(WM_NORMAL_HINTS), while the settings, completion and celebration windows stay sizeable. The
frames, as openbox draws them, stand at the positions the layouts give; the about box is centred.

On a 1280 x 720 screen the celebration window opens with its frame wholly on the screen and
closes when the pointer moves into the strip below its stage: as laid out at scale factor 1,
where it fits, and at 1.25, where the window and its frame are taller than the screen, shrunk
whole to fit.
"""

import os
import re
import sys

from xsession import (SCREEN, Session, change_settings, check, check_wait, clear_board, click,
                      device, geometry, move, new_window, run, run_checks, start_openbox,
                      start_program, stop_program, wait_for, window_named, windows_named)

ABOUT = "バージョン情報"
SMALL_SCREEN = (1280, 720)

# _MOTIF_WM_HINTS: its flags say which of the next fields count.
MWM_HINTS_FUNCTIONS, MWM_HINTS_DECORATIONS = 0x1, 0x2
MWM_FUNC_RESIZE, MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE = 0x2, 0x8, 0x10
MWM_DECOR_MINIMIZE, MWM_DECOR_MAXIMIZE = 0x20, 0x40


def prop(window, name):
    """A property's value as xprop prints it, or None when it is not set."""
    out = run("xprop", "-id", window, name)
    if "not found" in out or "no such atom" in out:
        return None
    return out.split("=", 1)[1].strip() if "=" in out else out.split(":", 1)[1].strip()


def transient_for(window):
    value = prop(window, "WM_TRANSIENT_FOR")
    match = re.search(r"0x[0-9a-f]+", value or "")
    return int(match.group(0), 16) if match else None


def motif(window):
    """(functions, decorations) the window asks for; None for a field it leaves unset."""
    value = prop(window, "_MOTIF_WM_HINTS")
    if value is None:
        return None, None
    flags, functions, decorations = (int(v, 16) for v in value.split(",")[:3])
    return (functions if flags & MWM_HINTS_FUNCTIONS else None,
            decorations if flags & MWM_HINTS_DECORATIONS else None)


def size_hints(window):
    out = run("xprop", "-id", window, "WM_NORMAL_HINTS")
    found = {}
    for key in ("minimum", "maximum"):
        match = re.search(r"program specified %s size: (\d+) by (\d+)" % key, out)
        found[key] = (int(match.group(1)), int(match.group(2))) if match else None
    return found


def frame(window):
    """The window's frame as openbox drew it: left, top, width, height."""
    extents = wait_for("the frame of %s" % window,
                       lambda: prop(window, "_NET_FRAME_EXTENTS"))
    left, right, top, bottom = (int(v) for v in extents.split(","))
    x, y, w, h = geometry(window)
    return x - left, y - top, w + left + right, h + top + bottom


def check_dialog(name, window, main, at, sizeable):
    """What a dialog shown modally asks of the window manager, and where its frame stands."""
    check(transient_for(window) == int(main),
          "the %s is transient for the main window (WM_TRANSIENT_FOR %s)"
          % (name, prop(window, "WM_TRANSIENT_FOR")))
    check("_NET_WM_STATE_MODAL" in (prop(window, "_NET_WM_STATE") or ""),
          "the %s carries _NET_WM_STATE_MODAL" % name)
    functions, decorations = motif(window)
    check(functions is not None and not functions & MWM_FUNC_MINIMIZE
          and not (decorations or 0) & MWM_DECOR_MINIMIZE,
          "the %s asks for no minimise box (_MOTIF_WM_HINTS %s)"
          % (name, prop(window, "_MOTIF_WM_HINTS")))
    if sizeable:
        hints = size_hints(window)
        check(functions & MWM_FUNC_RESIZE and hints["maximum"] is None,
              "the %s stays sizeable (%s)" % (name, hints))
    if at is not None:
        placed = wait_for("the %s's frame at %s" % (name, (at,)),
                          lambda: frame(window)[:2] == at and frame(window))
        check(placed[:2] == at, "the %s's frame stands at %s" % (name, at))
    return functions, decorations


def play(args):
    with Session(out_dir=args.out) as session:
        wm = start_openbox()
        program = start_program([args.program])
        try:
            main = wait_for("the main window", lambda: window_named("Sorimba"))
            check(wait_for("the main window's frame at (223, 112)",
                           lambda: frame(main)[:2] == (223, 112)),
                  "the main window's frame stands at (223, 112)")

            # The settings dialog, from the window's background left of the result box.
            def looked_at(settings):
                check_dialog("settings dialog", settings, main, (192, 107), sizeable=True)
                session.shot_when(settings, "openbox-settings")
                run("import", "-window", "root",
                    os.path.join(args.out, "openbox-settings-desktop.png"))
            # Random mode off: the next restart leaves all 100 numbers, a board that can be
            # cleared (the one at start-up, without the 1, cannot).
            change_settings(main, (10, 68), opened=looked_at)

            # The about box, from the version button of the magnified window.
            click(main, 184 + 25, 12)
            wait_for("the magnified window", lambda: geometry(main)[2:] == (660, 660))
            click(main, 376 + 32, 12)
            about = wait_for("the about box", lambda: window_named(ABOUT))
            functions, decorations = check_dialog("about box", about, main, None, False)
            check(not functions & MWM_FUNC_MAXIMIZE and not (decorations or 0) & MWM_DECOR_MAXIMIZE,
                  "the about box asks for no maximise box either")
            hints = size_hints(about)
            check(hints["minimum"] == hints["maximum"] == (298, 213),
                  "the about box's minimum and maximum sizes are both 298 x 213 (%s)" % hints)
            # Centred, frame and all. Before its first showing the program can only guess the
            # frame from the main window's, and openbox frames a window that cannot be resized
            # without the 4-pixel grip along its bottom edge.
            x, y, w, h = frame(about)
            check(abs(2 * x + w - SCREEN[0]) <= 1 and abs(2 * y + h - SCREEN[1]) <= 4,
                  "the about box's frame %s is centred on the screen" % ((x, y, w, h),))
            session.shot_when(about, "openbox-about")
            run("import", "-window", "root", os.path.join(args.out, "openbox-about-desktop.png"))
            click(about, 111 + 37, 180 + 12)
            wait_for("the about box to close", lambda: not windows_named(ABOUT))

            # A cleared board: the completion dialog, and the celebration window it opens.
            click(main, 184 + 25, 12)
            wait_for("the normal-size window", lambda: geometry(main)[2:] != (660, 660))
            click(main, 248 + 28, 12)
            completion = clear_board(main)
            check_dialog("completion dialog", completion, main, (192, 107), sizeable=True)
            click(completion, 88 + 60, 72 + 12)
            celebration = wait_for("the celebration window",
                                   lambda: next((w for w in windows_named("Sorimba")
                                                 if geometry(w)[2:] == (800, 620)), None))
            check_dialog("celebration window", celebration, main, (192, 113), sizeable=True)
            session.shot_when(celebration, "openbox-celebration")
            run("import", "-window", "root",
                os.path.join(args.out, "openbox-celebration-desktop.png"))
            move(celebration, 400, 610)
            wait_for("the celebration window to close",
                     lambda: celebration not in windows_named("Sorimba"))
            click(completion, 250 + 25, 10)
            wait_for("the completion dialog to close",
                     lambda: completion not in windows_named("Sorimba"))

            click(main, 318 + 6, 12)
            code = program.wait(timeout=30)
            check(code == 0, "closing ends the program with exit code 0 (%d)" % code)
        finally:
            stop_program(program)
            stop_program(wm)


def celebrate_on_a_small_screen(args, scale):
    """The celebration on the 1280 x 720 screen at a scale factor: left as it is where it fits,
    else shrunk whole; either way its frame on the screen, and closed by its strip."""
    def press(window, x, y):
        click(window, *device(x, y, scale))

    name = "small-screen-at-%g" % scale
    with Session(screen=SMALL_SCREEN, out_dir=args.out) as session:
        wm = start_openbox()
        program = start_program(
            [args.program], QT_SCALE_FACTOR=str(scale),
            leave_out=("QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING",
                       "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_FONT_DPI"))
        try:
            main = wait_for("the main window", lambda: window_named("Sorimba"))
            # Random mode off and a restart: all 100 numbers, a board that can be cleared.
            change_settings(main, (10, 68), scale=scale)
            press(main, 248 + 28, 12)
            completion = clear_board(main, scale=scale)
            press(completion, 88 + 60, 72 + 12)
            celebration = wait_for("the celebration window",
                                   lambda: new_window({main, completion}))

            left, top, width, height = frame(celebration)
            x, y, w, h = geometry(celebration)
            fits = (round(800 * scale) + width - w <= SMALL_SCREEN[0]
                    and round(620 * scale) + height - h <= SMALL_SCREEN[1])
            check(left >= 0 and top >= 0 and left + width <= SMALL_SCREEN[0]
                  and top + height <= SMALL_SCREEN[1],
                  "at scale %g the celebration window's frame %s lies wholly on the %d x %d "
                  "screen" % (scale, (left, top, width, height), *SMALL_SCREEN))
            if fits:
                check((w, h) == (round(800 * scale), round(620 * scale)),
                      "where it fits as laid out its client area is 800 x 620 (%d x %d device "
                      "pixels)" % (w, h))
            else:
                check(h < round(620 * scale) and abs(w * 620 - h * 800) <= 800 * scale,
                      "where it does not fit it is shrunk whole, keeping its shape: %d x %d "
                      "device pixels" % (w, h))
            # The strip below the stage, rows 600 to 619 of 620 as laid out: all of it the
            # window's own background.
            shot = session.shot_when(celebration, name + "-celebration")
            run("import", "-window", "root", os.path.join(args.out, name + "-desktop.png"))
            strip_top = h * 601 // 620
            colours = {shot.at(sx, sy) for sy in range(strip_top, h) for sx in range(w)}
            check(len(colours) == 1, "the strip below the stage, device rows %d to %d, is shown "
                  "in one colour (%s)" % (strip_top, h - 1,
                                          ", ".join("%06x" % c for c in sorted(colours)[:4])))
            run("xdotool", "mousemove", "--sync", "--window", celebration,
                str(w // 2), str(h * 610 // 620))
            check_wait("moving the pointer into the strip closes it",
                       lambda: wait_for("the celebration window to close",
                                        lambda: celebration not in windows_named("Sorimba")))
            press(completion, 250 + 25, 10)
            wait_for("the completion dialog to close",
                     lambda: completion not in windows_named("Sorimba"))
            press(main, 318 + 6, 12)
            code = program.wait(timeout=30)
            check(code == 0, "closing ends the program with exit code 0 (%d)" % code)
        finally:
            stop_program(program)
            stop_program(wm)


def play_everything(args):
    play(args)
    # At scale 1 the window and openbox's frame fit the screen; at 1.25, as on many small
    # laptops, the screen is 576 logical pixels high.
    for scale in (1, 1.25):
        celebrate_on_a_small_screen(args, scale)


if __name__ == "__main__":
    sys.exit(run_checks(play_everything, "checked under openbox"))
