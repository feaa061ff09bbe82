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
across zooms, restarts, a cleared board and every dialog. Some of them, and a sweep over every
kind of object at the start and again while the completion dialog is open, are sent as any tool
on the bus can send them, not as pyatspi would: every method of the object's interfaces with
each argument out of range in turn (rows, columns, indexes, offsets, actions, points, kinds of
coordinates and text boundaries, values that are no number), calls short of their arguments,
and interfaces the object does not have. Each call must be answered, the program must never
crash, and its stderr must hold no sanitizer report, no "Recursive call detected" and no reply
that could not be sent.

With --viewer, the practice record viewer, a program of its own, gets the same sweep over every
kind of object it shows, on a small record.

Run under dbus-run-session with Debian's /usr/bin/python3, which has pyatspi."""

import argparse
import os
import random
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import Gio, GLib

from atspi import descendants, find_app, showing, top_window
from xsession import (SETTINGS, Session, check, check_wait, checked, click, run,
                      start_program, stop_program, wait_for, window_named, windows_named)

CLOSE_CAPTIONS = ("閉じる", "Close")
# Everything on stderr that tells of a fault the program must not have.
FAULTS = ("AddressSanitizer", "runtime error:", "LeakSanitizer", "Recursive call detected",
          "QAccessibleCache", "could not send reply", "not registered with D-BUS")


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


# --- calls as any tool on the bus can send them -------------------------------------------------

INT_MIN, INT_MAX, UINT_MAX = -2 ** 31, 2 ** 31 - 1, 2 ** 32 - 1
ATSPI = "org.a11y.atspi."
PROPERTIES = "org.freedesktop.DBus.Properties"
ROOT = "/org/a11y/atspi/accessible/root"
# Long enough for a loaded machine under the sanitizers; a call that is never answered (a crash
# mid-call, a reply the program cannot send, a loop that does not end) fails at the first one.
ANSWER_TIMEOUT_MS = 20000

# The methods of the interfaces the program's objects have, each with the kinds of its arguments.
METHODS = {
    "Accessible": {"GetChildAtIndex": "child"},
    "Component": {"Contains": "x y coord", "GetAccessibleAtPoint": "x y coord",
                  "GetExtents": "coord", "GetPosition": "coord",
                  "SetExtents": "x y width height coord", "SetPosition": "x y coord",
                  "SetSize": "width height"},
    "Action": {"GetName": "action", "GetDescription": "action", "GetKeyBinding": "action",
               "DoAction": "action"},
    "Text": {"GetText": "offset offset", "SetCaretOffset": "offset",
             "GetTextBeforeOffset": "offset boundary", "GetTextAtOffset": "offset boundary",
             "GetTextAfterOffset": "offset boundary", "GetCharacterAtOffset": "offset",
             "GetAttributeValue": "offset name", "GetAttributes": "offset",
             "GetAttributeRun": "offset bool", "GetCharacterExtents": "offset coord",
             "GetOffsetAtPoint": "x y coord", "GetSelection": "selection",
             "AddSelection": "offset offset", "RemoveSelection": "selection",
             "SetSelection": "selection offset offset", "GetRangeExtents": "offset offset coord",
             "GetBoundedRanges": "x y width height coord clip clip"},
    # The setter of the value's property, as its interface declares it.
    "Value": {"SetCurrentValue": "number"},
    "Table": {"GetAccessibleAt": "row column", "GetIndexAt": "row column",
              "GetRowAtIndex": "index", "GetColumnAtIndex": "index",
              "GetRowDescription": "row", "GetColumnDescription": "column",
              "GetRowExtentAt": "row column", "GetColumnExtentAt": "row column",
              "GetRowHeader": "row", "GetColumnHeader": "column",
              "IsRowSelected": "row", "IsColumnSelected": "column", "IsSelected": "row column",
              "AddRowSelection": "row", "AddColumnSelection": "column",
              "RemoveRowSelection": "row", "RemoveColumnSelection": "column",
              "GetRowColumnExtentsAtIndex": "index"},
}
SIGNATURE = {"coord": "u", "boundary": "u", "clip": "u", "name": "s", "bool": "b",
             "number": "d"}
# Each kind's first value in range, which the other arguments keep while one is out of it.
IN_RANGE = {"coord": 0, "boundary": 0, "clip": 0, "name": "x", "bool": True, "width": 1,
            "height": 1}
