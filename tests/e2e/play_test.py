#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Plays the built program under Xvfb as a player would.

Input goes in through xdotool, pictures come out through `import -window`, and texts are read
over the accessibility bus. Run under dbus-run-session with Debian's /usr/bin/python3, which
has pyatspi. Exits non-zero on the first failed check; screenshots are kept in --out.
"""

import os
import sys
import time

import pyatspi

# Importing the shared helpers must leave no bytecode behind in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

from xsession import (SCREEN, SURFACE, Picture, Session, cell_point, check,  # noqa: E402
                      click, run_checks, expected_board, geometry, run, start_program, stop_program,
                      wait_for, wait_for_shot, window_named, window_names, windows_named)


def board_mismatches(shot, expected):
    """Pixels of the screenshot's board area that differ from the expected picture."""
    ox, oy = SURFACE
    side = len(expected)
    if ox + side > shot.width or oy + side > shot.height:
        return ["screenshot %dx%d too small" % (shot.width, shot.height)]
    wrong = []
    for y in range(side):
        for x in range(side):
            got = shot.at(ox + x, oy + y)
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
    def __init__(self, session, program, pictures):
        self.session = session
        self.pictures = pictures
        # Ask for the accessibility bus before the program starts, so that it finds one.
        pyatspi.Registry.getDesktop(0)
        self.process = start_program([program], QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                                     QT_ACCESSIBILITY="1")
        try:
            self.main = wait_for("the main window", lambda: window_named("Sorimba"))
            self.app = wait_for("the program on the accessibility bus",
                                lambda: find_app(os.path.basename(program)))
            self.frame = wait_for("the main window on the accessibility bus",
                                  lambda: top_window(self.app, "Sorimba"))
        except BaseException:
            stop_program(self.process)
            raise

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        stop_program(self.process)

    def close_with_button(self):
        """Clicks the visible part of the close button; the program must end with code 0."""
        click(self.main, 318 + 6, 12)
        code = self.process.wait(timeout=30)
        check(code == 0, "closing ends the program with exit code 0 (%d)" % code)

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

        def fault(shot):
            wrong = board_mismatches(shot, expected)
            return "%d pixels differ, first %s" % (len(wrong), wrong[:5]) if wrong else None
        wait_for_shot(name, lambda: self.session.shot(self.main, name), fault)
        return True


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
        time.sleep(0.3)
        session.shot(settings, "settings")
        dialog = wait_for("the settings dialog on the bus", lambda: top_window(player.app, title))
        click(settings, 10, 8)
        check(wait_for("the English labels", lambda: "Question figurus" in
                       [n.name for n in controls(dialog, "label")]),
              "the language box relabels the dialog at once")
        time.sleep(0.3)
        session.shot(settings, "settings-english")
        click(settings, 25, 108)
        wait_for("the dialog to close", lambda: not windows_named(title))
        labels, buttons = wait_for("English captions", lambda: (
            player.captions() if "Results" in player.captions()[0] else None))
        check(sorted(buttons) == sorted(["Restart", "Reduce", "Close", "Version"]),
              "the main window reads Results, Restart, Reduce, Close, Version (%s)" % buttons)
        time.sleep(0.3)
        session.shot(main, "main-magnified-english")

        # The about box, from the version button; Enter closes it.
        click(main, 376 + 32, 12)
        title = "バージョン情報"
        about = wait_for("the about box", lambda: window_named(title))
        check(window_names(about) == (title, title),
              "the about box is named exactly \"%s\"" % title)
        box = geometry(about)
        check(box == ((SCREEN[0] - 298) // 2, (SCREEN[1] - 213) // 2, 298, 213),
              "the about box is 298 x 213, centred on the screen %s" % (box,))
        time.sleep(0.3)
        session.shot(about, "about")
        # Without a window manager nobody hands a new window the focus; do what one would.
        run("xdotool", "windowfocus", "--sync", about)
        run("xdotool", "key", "Return")
        wait_for("the about box to close", lambda: not windows_named(title))
        check(True, "Enter closes the about box")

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
