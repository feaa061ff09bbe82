#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Plays the built program under Xvfb as a player would.

Input goes in through xdotool, pictures come out through `import -window`, and texts are read
over the accessibility bus. Run under dbus-run-session with Debian's /usr/bin/python3, which
has pyatspi. Reports every check and exits non-zero if any failed; screenshots are kept in
--out.
"""

import os
import sys

import pyatspi

from atspi import Player, controls, top_window
from xsession import (SCREEN, Picture, Session, cell_point, changed_from, check, check_wait,
                      click, run_checks, geometry, run, wait_for, window_named, window_names,
                      windows_named)


def play(args):
    pictures = {name: Picture(os.path.join(args.pictures, name + ".bmp")).rows()
                for name in ("board", "markmask", "mark")}
    with (Session(out_dir=args.out, accessibility=True) as session,
          Player(session, args.program, pictures) as player):
        main = player.main

        check(window_names(main) == ("Sorimba", "Sorimba"),
              "the main window is named exactly \"Sorimba\"")
        check(geometry(main)[:2] == (223, 112), "the main window starts at (223, 112)")
        area = wait_for("the client area", player.client_area)
        check(area[2:] == (330, 330), "the client area is 330 x 330 (%d x %d)" % area[2:])
        check(len(player.scroll_bars()) == 2, "both scroll bars show over the large play surface")
        check(wait_for("the result box", player.result) == "0", "the result box reads \"0\"")
        check(player.board_matches("main-normal", {0}, 1),
              "the board is the board picture with the mark over cell 0")

        # 7: press, hold, and let go far away; the play surface keeps the pointer.
        x, y = cell_point(6)
        run("xdotool", "mousemove", "--sync", "--window", main, str(x), str(y), "mousedown", "1")
        check(wait_for("the result 7", lambda: player.result() == "7"),
              "pressing 7 shows \"7\"")
        check(player.board_matches("pressed-7", {0}, 1), "no mark while the button is down")
        run("xdotool", "mousemove", "--sync", "900", "900", "mouseup", "1")
        check(player.board_matches("released-7", {0, 6}, 1),
              "releasing far away stamps the mark on 7")
        marked = {0, 6}
        for cell, shown in ((99, "107"), (49, "57")):
            click(main, *cell_point(cell))
            check(wait_for("the result " + shown, lambda: player.result() == shown),
                  "taking %d shows \"%s\"" % (cell + 1, shown))
            marked.add(cell)
            check(player.board_matches("taken-%d" % (cell + 1), marked, 1),
                  "the mark is stamped on %d" % (cell + 1))

        # Zoom: the client area and the board double.
        click(main, 184 + 25, 12)
        wait_for("the magnified window", lambda: geometry(main)[2:] == (660, 660))
        check(player.client_area()[2:] == (660, 660), "zooming doubles the client area")
        check(not player.scroll_bars(), "no scroll bar while magnified")
        check(player.board_matches("main-magnified", marked, 2),
              "the board and its marks are drawn at double size")

        # Settings from the window's background, right of the magnified play surface.
        click(main, 600, 300, button=3)
        title = "Sorimba設定入力画面"
        settings = wait_for("the settings dialog", lambda: window_named(title))
        check(window_names(settings) == (title, title),
              "the settings dialog is named exactly \"%s\"" % title)
        check(geometry(settings)[:2] == (192, 107), "the settings dialog opens at (192, 107)")
        japanese = session.shot_when(settings, "settings")
        dialog = wait_for("the settings dialog on the bus", lambda: top_window(player.app, title))
        click(settings, 10, 8)
        check(wait_for("the English labels", lambda: "Question figurus" in
                       [n.name for n in controls(dialog, "label")]),
              "the language box relabels the dialog at once")
        session.shot_when(settings, "settings-english", changed_from(japanese))
        click(settings, 25, 108)
        wait_for("the dialog to close", lambda: not windows_named(title))
        labels, buttons = wait_for("English captions", lambda: (
            player.captions() if "Results" in player.captions()[0] else None))
        check(sorted(buttons) == sorted(["Restart", "Reduce", "Close", "Version"]),
              "the main window reads Results, Restart, Reduce, Close, Version (%s)" % buttons)
        session.shot_when(main, "main-magnified-english", changed_from(
            Picture(os.path.join(args.out, "main-magnified.png"))))

        # The about box, from the version button; Enter closes it.
        click(main, 376 + 32, 12)
        title = "バージョン情報"
        about = wait_for("the about box", lambda: window_named(title))
        check(window_names(about) == (title, title),
              "the about box is named exactly \"%s\"" % title)
        box = geometry(about)
        check(box == ((SCREEN[0] - 298) // 2, (SCREEN[1] - 213) // 2, 298, 213),
              "the about box is 298 x 213, centred on the screen %s" % (box,))
        session.shot_when(about, "about")
        # Without a window manager nobody hands a new window the focus; do what one would.
        run("xdotool", "windowfocus", "--sync", about)
        run("xdotool", "key", "Return")
        check_wait("Enter closes the about box",
                   lambda: wait_for("the about box to close", lambda: not windows_named(title)))

        # Back to normal size: only the horizontal scroll bar.
        click(main, 184 + 25, 12)
        wait_for("the normal-size client area", lambda: player.client_area()[2:] == (330, 330))
        bars = wait_for("one scroll bar", lambda: player.scroll_bars() or None)
        check(len(bars) == 1 and bars[0][2] > bars[0][3],
              "only the horizontal scroll bar shows after zooming out")
        check(player.board_matches("main-normal-english", marked, 1),
              "zooming out restores the board and its marks")

        # A count chosen through the accessibility bus, by the radio item's toggle action as a
        # screen reader or switch access gives it, counts: Ok and a restart keep 1 to 40 only.
        click(main, 10, 40)
        title = "Sorimba設定入力画面"
        wait_for("the settings dialog", lambda: window_named(title))
        dialog = wait_for("the settings dialog on the bus", lambda: top_window(player.app, title))
        forty = wait_for("the item 40", lambda: next(
            (n for n in controls(dialog, "radio button") if n.name == "40"), None))
        actions = forty.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        check("Toggle" in names, "the item 40 offers the toggle action (%s)" % names)
        actions.doAction(names.index("Toggle"))
        check(wait_for("40 to be selected",
                       lambda: forty.getState().contains(pyatspi.STATE_CHECKED)),
              "the toggle action selects 40")
        settings = window_named(title)
        click(settings, 25, 108)
        wait_for("the dialog to close", lambda: not windows_named(title))
        click(main, 248 + 28, 12)
        check(wait_for("the result 0", lambda: player.result() == "0"),
              "the restart sets the result to \"0\"")
        check(player.board_matches("restart-40", set(range(40, 100)), 1),
              "after the restart the numbers 41 to 100 are taken and marked")

        # Close: the visible part of the close button.
        player.close_with_button()

if __name__ == "__main__":
    sys.exit(run_checks(play, "played through"))