# What a value's kind counts on the object, for the values just past its end.
COUNTED = {"child": "child", "action": "action", "offset": "offset", "row": "row",
           "column": "column", "index": "index", "selection": "selection"}

# Calls on an interface an object does not have: what a tool holding an older tree, or guessing,
# asks. Modest numbers: a program that serves them anyway must not be led to fill memory.
ELSEWHERE = [
    ("Text", "GetText", "ii", (0, -1)),
    ("Text", "GetRangeExtents", "iiu", (0, INT_MAX, 0)),
    ("EditableText", "SetTextContents", "s", ("99",)),
    ("EditableText", "InsertText", "isi", (1000, "1", 1)),
    ("EditableText", "DeleteText", "ii", (INT_MIN, INT_MAX)),
    ("Table", "GetNRows", "", ()),
    ("Table", "IsSelected", "ii", (0, 0)),
    ("Table", "GetRowColumnExtentsAtIndex", "i", (0,)),
    ("TableCell", "GetRowColumnSpan", "", ()),
    ("Application", "GetLocale", "u", (0,)),
]
# A value's new number: none that a scroll bar can take as it is.
NOT_VALUES = (float("nan"), float("inf"), float("-inf"), 1e300, -1e300)


def kind_values(kind, sizes):
    """The values of a kind the object has no use for: just past its ends, and the integers'."""
    signature = SIGNATURE.get(kind, "i")
    if signature == "u":
        # 1 and 2 are in range, but the window's and the parent's coordinates take paths of
        # their own.
        return [1, 2, 3, UINT_MAX] if kind == "coord" else [7, UINT_MAX]
    if signature == "s":
        return ["", "no-such-attribute"]
    if signature == "b":
        return [False]
    if signature == "d":
        return list(NOT_VALUES)
    if kind not in COUNTED:
        return [INT_MIN, -1, INT_MAX]
    size = sizes.get(COUNTED[kind], 0)
    values = [-1, size, size + 1, INT_MIN, INT_MAX]
    return values + [-2, 10 ** 7] if kind == "offset" else values


def argument_sets(kinds, sizes):
    """Each argument out of range in turn, the others in range; then every integer at once at
    -1, at the smallest and at the largest integer."""
    kinds = kinds.split()
    base = [IN_RANGE.get(kind, 0) for kind in kinds]
    for place, kind in enumerate(kinds):
        for value in kind_values(kind, sizes):
            arguments = list(base)
            arguments[place] = value
            yield arguments
    if any(SIGNATURE.get(kind, "i") == "i" for kind in kinds):
        for extreme in (-1, INT_MIN, INT_MAX):
            yield [extreme if SIGNATURE.get(kind, "i") == "i" else value
                   for kind, value in zip(kinds, base)]


