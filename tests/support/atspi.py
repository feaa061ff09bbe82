# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The built program as the accessibility bus shows it, shared by the end-to-end tests.

A Player starts the program with its accessibility bridge on, under a session of
xsession.Session(accessibility=True), and finds the main window both on the X server and on the
bus; the functions walk and read the accessible tree. Needs Debian's /usr/bin/python3, which has
pyatspi.
"""

import os

import pyatspi
from gi.repository import GLib

from xsession import (SURFACE, check, click, expected_board, start_program, stop_program,
                      wait_for, wait_for_shot, window_named)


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


# The board's name in each interface language.
BOARD_NAMES = ("盤面", "Board")


def board_table(frame):
    """The play surface: a table of the 100 cells, each named by its number or as taken."""
    for node in descendants(frame):
        if node.getRoleName() == "table" and node.name in BOARD_NAMES and showing(node):
            return node
    return None


class BusEvents:
    """The program's events of one kind (`kind`, as pyatspi names them), kept in `seen` by the
    subclass's record(event). The bus delivers events through GLib's main context, which nothing
    else here runs: pump() runs it and returns what was seen so far."""

    kind = None

    def __init__(self):
        self.seen = []
        pyatspi.Registry.registerEventListener(self.record, self.kind)

    def record(self, event):
        raise NotImplementedError

    def stop(self):
        pyatspi.Registry.deregisterEventListener(self.record, self.kind)

    def pump(self):
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass
        return self.seen


# --- the play -----------------------------------------------------------------------------------

class Player:
    def __init__(self, session, program, pictures, stderr=None):
        self.session = session
        self.pictures = pictures
        # Ask for the accessibility bus before the program starts, so that it finds one.
        pyatspi.Registry.getDesktop(0)
        self.process = start_program([program], stderr=stderr,
                                     QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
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
        surface = next(n for n in descendants(self.frame) if n.name in BOARD_NAMES)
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
