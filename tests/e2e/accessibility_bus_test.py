#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The built program answers whatever an assistive tool asks over the accessibility bus.

First the questions a screen reader holding an older tree asks: the main window's children
before and after the zoom drops the scroll bars, by the index that was valid a moment ago. Then
the main window's buttons pressed through the bus while the settings dialog is open: nothing
may happen. Then, with --calls N, a monkey: N random calls on every object it has met, stale
ones included — children by any index, names, states, text, values, every action, points —
across zooms, restarts, a cleared board and every dialog. The program must never crash, and
its stderr must hold no sanitizer report and no "Recursive call detected".

Run under dbus-run-session with Debian's /usr/bin/python3, which has pyatspi."""

import argparse
import os
import random
import subprocess
import sys
import tempfile
import time

import pyatspi

from atspi import descendants, find_app, showing, top_window
from xsession import (SETTINGS, Session, check, check_wait, checked, click, run,
                      start_program, stop_program, wait_for, window_named, windows_named)

CLOSE_CAPTIONS = ("閉じる", "Close")
# Everything on stderr that tells of a fault the program must not have.
FAULTS = ("AddressSanitizer", "runtime error:", "LeakSanitizer", "Recursive call detected",
          "QAccessibleCache")


class Program:
    """The game on the session's display, its stderr kept in a file to read at any time."""

    def __init__(self, path):
        self.path = path
        self.log = tempfile.NamedTemporaryFile(prefix="sorimba-stderr-", suffix=".txt")
        self.starts = 0
        self.start()

    def start(self):
        # Ask for the accessibility bus before the program starts, so that it finds one.
        pyatspi.Registry.getDesktop(0)
        env = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1"}
        # Leaks are the in-process tests' business; here a report at exit would only name the
        # toolkit's and the bus library's own.
        if "ASAN_OPTIONS" in os.environ:
            env["ASAN_OPTIONS"] = os.environ["ASAN_OPTIONS"] + ":detect_leaks=0"
        self.process = start_program([self.path], stderr=self.log, **env)
        self.starts += 1
        self.main = wait_for("the main window", lambda: window_named("Sorimba"))
        self.app = wait_for("the program on the bus",
                            lambda: find_app(os.path.basename(self.path)))
        self.frame = wait_for("the main window on the bus", lambda: top_window(self.app, "Sorimba"))

    def stderr(self):
        with open(self.log.name, encoding="utf-8", errors="replace") as text:
            return text.read()

    def faults(self):
        return [line for line in self.stderr().splitlines() if any(f in line for f in FAULTS)]

    def stop(self):
        stop_program(self.process)


def quietly(call, *args):
    """A call the program may answer with an error (a stale object, an index out of range);
    what matters is that it answers."""
    try:
        return call(*args)
    except Exception:  # noqa: BLE001 - any answer will do, a crash will not
        return None


def press_background(main, chooser):
    """The pointer on the main window's background, left of the result box: the only way to the
    settings dialog. Not --sync: xdotool waits for ever to see the pointer move when it is
    already where it is sent."""
    run("xdotool", "mousemove", "--window", main, str(chooser.randint(4, 40)),
        str(chooser.randint(38, 46)), "click", "1")


def node_named(root, name, role=None):
    for node in descendants(root):
        if node.name == name and (role is None or node.getRoleName() == role):
            return node
    return None


def press(node, action="Press"):
    actions = node.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    actions.doAction(names.index(action))


def main_area(program):
    """The main window's scroll area: the filler named Sorimba under the frame."""
    def find():
        for node in [program.frame] + list(descendants(program.frame)):
            if node.getRoleName() == "filler" and node.name == "Sorimba":
                return node
        return None
    return wait_for("the main window's scroll area on the bus", find)


def stale_children(program):
    area = main_area(program)
    before = area.childCount
    check(before == 3, "the main window's scroll area has 3 children, the viewport and two "
          "scroll-bar holders (%d)" % before)
    kept = [area.getChildAtIndex(i) for i in range(before)]
    zoom = node_named(program.frame, "拡大", "push button")
    press(zoom)
    wait_for("the zoom", lambda: node_named(program.frame, "縮小", "push button"))
    after = wait_for("the scroll bars to go", lambda: area.childCount == 1 and area.childCount)
    check(after == 1, "zoomed, the scroll bars are gone: 1 child")
    for index in (1, 2, before, -1, 1000):
        child = quietly(area.getChildAtIndex, index)
        check(child is None, "asked for child %d, the scroll area answers with nothing" % index)
        check(program.process.poll() is None, "the program is still running")
    for node in kept:
        quietly(lambda n: (n.name, n.getRoleName(), n.getState(), n.getIndexInParent(),
                           n.childCount), node)
    check(program.process.poll() is None,
          "the children it had are asked about again: the program is still running")
    press(node_named(program.frame, "縮小", "push button"))
    wait_for("the zoom back", lambda: node_named(program.frame, "拡大", "push button"))