class RawBus:
    """The program's objects as any tool on the accessibility bus can reach them: a call of any
    member, with any arguments, on any path. Each call is answered with a reply or an error; no
    answer is a fault."""

    def __init__(self, program):
        self.program = program
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                    "GetAddress", None, GLib.VariantType("(s)"),
                                    Gio.DBusCallFlags.NONE, -1, None).unpack()[0]
        self.connection = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
            Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        self.name = None
        self.started = 0

    def program_name(self):
        """The program's unique name on the bus, found again after it restarts."""
        if self.started != self.program.starts or self.name is None:
            names = self.connection.call_sync(
                "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "ListNames", None, None, Gio.DBusCallFlags.NONE, -1, None).unpack()[0]
            self.name = None
            for name in names:
                if name.startswith(":") and quietly(self.pid_of, name) == self.program.process.pid:
                    self.name = name
            self.started = self.program.starts
        return self.name

    def pid_of(self, name):
        return self.connection.call_sync(
            "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "GetConnectionUnixProcessID", GLib.Variant("(s)", (name,)), None,
            Gio.DBusCallFlags.NONE, -1, None).unpack()[0]

    def ask(self, path, interface, member, signature="", arguments=()):
        """(answered, reply or error name). An error is an answer; no reply within the time
        limit, or none because the program is gone, is not."""
        parameters = GLib.Variant("(%s)" % signature, tuple(arguments)) if signature else None
        try:
            reply = self.connection.call_sync(
                self.program_name(), path, interface, member, parameters, None,
                Gio.DBusCallFlags.NONE, ANSWER_TIMEOUT_MS, None)
            return True, reply.unpack()
        except GLib.Error as error:
            remote = Gio.DBusError.get_remote_error(error)
            if remote and remote not in ("org.freedesktop.DBus.Error.NoReply",
                                         "org.freedesktop.DBus.Error.ServiceUnknown"):
                return True, remote
            return False, remote or error.message

    def value(self, path, interface, name, default=None):
        answered, reply = self.ask(path, PROPERTIES, "Get", "ss", (ATSPI + interface, name))
        return reply[0] if answered and isinstance(reply, tuple) else default


class OutOfRange:
    """Calls with arguments out of range on one object, as `argument_sets` and `ELSEWHERE` make
    them, each checked for an answer."""

    def __init__(self, bus, path):
        self.bus = bus
        self.path = path
        answered, reply = bus.ask(path, ATSPI + "Accessible", "GetInterfaces")
        self.interfaces = [name[len(ATSPI):] for name in reply[0]] if (
            answered and isinstance(reply, tuple)) else []
        answered, reply = bus.ask(path, ATSPI + "Accessible", "GetRoleName")
        self.role = reply[0] if answered and isinstance(reply, tuple) else "gone"

    def count(self, interface, name):
        return self.bus.value(self.path, interface, name, 0) or 0

    def sizes(self):
        """How many children, actions, characters, rows and columns the object has now; it has
        no text selected."""
        sizes = {"child": self.count("Accessible", "ChildCount"), "selection": 0}
        if "Action" in self.interfaces:
            sizes["action"] = self.count("Action", "NActions")
        if "Text" in self.interfaces:
            sizes["offset"] = self.count("Text", "CharacterCount")
        if "Table" in self.interfaces:
            sizes["row"] = self.count("Table", "NRows")
            sizes["column"] = self.count("Table", "NColumns")
            sizes["index"] = sizes["row"] * sizes["column"]
        return sizes

    def calls(self):
        """Every call of the sweep: (interface, member, signature, arguments)."""
        sizes = self.sizes()
        for interface in self.interfaces:
            for member, kinds in METHODS.get(interface, {}).items():
                signature = "".join(SIGNATURE.get(kind, "i") for kind in kinds.split())
                for arguments in argument_sets(kinds, sizes):
                    yield ATSPI + interface, member, signature, arguments
                # Short of its arguments: the bridge reads them unchecked.
                yield ATSPI + interface, member, "", ()
        for interface, member, signature, arguments in ELSEWHERE:
            if interface not in self.interfaces:
                yield ATSPI + interface, member, signature, arguments
        for interface, name in (("Table", "NRows"), ("Value", "CurrentValue"),
                                ("Text", "CharacterCount")):
            if interface not in self.interfaces:
                yield PROPERTIES, "Get", "ss", (ATSPI + interface, name)
        yield PROPERTIES, "GetAll", "s", (ATSPI + "Accessible",)
        yield PROPERTIES, "Get", "s", (ATSPI + "Accessible",)
        yield PROPERTIES, "Set", "ss", (ATSPI + "Value", "CurrentValue")
        if "Value" in self.interfaces:
            for value in NOT_VALUES:
                yield PROPERTIES, "Set", "ssv", (ATSPI + "Value", "CurrentValue",
                                                 GLib.Variant("d", value))

    def send(self, call):
        interface, member, signature, arguments = call
        answered, reply = self.bus.ask(self.path, interface, member, signature, arguments)
        return answered, "%s.%s(%s) on %s (%s): %s" % (
            interface.split(".")[-1], member, ", ".join(map(repr, arguments)), self.role,
            self.path, reply)


class Viewer:
    """The practice record viewer on the session's display, showing a record of a few boards."""

    RECORD = ("began,ended,played,numbers_at_start,random,taken,result,cleared,clearable,"
              "taken_by_pointer,taken_by_keyboard,taken_by_screen_reader,how_ended\r\n"
              "2026-01-05T10:00:00+09:00,2026-01-05T10:03:00+09:00,0:03:00,20,no,20,0,yes,yes,"
              "18,2,0,cleared\r\n"
              "2026-01-06T10:00:00+09:00,2026-01-06T10:01:00+09:00,0:01:00,99,yes,5,57,no,no,"
              "3,1,1,restarted\r\n")

    def __init__(self, path):
        self.path = path
        self.home = tempfile.TemporaryDirectory(prefix="sorimba-viewer-home-")
        state = os.path.join(self.home.name, "state", "sorimba")
        os.makedirs(state)
        with open(os.path.join(state, "practice.csv"), "w", encoding="utf-8",
                  newline="") as record:
            record.write(self.RECORD)
        self.log = tempfile.NamedTemporaryFile(prefix="sorimba-record-stderr-", suffix=".txt")
        self.starts = 1
        pyatspi.Registry.getDesktop(0)
        env = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1",
               "HOME": self.home.name, "XDG_STATE_HOME": os.path.join(self.home.name, "state"),
               "XDG_CONFIG_HOME": os.path.join(self.home.name, "config")}
        if "ASAN_OPTIONS" in os.environ:
            env["ASAN_OPTIONS"] = os.environ["ASAN_OPTIONS"] + ":detect_leaks=0"
        self.process = start_program([self.path], stderr=self.log, **env)
        # It names itself "sorimba", as the game does: it is found by its process.
        self.app = wait_for("the record viewer on the bus", self.on_the_bus)

    def on_the_bus(self):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and quietly(app.get_process_id) == self.process.pid:
                return app
        return None

    def stderr(self):
        with open(self.log.name, encoding="utf-8", errors="replace") as text:
            return text.read()

    def faults(self):
        return [line for line in self.stderr().splitlines() if any(f in line for f in FAULTS)]

    def stop(self):
        stop_program(self.process)
        self.home.cleanup()


