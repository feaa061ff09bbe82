#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The class view of the real program, under Xvfb and over the accessibility bus.

A class folder of three children with known boards: `sorimba --record --class FOLDER` opens the
class view, whose rows read over the bus give each child's counts; a click on a column's header
sorts the rows by its numbers; Enter on a child's row opens the child's page. `--text` and `--csv`
print the same counts. Then hostile folders: 10 000 files, a 50 MB file, a pipe, a file the
teacher may not read (read as a throwaway user, since root reads everything), names in several
scripts and in no encoding at all, and loops of symbolic links: each gives its clear line and no
crash, in the text and in the window. Every program runs with a home of this test's own.
"""

import csv
import datetime
import io
import os
import pwd
import shutil
import subprocess
import sys
import tempfile
import zoneinfo

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "support")]

import pyatspi  # noqa: E402

from atspi import descendants, extents, find_app, showing  # noqa: E402
from xsession import (Session, check, run, run_checks, start_program,  # noqa: E402
                      stop_program, wait_for, window_named)

TOKYO = zoneinfo.ZoneInfo("Asia/Tokyo")
HEADER = ("began,ended,played,numbers_at_start,random,taken,result,cleared,clearable,"
          "taken_by_pointer,taken_by_keyboard,taken_by_screen_reader")
CLASS_TITLE = "Sorimba — class: %s"
TABLE = "The class"
COLUMNS = ["Name", "Last played", "Days played\n(7)", "Days played\n(14)", "Boards",
           "Numbers\ntaken", "Cleared", "Each day"]


def private_home():
    home = tempfile.mkdtemp(prefix="sorimba-home-")
    os.environ.update(HOME=home, XDG_STATE_HOME=os.path.join(home, "state"),
                      XDG_CONFIG_HOME=os.path.join(home, "config"), LANG="C.UTF-8",
                      TZ="Asia/Tokyo")
    for name in ("LC_ALL", "LC_MESSAGES", "LC_PAPER"):
        os.environ.pop(name, None)
    return home


def board(day, hour, cleared):
    """One board of twenty on `day` at `hour`, Tokyo time: cleared, or five numbers taken."""
    began = datetime.datetime.combine(day, datetime.time(hour), TOKYO)
    ended = began + datetime.timedelta(seconds=90)
    taken = 20 if cleared else 5
    return "%s,%s,0:01:30,20,no,%d,%d,%s,yes,%d,0,0" % (
        began.isoformat(), ended.isoformat(), taken, 0 if cleared else 9,
        "yes" if cleared else "no", taken)


def write_record(path, lines, header=HEADER):
    with open(path, "w", newline="") as f:
        f.write("".join(line + "\r\n" for line in [header] + lines))


def make_class(folder, today):
    """Three children; returns their expected rows. Ben's file names him in the player column,
    under a name of its own."""
    day = lambda back: today - datetime.timedelta(days=back)  # noqa: E731
    alice = [board(day(0), 8 + i, i < 2) for i in range(3)] + \
            [board(day(3), 9 + i, False) for i in range(2)]
    ben = [board(day(1), 7 + i % 12, True) + ",Ben" for i in range(12)]
    chloe = [board(day(10), 8 + i, i % 3 == 0) for i in range(9)] + \
            [board(day(30), 8, True)]
    write_record(os.path.join(folder, "アリス.csv"), alice)
    write_record(os.path.join(folder, "b-0001.csv"), ben, HEADER + ",player")
    write_record(os.path.join(folder, "Chloé.csv"), chloe)
    # name: (days of 7, days of 14, boards, numbers taken, cleared)
    return {"アリス": (2, 2, 5, 2 * 20 + 3 * 5, 2),
            "Ben": (1, 1, 12, 12 * 20, 12),
            "Chloé": (0, 1, 9, 3 * 20 + 6 * 5, 3)}


def counts_of(cells):
    return tuple(int(cell.replace(",", "")) for cell in cells)


def viewer(program, *arguments, user=None):
    command = [program, "--record"] + list(arguments)
    if user:
        command = ["runuser", "-u", user, "--"] + command
    try:
        return subprocess.run(command, capture_output=True, timeout=120)
    except subprocess.TimeoutExpired:
        check(False, "%s returns" % " ".join(command[-4:]))
        return None


def check_text_and_csv(program, folder, expected):
    text = viewer(program, "--class", folder, "--text")
    out = text.stdout.decode()
    check(text.returncode == 0, "--class --text ends with 0 (%d)" % text.returncode)
    for name, counts in expected.items():
        line = next((line for line in out.splitlines() if line.startswith(name + " ")), "")
        cells = line.split()
        # Name, the last played date and time, five counts, the bars.
        check(len(cells) == 9 and counts_of(cells[3:8]) == counts,
              "--text counts %s as %s: %r" % (name, counts, line))

    # The school's class folder, set for every computer, is the one an empty --class= shows.
    school = tempfile.mkdtemp(prefix="sorimba-xdg-")
    os.makedirs(os.path.join(school, "sorimba"))
    with open(os.path.join(school, "sorimba", "sorimba.conf"), "w", encoding="utf-8") as conf:
        conf.write("[PracticeRecord]\nClassFolder=%s\n" % folder)
    os.environ["XDG_CONFIG_DIRS"] = school
    try:
        default = viewer(program, "--class=", "--text")
    finally:
        del os.environ["XDG_CONFIG_DIRS"]
        shutil.rmtree(school)
    check(default.returncode == 0 and default.stdout == text.stdout,
          "--class= shows the class folder the settings give:\n%s" % default.stderr.decode())
    unset = viewer(program, "--class=", "--text")
    check(unset.returncode == 2 and b"ClassFolder" in unset.stderr,
          "--class= with no class folder set says how to give one: %r" % unset.stderr)

    table = viewer(program, "--class", folder, "--csv")
    rows = list(csv.reader(io.StringIO(table.stdout.decode(), newline="")))
    check(table.returncode == 0 and table.stderr == b"" and len(rows) == 4,
          "--csv prints a heading and three rows, nothing on stderr:\n%s" % table.stdout.decode())
    check(rows[0][:7] == [c.replace("\n", " ") for c in COLUMNS[:7]] and len(rows[0]) == 21,
          "--csv's heading names the columns and the 14 days: %s" % rows[0])
    for row in rows[1:]:
        want = expected.get(row[0])
        check(want is not None and counts_of(row[2:7]) == want
              and sum(int(n) for n in row[7:]) == want[2],
              "--csv counts %s as %s, its days adding up to its boards: %s" % (row[0], want, row))


# --- over the bus ---------------------------------------------------------------------------------

def class_table(app):
    for node in descendants(app):
        if node.getRoleName() == "table" and node.name == TABLE and showing(node):
            return node
    return None


def rows_of(table):
    grid = table.queryTable()
    return [[grid.getAccessibleAt(r, c).name for c in range(grid.nColumns)]
            for r in range(grid.nRows)]


def click_at(node):
    x, y, w, h = extents(node)
    run("xdotool", "mousemove", "--sync", str(x + w // 2), str(y + h // 2), "click", "1")


def start_viewer(program, folder):
    pyatspi.Registry.getDesktop(0)
    process = start_program([program, "--record", "--class", folder],
                            QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
    title = CLASS_TITLE % os.path.basename(folder)
    try:
        window = wait_for("the class view", lambda: window_named(title, process.pid))
        app = wait_for("the viewer on the accessibility bus", lambda: find_app("sorimba"))
        table = wait_for("the class table on the bus", lambda: class_table(app))
    except BaseException:
        stop_program(process)
        raise
    return process, window, app, table


def check_class_view(session, program, folder, expected):
    process, window, app, table = start_viewer(program, folder)
    try:
        session.shot(window, "class-view")
        grid = table.queryTable()
        headings = [grid.getColumnDescription(c) for c in range(grid.nColumns)]
        check(headings == COLUMNS, "the table's columns are named: %s" % headings)
        rows = rows_of(table)
        check(sorted(row[0] for row in rows) == sorted(expected),
              "a row for each child: %s" % [row[0] for row in rows])
        for row in rows:
            want = expected.get(row[0])
            check(want is not None and counts_of(row[2:7]) == want,
                  "the row of %s reads %s over the bus: %s" % (row[0], want, row[:7]))
            check(" played, " in row[7] or row[7] == "no board in these 14 days",
                  "the bars of %s read as words: %s" % (row[0], row[7]))

        # A click on "Boards": sorted by the numbers, 12 above 9 whatever the text says.
        click_at(grid.getColumnHeader(4))
        boards = wait_for("the rows sorted by boards",
                          lambda: [int(r[4]) for r in rows_of(table)]
                          in ([5, 9, 12], [12, 9, 5]) and [int(r[4]) for r in rows_of(table)])
        check(boards in ([5, 9, 12], [12, 9, 5]), "a click on Boards sorts by it: %s" % boards)
        session.shot(window, "class-view-sorted")

        # Enter on Ben's row opens Ben's page: his twelve boards.
        ben = next(r for r, row in enumerate(rows_of(table)) if row[0] == "Ben")
        click_at(grid.getAccessibleAt(ben, 0))
        run("xdotool", "key", "Return")
        page = wait_for("Ben's page", lambda: window_named("Ben — practice record"))
        # The page's table of boards, in a tab of its own beside the charts.
        latest = wait_for("Ben's boards on the bus", lambda: next(
            (n for n in descendants(app) if n.getRoleName() == "table"
             and n.name == "Every board of the period, newest first"), None))
        check(latest.queryTable().nRows == 12, "Ben's page lists his 12 boards (%d)"
              % latest.queryTable().nRows)
        session.shot(page, "class-view-child")
    finally:
        stop_program(process)
    check(process.returncode in (0, -15), "the viewer ends without a crash (%s)"
          % process.returncode)


# --- hostile folders -------------------------------------------------------------------------------

def make_hostile(folder, today):
    """Returns the lines the notes must hold, by the entry's name."""
    write_record(os.path.join(folder, "ok.csv"), [board(today, 8, True)])
    os.mkfifo(os.path.join(folder, "pipe.csv"))
    line = board(today, 9, False) + "\r\n"
    with open(os.path.join(folder, "huge.csv"), "w", newline="") as f:
        f.write(HEADER + "\r\n" + line * (50 * 1024 * 1024 // len(line) + 1))
    os.symlink("loop.csv", os.path.join(folder, "loop.csv"))
    os.symlink(".", os.path.join(folder, "here"))
    os.symlink("/etc/passwd", os.path.join(folder, "passwd.csv"))
    write_record(os.path.join(folder, "secret.csv"), [board(today, 10, True)])
    os.chmod(os.path.join(folder, "secret.csv"), 0)
    for name in ("محمد", "नेहा", "Ιωάννα", "Олег", "민준"):
        write_record(os.path.join(folder, name + ".csv"), [board(today, 11, False)])
    write_record(os.path.join(folder.encode(), b"\xff\xfe.csv"), [board(today, 12, False)])
    return {"pipe.csv": "not an ordinary file (a pipe, a device or a socket)",
            "huge.csv": "larger than 16 MB, too large for a practice record: not read",
            "loop.csv": "a symbolic link that loops back on itself, not followed",
            "here": "a symbolic link, not followed",
            "passwd.csv": "a symbolic link, not followed"}


def throwaway_user():
    """A user of this test's own, for what root may always do; None where none can be made."""
    if os.geteuid() != 0 or not shutil.which("useradd") or not shutil.which("runuser"):
        return None
    name = "sorimba-teacher-%d" % os.getpid()
    made = subprocess.run(["useradd", "--system", "--no-create-home", "--shell",
                           "/usr/sbin/nologin", name], capture_output=True)
    return name if made.returncode == 0 else None


def check_hostile(session, program, folder, today):
    notes = make_hostile(folder, today)
    text = viewer(program, "--class", folder, "--text")
    if text is None:
        return
    out = text.stdout.decode()
    check(text.returncode == 0, "the hostile folder's --text ends with 0 (%d):\n%s%s"
          % (text.returncode, out, text.stderr.decode()))
    for name, what in notes.items():
        check("  %s: %s\n" % (name, what) in out, "--text says %s is %s" % (name, what))
    for name in ("ok", "محمد", "नेहा", "Ιωάννα", "Олег", "민준", "\ufffd\ufffd", "secret"):
        check(any(line.startswith(name + " ") for line in out.splitlines()),
              "--text has a row for %s" % name)
    check(os.stat(os.path.join(folder, "huge.csv")).st_size >= 50 * 1024 * 1024,
          "the huge file is 50 MB")

    csv_run = viewer(program, "--class", folder, "--csv")
    said = csv_run.stderr.decode()
    check(csv_run.returncode == 0 and "sorimba: pipe.csv: not an ordinary file" in said
          and "pipe.csv" not in csv_run.stdout.decode(),
          "--csv names the files it left out on stderr:\n%s" % said)

    user = throwaway_user()
    if user is None:
        print("skipped: the unreadable file, as no throwaway user can be made here "
              "(not root, or no useradd)")
    else:
        try:
            os.chmod(folder, 0o755)
            as_teacher = viewer(program, "--class", folder, "--text", user=user)
            out = as_teacher.stdout.decode() if as_teacher else ""
            check(as_teacher is not None and as_teacher.returncode == 0
                  and "  secret.csv: cannot be opened (Permission denied)\n" in out
                  and not any(line.startswith("secret ") for line in out.splitlines()),
                  "a teacher who may not read a file is told so, the rest read:\n%s" % out)
        finally:
            subprocess.run(["userdel", user], capture_output=True)
            check(not any(p.pw_name == user for p in pwd.getpwall()),
                  "the throwaway user is gone")

    process, window, app, table = start_viewer(program, folder)
    try:
        session.shot(window, "class-view-hostile")
        names = [row[0] for row in rows_of(table)]
        check(len(names) == 8 and "\ufffd\ufffd" in names and "Ιωάννα" in names,
              "the window shows the eight children, names in any script: %s" % names)
        box = next((n for n in descendants(app) if n.getRoleName() == "text"
                    and n.name == "Notes on the folder's files:"), None)
        shown = box.queryText().getText(0, -1) if box else ""
        check(all("%s: %s" % item in shown for item in notes.items()),
              "the window names each file it left out:\n%s" % shown)
    finally:
        stop_program(process)
    check(process.returncode in (0, -15), "the viewer of the hostile folder ends without a "
          "crash (%s)" % process.returncode)


def check_ten_thousand(session, program, folder, today):
    line = board(today, 8, True)
    for n in range(10000):
        write_record(os.path.join(folder, "child%05d.csv" % n), [line])
    text = viewer(program, "--class", folder, "--text")
    if text is None:
        return
    rows = [line for line in text.stdout.decode().splitlines() if line.startswith("child")]
    check(text.returncode == 0 and len(rows) == 10000,
          "--text lists 10 000 children (%d)" % len(rows))
    process, window, app, table = start_viewer(program, folder)
    try:
        check(table.queryTable().nRows == 10000, "the window holds 10 000 rows (%d)"
              % table.queryTable().nRows)
        session.shot(window, "class-view-ten-thousand")
    finally:
        stop_program(process)


def class_view(args):
    home = private_home()
    today = datetime.datetime.now(TOKYO).date()
    try:
        with Session(out_dir=args.out, accessibility=True) as session:
            classes = os.path.join(home, "classes")
            folder = os.path.join(classes, "4B")
            os.makedirs(folder)
            expected = make_class(folder, today)
            check_text_and_csv(args.program, folder, expected)
            check_class_view(session, args.program, folder, expected)

            hostile = os.path.join(classes, "hostile")
            os.makedirs(hostile)
            os.chmod(home, 0o755)
            os.chmod(classes, 0o755)
            check_hostile(session, args.program, hostile, today)

            many = os.path.join(classes, "many")
            os.makedirs(many)
            check_ten_thousand(session, args.program, many, today)
    finally:
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(run_checks(class_view, "class view shown and read"))