def blocked_by_settings(program):
    click(program.main, 10, 40)
    wait_for("the settings dialog", lambda: window_named(SETTINGS))
    dialog = wait_for("the settings dialog on the bus", lambda: top_window(program.app, SETTINGS))
    buttons = {name: node_named(program.frame, name, "push button")
               for name in ("再スタート", "拡大", "閉じる", "Version")}
    check(all(buttons.values()), "the main window's four buttons are on the bus")
    cell = next(n for n in descendants(program.frame)
                if n.getRoleName() == "table cell" and n.name == "7")
    for name, button in buttons.items():
        press(button)
    press(cell)
    # Nothing may happen: the half second is the time a wrong action would have to show.
    time.sleep(0.5)
    check(program.process.poll() is None, "pressing 閉じる behind the dialog does not end it")
    check(node_named(program.frame, "拡大", "push button") is not None,
          "pressing 拡大 behind the dialog does not zoom")
    check(top_window(program.app, "バージョン情報") is None,
          "pressing Version behind the dialog opens no about box")
    check(cell.name == "7", "pressing the cell of 7 behind the dialog does not take it")
    result = next(n for n in descendants(program.frame) if n.getRoleName() == "text")
    check(result.queryText().getText(0, -1) == "0", "the result stays 0")
    ok = node_named(dialog, "Ok", "push button")
    press(ok)
    check_wait("the dialog closes by its own Ok: its controls still take actions",
               lambda: wait_for("the settings dialog to close",
                                lambda: not windows_named(SETTINGS)))


