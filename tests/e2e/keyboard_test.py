#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Plays the built program with the keyboard alone, under the openbox window manager on Xvfb.

Every move of the play is a key sent with `xdotool key`; the pointer only opens the settings, as
a grown-up does, to choose a board that can be cleared. Typed digits aim at a cell and show a
frame over it, Enter takes the aimed number, Escape puts the frame away and gives back the board's
very pixels; the aimed cell is announced over the accessibility bus. A board of 20 is cleared by
typing, the present is opened and the celebration closed by their buttons' keys, and the return
button is pressed by Tab and Enter. Run under dbus-run-session with Debian's /usr/bin/python3.
"""

import os
import subprocess
import sys

import pyatspi
from gi.repository import GLib

from atspi import BusEvents, Player, board_mismatches, controls, descendants
from xsession import (SETTINGS, Picture, Session, check, check_wait, click, expected_board,
                      run, run_checks, start_openbox, wait_for, wait_for_shot, window_named, window_sized,
                      windows_named)

PRESENT = (88, 72, 121, 25)
RETURN = (250, 0, 50, 20)
FOCUS_FRAME = 0x26709E


def keys(*names):
    """Keys as xdotool names them, to whichever window has the focus."""
    run("xdotool", "key", *names)


def number_keys(number):
    return list(str(number))


def active_window():
    return subprocess.run(["xdotool", "getactivewindow"], capture_output=True,
                          text=True).stdout.strip()


def framed(expected, cell, scale):
    """The board as expected with the keyboard's frame around the cell: a black ring two board
    lines thick over the lines around the cell, a white one as thick just outside."""
    rows = [list(row) for row in expected]
    side = 20 * scale
    left = side * (cell % 10 + 1) - scale
    top = side * (cell // 10 + 1) - scale
    size = side + scale
    ring = 2 * scale
    for y in range(top - ring, top + size + ring):
        for x in range(left - ring, left + size + ring):
            inside = (left + ring <= x < left + size - ring and
                      top + ring <= y < top + size - ring)
            if inside:
                continue
            black = left <= x < left + size and top <= y < top + size
            rows[y][x] = 0x000000 if black else 0xFFFFFF
    return rows


def focus_frame(button):
    """A fault of a screenshot in which the button, (left, top, width, height) in the window,
    does not show the focus frame: the style draws it in the highlight colour."""
    left, top, width, height = button

    def fault(shot):
        ring = sum(1 for y in range(top, top + height) for x in range(left, left + width)
                   if shot.at(x, y) == FOCUS_FRAME)
        return None if ring > width + height else "%d pixels of a focus frame" % ring
    return fault


class Focus(BusEvents):
    """The cells the program says took the accessible focus, by name."""

    kind = "object:state-changed:focused"

    def record(self, event):
        if event.detail1 != 1 or event.source is None:
            return
        try:
            if event.source.getRoleName() == "table cell":
                self.seen.append(event.source.name)
        except GLib.GError:
            pass  # an object gone by the time its event is read: not a cell of the board


def play(args):
    pictures = {name: Picture(os.path.join(args.pictures, name + ".bmp")).rows()
                for name in ("board", "markmask", "mark")}
    with Session(out_dir=args.out, accessibility=True) as session:
        wm = start_openbox()
        try:
            with Player(session, args.program, pictures) as player:
                keyboard_round(session, player, pictures)
        finally:
            wm.terminate()
            wm.wait()


def keyboard_round(session, player, pictures):
    main = player.main

    def board_shows(name, expected):
        def fault(shot):
            wrong = board_mismatches(shot, expected)
            return "%d pixels differ, first %s" % (len(wrong), wrong[:5]) if wrong else None
        wait_for_shot(name, lambda: session.shot(main, name), fault)
        return True

    check(wait_for("the main window in the focus", lambda: active_window() == main),
          "the window manager gives the main window the focus")
    check(wait_for("the result box", player.result) == "0", "the result box reads \"0\"")
    plain = expected_board(pictures, 1, {0})
    check(board_shows("keyboard-start", plain), "before any key the board is the board picture")

    # Typing a number aims at its cell; a screen reader hears the cell.
    focus = Focus()
    keys("3", "7")
    check(board_shows("keyboard-aim-37", framed(plain, 36, 1)),
          "typing 3 7 frames the cell of 37, and nothing else changes")
    check(wait_for("the focus on 37", lambda: "37" in focus.pump()),
          "the cell of 37 takes the accessible focus (%s)" % focus.seen)
    focus.stop()
    keys("Escape")
    check(board_shows("keyboard-aim-away", plain),
          "Escape gives back the board's very pixels")

    # 7, 100 and 50, each taken by Enter.
    keys("7", "Return", "1", "0", "0", "Return", "5", "0", "Return")
    check(wait_for("the result 57", lambda: player.result() == "57"),
          "typing 7 Enter 1 0 0 Enter 5 0 Enter shows \"57\"")
    marked = expected_board(pictures, 1, {0, 6, 99, 49})
    check(board_shows("keyboard-taken", framed(marked, 49, 1)),
          "the marks are stamped on 7, 100 and 50, and the frame stays on 50")
    keys("Escape")
    check(board_shows("keyboard-taken-away", marked),
          "without the frame the board shows exactly the three marks")

    # Magnified by the zoom button's key; the frame doubles with the board.
    keys("Tab", "Tab", "space")
    check(wait_for("the magnified board", lambda: player.client_area()[2:] == (660, 660)),
          "Tab Tab Space presses the zoom button")
    keys("4", "2")
    check(board_shows("keyboard-aim-42-magnified",
                      framed(expected_board(pictures, 2, {0, 6, 99, 49}), 41, 2)),
          "magnified, the frame around 42 is twice as thick")
    keys("space")
    check(wait_for("the result 15", lambda: player.result() == "15"),
          "Space takes the aimed 42, not the focused zoom button")
    keys("Escape", "space")
    check(wait_for("the normal board", lambda: player.client_area()[2:] == (330, 330)),
          "after Escape, Space is the zoom button's again")

    # A board of 20, chosen in the settings by the grown-up's pointer.
    click(main, 10, 40)
    settings = wait_for("the settings dialog", lambda: window_named(SETTINGS))
    dialog = wait_for("the settings dialog on the bus",
                      lambda: next((w for w in player.app if w is not None and
                                    w.name == SETTINGS), None))
    twenty = wait_for("the item 20", lambda: next(
        (n for n in descendants(dialog) if n.getRoleName() == "radio button" and
         n.name == "20"), None))
    actions = twenty.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    actions.doAction(names.index("Toggle"))
    wait_for("20 to be selected", lambda: twenty.getState().contains(pyatspi.STATE_CHECKED))
    click(settings, 25, 108)
    wait_for("the settings dialog to close", lambda: not windows_named(SETTINGS))
    wait_for("the main window in the focus again", lambda: active_window() == main)

    # From here on the keyboard alone: Shift+Tab from the zoom button to restart, Space.
    keys("shift+Tab", "space")
    check(wait_for("the restarted board", lambda: player.result() == "0"),
          "Shift+Tab Space restarts: the result reads \"0\"")
    order = list(range(20, 3, -1)) + [1, 2, 3]
    typed = []
    for number in order:
        typed += number_keys(number) + ["Return"]
    keys(*typed)
    completion = wait_for("the completion dialog", lambda: window_sized(315, 100))
    check(player.result() == "0", "typing 20, 19, ..., 4, 1, 2, 3, each with Enter, clears "
          "the board and opens the completion dialog")
    check(wait_for("the dialog in the focus", lambda: active_window() == completion),
          "the completion dialog has the focus")
    check_wait("the present button shows its focus frame",
               lambda: wait_for_shot("the present button's focus frame",
                                     lambda: session.shot(completion, "keyboard-completion"),
                                     focus_frame(PRESENT)))

    # Space on the present button, which has the focus.
    keys("space")
    celebration = check_wait(
        "Space presses the present button: the celebration window opens",
        lambda: wait_for("the celebration window", lambda: window_sized(800, 620)))
    check(wait_for("the celebration in the focus", lambda: active_window() == celebration),
          "the celebration window has the focus")
    session.shot(celebration, "keyboard-celebration")
    keys("Return")
    check_wait("Enter presses the celebration's close button",
               lambda: wait_for("the celebration window to close",
                                lambda: celebration not in windows_named("Sorimba")))

    # Back in the dialog: Tab to the return button, Enter.
    check(wait_for("the dialog in the focus again", lambda: active_window() == completion),
          "the completion dialog has the focus again")
    bus = wait_for("the completion dialog on the bus", lambda: next(
        (w for w in player.app if w is not None and
         "戻る" in [n.name for n in controls(w, "push button")]), None))
    check(bus is not None, "the return button shows")
    keys("Tab")
    check_wait("Tab moves the focus frame to the return button",
               lambda: wait_for_shot("the return button's focus frame",
                                     lambda: session.shot(completion,
                                                          "keyboard-completion-return"),
                                     focus_frame(RETURN)))
    keys("Return")
    check_wait("Tab and Enter press the return button: the dialog closes",
               lambda: wait_for("the completion dialog to close",
                                lambda: completion not in windows_named("Sorimba")))
    check(wait_for("the main window in the focus at the end", lambda: active_window() == main),
          "the main window has the focus again")
    check(player.result() == "0" and window_sized(315, 100) is None,
          "the board stays cleared and the dialog stays closed")

    player.close_with_button()


if __name__ == "__main__":
    sys.exit(run_checks(play, "played by keyboard"))