def viewer_sweep(path, seed):
    """Every kind of object the viewer shows, swept out of range; it must answer every call."""
    viewer = Viewer(path)
    try:
        look = Monkey(viewer, seed)
        look.meet()
        check(any(quietly(lambda n: n.getRoleName(), n) == "table" for n in look.seen.values()),
              "the viewer shows its table of boards on the bus")
        sweep(viewer, look.kinds_of_objects(), "in the record viewer")
        faults = viewer.faults()
        check(not faults, "the viewer's stderr holds no fault report (%s)" % faults[:3])
    finally:
        if viewer.process.poll() is None:
            viewer.stop()
        else:
            viewer.home.cleanup()


def ended(program):
    """Why a call went unanswered: a program that crashed mid-call may take a moment to be
    reaped."""
    try:
        return "it ended with code %d" % program.process.wait(timeout=2)
    except subprocess.TimeoutExpired:
        return "no answer"


def sweep(program, targets, state):
    """Every call of each `OutOfRange` target; the first unanswered one stops the test, for the
    program cannot answer the ones after it."""
    started, calls = time.monotonic(), 0
    for target in targets:
        for call in target.calls():
            answered, what = target.send(call)
            calls += 1
            if not answered or program.process.poll() is not None:
                check(False, "%s, the program answers %s: %s" % (state, what, ended(program)),
                      stop=True)
    check(True, "%s, %d calls out of range on %d objects are all answered (%.1f s)" % (
        state, calls, len(targets), time.monotonic() - started))


class Monkey:
    """Random calls on every accessible object met so far."""

    def __init__(self, program, seed):
        self.program = program
        self.random = random.Random(seed)
        self.seed = seed
        self.bus = RawBus(program)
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
        kind = r.randrange(14)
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
        elif kind >= 12:
            target = OutOfRange(self.bus, quietly(lambda: node.path) or "/")
            answered, what = target.send(r.choice(list(target.calls())))
            if not answered:
                raise Failure("the program answers %s: %s (seed %d)" % (
                    what, ended(self.program), self.seed))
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

    def kinds_of_objects(self, first=()):
        """The application, the objects at `first`, and one of every other role and set of
        interfaces met."""
        targets = [OutOfRange(self.bus, path) for path in [ROOT] + list(first)]
        kinds = set()
        for path in sorted(self.seen):
            target = OutOfRange(self.bus, path)
            if (target.role, tuple(target.interfaces)) not in kinds:
                kinds.add((target.role, tuple(target.interfaces)))
                targets.append(target)
        return targets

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
        if self.cleared == 1:
            self.meet()
            own = [dialog.path] + [quietly(lambda n: n.path, n) for n in descendants(dialog)]
            sweep(program, self.kinds_of_objects([path for path in own if path]),
                  "with the completion dialog open")
        if present:
            press(node_named(dialog, "パホォーマンス", "push button"))
            wait_for("the celebration window", lambda: node_named(program.app, "終了", "push button"))
        self.meet()


def monkey(program, calls, seed):
    play = Monkey(program, seed)
    play.meet()
    started = time.monotonic()
    sweep(program, play.kinds_of_objects(), "with the main window")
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
    parser.add_argument("--viewer", help="the record viewer, swept after the game")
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
            if args.viewer:
                viewer_sweep(args.viewer, seed)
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