class Monkey:
    """Random calls on every accessible object met so far."""

    def __init__(self, program, seed):
        self.program = program
        self.random = random.Random(seed)
        self.seen = {}
        self.calls = 0
        self.cleared = 0
        self.closes = 0

    def meet(self, limit=400):
        """Walks the tree from the program's root as a reader would, adding what it finds."""
        found = 0
        stack = [self.program.app]
        while stack and found < limit:
            node = stack.pop()
            count = quietly(lambda n: n.childCount, node) or 0
            for index in range(min(count, 120)):
                child = quietly(node.getChildAtIndex, index)
                path = quietly(lambda c: c.path, child)
                if child is not None and path is not None:
                    # Objects gone from the tree stay here: a reader may hold on to them.
                    self.seen[path] = child
                    stack.append(child)
                    found += 1

    def act(self):
        r = self.random
        node = self.seen[r.choice(sorted(self.seen))]
        kind = r.randrange(12)
        self.calls += 1
        if kind == 0:
            quietly(node.getChildAtIndex, r.randint(-2, (quietly(lambda: node.childCount) or 0) + 2))
        elif kind == 1:
            quietly(lambda: (node.name, node.description, node.getRoleName(), node.getState(),
                             node.getIndexInParent(), node.parent, node.getAttributes(),
                             node.getRelationSet()))
        elif kind in (2, 3):
            self.action(node)
        elif kind == 4:
            text = quietly(node.queryText)
            if text is not None:
                a, b = r.randint(-3, 6), r.randint(-3, 6)
                quietly(text.getText, a, b)
                quietly(text.getTextAtOffset, a, r.randrange(7))
                quietly(text.getTextBeforeOffset, a, r.randrange(7))
                quietly(text.getTextAfterOffset, b, r.randrange(7))
                quietly(text.getCharacterExtents, a, pyatspi.DESKTOP_COORDS)
                quietly(lambda: (text.caretOffset, text.characterCount, text.getNSelections(),
                                 text.getSelection(0)))
                quietly(text.setSelection, 0, a, b)
                quietly(text.setCaretOffset, a)
        elif kind == 5:
            value = quietly(node.queryValue)
            if value is not None:
                quietly(setattr, value, "currentValue", float(r.randint(-50, 5000)))
        elif kind == 6:
            component = quietly(node.queryComponent)
            if component is not None:
                quietly(component.getExtents, pyatspi.DESKTOP_COORDS)
                quietly(component.getAccessibleAtPoint, r.randint(-10, 1300),
                        r.randint(-10, 1100), pyatspi.DESKTOP_COORDS)
                if r.random() < 0.3:
                    quietly(component.grabFocus)
        elif kind == 7:
            table = quietly(node.queryTable)
            if table is not None:
                quietly(table.getAccessibleAt, r.randint(-1, 11), r.randint(-1, 11))
                quietly(lambda: (table.nRows, table.nColumns))
        elif kind == 8:
            editable = quietly(node.queryEditableText)
            if editable is not None:
                quietly(editable.setTextContents, "99")
                quietly(editable.insertText, 0, "1", 1)
        elif kind == 9 and r.random() < 0.2:
            # The pointer on the window's background, the only way to the settings dialog.
            quietly(press_background, self.program.main, r)
        else:
            self.meet(limit=60)

    def action(self, node):
        actions = quietly(node.queryAction)
        if actions is None:
            return
        count = quietly(lambda: actions.nActions) or 0
        index = self.random.randint(-1, count)
        name = quietly(actions.getName, index) if 0 <= index < count else None
        closing = name == "Press" and quietly(lambda: node.name) in CLOSE_CAPTIONS
        quietly(actions.doAction, index)
        if closing:
            self.closed_or_crashed()

    def closed_or_crashed(self):
        """The close button ends the program with code 0, when no dialog blocks it."""
        try:
            code = self.program.process.wait(timeout=1.5)
        except subprocess.TimeoutExpired:
            return
        check(code == 0, "the close button ends the program with code 0 (%d)" % code)
        self.closes += 1
        self.program.start()
        self.seen.clear()
        self.meet()

    def clear_a_board(self, present):
        """Twenty numbers chosen in the settings dialog and taken by the cells' actions in an
        order that clears them: the completion dialog opens."""
        program = self.program
        press_background(program.main, self.random)
        dialog = quietly(wait_for, "the settings dialog on the bus",
                         lambda: top_window(program.app, SETTINGS), 10)
        if dialog is None:
            return  # another dialog is in the way; the monkey goes on from there
        twenty = node_named(dialog, "20", "radio button")
        press(twenty, "Toggle")
        press(node_named(dialog, "Ok", "push button"))
        wait_for("the settings dialog to close", lambda: not windows_named(SETTINGS))
        restart = node_named(program.frame, "再スタート", "push button") or node_named(
            program.frame, "Restart", "push button")
        press(restart)
        table = next(n for n in descendants(program.frame) if n.getRoleName() == "table")
        wait_for("the restarted board", lambda: table.getChildAtIndex(20).name != "21")
        for number in list(range(20, 3, -1)) + [1, 2, 3]:
            press(table.getChildAtIndex(number - 1))
            time.sleep(0.02)  # a player's pace, not a wait for anything
        dialog = quietly(wait_for, "the completion dialog", lambda: next(
            (child for child in program.app if quietly(
                lambda c: c.getRoleName() == "dialog" and showing(c) and node_named(c, "パホォーマンス"),
                child)), None), 10)
        if dialog is None:
            return
        self.cleared += 1
        if present:
            press(node_named(dialog, "パホォーマンス", "push button"))
            wait_for("the celebration window", lambda: node_named(program.app, "終了", "push button"))
        self.meet()


def monkey(program, calls, seed):
    play = Monkey(program, seed)
    play.meet()
    started = time.monotonic()
    # A cleared board and a celebration first, while nothing is in the way; once more later, if
    # the monkey has left no dialog open.
    play.clear_a_board(present=True)
    check(play.cleared == 1, "a board cleared through the bus opens the completion dialog")
    while play.calls < calls and program.process.poll() is None:
        if play.calls == calls // 2:
            play.clear_a_board(present=False)
        play.act()
        if play.calls % 500 == 0:
            print("     %d calls, %d objects met, %.0f s" %
                  (play.calls, len(play.seen), time.monotonic() - started), flush=True)
    ended = program.process.poll()
    check(ended is None, "%d random calls on %d objects (seed %d), %d boards cleared, %d program "
          "runs: no crash%s" % (play.calls, len(play.seen), seed, play.cleared, program.starts,
                                "" if ended is None else " (it ended with code %d)" % ended),
          stop=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--pictures")
    parser.add_argument("--out")
    parser.add_argument("--calls", type=int, default=0)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--steps", action=argparse.BooleanOptionalAction, default=True)
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    started = time.monotonic()
    with Session(accessibility=True):
        program = Program(args.program)

        def steps():
            if args.steps:
                stale_children(program)
                blocked_by_settings(program)
            if args.calls:
                monkey(program, args.calls, seed)
            faults = program.faults()
            check(not faults, "stderr holds no fault report (%s)" % faults[:3])
        try:
            code = checked(steps)
            if code:
                print(program.stderr()[-4000:], flush=True)
        finally:
            program.stop()
    if code == 0:
        print("the accessibility bus held in %.1f s" % (time.monotonic() - started))
    return code

if __name__ == "__main__":
    sys.exit(main())
