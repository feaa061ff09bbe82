#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Two children play into one class folder, each a real Unix user at a computer of their own.

Run as root. Two children and a teacher are added with useradd, the teacher in a teachers' group
of this run's own, and the class folder is the school's drop box: root's and the teachers',
setgid and sticky, mode 3773, which children may write into but not list. Each computer's
system-wide sorimba.conf (the folder XDG_CONFIG_DIRS names) sets the class folder. Each child
plays known boards with the real game, run as the child on an Xvfb of the child's own, and
closes it. Then each class file holds exactly that child's boards, the same lines as the child's
own record at home, in a file of the child's that the teachers' group reads and nobody else
does: the teacher reads both, and a child can neither read the other's file nor list the folder.

--over local: the class folder is a local folder.
--over sshfs: it is the same folder on a file server of the test's own (an sshd on 127.0.0.1),
mounted by each child with sshfs, so that the server applies the child's permissions. After the
two children have played, the server is hung in the middle of a game (the child's sftp-server
stopped, which hangs every write as a dead NFS server hangs a hard mount): the game never waits,
its result box changing after a press while the folder hangs; the child's own record takes every
board; and once the server is back, the boards played while it hung arrive in the class file,
once and in order, when a later board is written. Hung again, the game still closes at once, and
the board it could not send arrives with a board of the next game.

Everything made is removed at the end, also when a check fails. Where the machine refuses what
the test needs (no root, no sshfs, no FUSE, no sshd), the test says what refused and exits with
77, which CTest counts as skipped.
"""

import csv
import grp
import os
import pwd
import signal
import subprocess
import sys
import tempfile

from classroom import Classroom, Refused
from xsession import (Failure, RESULTS, Session, as_user, cell_point, change_settings,
                      check, check_wait, click, run_checks, wait_for,
                      wait_for_shot, window_named)

SKIPPED = 77
RESTART = (248 + 28, 12)
CLOSE = (318 + 6, 12)  # the part of the close button inside the client area
COUNT_20 = (146, 39)  # the settings dialog's second count
RESULT_BOX = (104, 0, 60, 35)


def restart(main):
    click(main, *RESTART)


def take(main, *numbers):
    for number in numbers:
        click(main, *cell_point(number - 1))


def close(main):
    click(main, *CLOSE)


def board(start, taken, result, ended):
    """The fields of one expected line."""
    return dict(numbers_at_start=str(start), taken=str(len(taken)), result=str(result),
                taken_by_pointer=str(len(taken)), how_ended=ended)


# What each child plays, as steps on the main window, and the lines it leaves. Counts of 20 lay
# out 1 to 20 whatever the random box says, so every board is known.
def first_child_plays(main):
    take(main, 7, 50)
    restart(main)
    change_settings(main, COUNT_20)
    restart(main)
    take(main, 20, 5)
    close(main)


FIRST_CHILD_BOARDS = [board(99, (7, 50), 57, "restarted"), board(20, (20, 5), 15, "closed")]


def second_child_plays(main):
    change_settings(main, COUNT_20)
    restart(main)
    take(main, 10, 3, 8)
    restart(main)
    take(main, 1)
    close(main)


SECOND_CHILD_BOARDS = [board(20, (10, 3, 8), 15, "restarted"), board(20, (1,), 1, "closed")]


class Computer:
    """One child at their computer: an X server of the child's own, the class folder as this
    computer reaches it, and the game started there as the child."""

    def __init__(self, args, room, child, folder):
        self.args, self.room, self.child, self.folder = args, room, child, folder
        self.settings = room.settle(child, folder)
        self.record = os.path.join(child.home, ".local", "state", "sorimba", "practice.csv")
        self.program = args.program
        if child.run("test", "-x", self.program).returncode != 0:
            # A build tree the child cannot reach (below root's home): the program alone, which
            # carries its libraries and pictures, from a folder the child can.
            self.program = os.path.join(room.base, "sorimba")
            subprocess.run(["install", "-m", "755", args.program, self.program], check=True)

    def start(self, session):
        """The game, run as the child with the environment of the child's own login."""
        self.errors = tempfile.TemporaryFile(mode="w+")
        env = self.child.environment(DISPLAY=session.display, XDG_RUNTIME_DIR=session.runtime,
                                     XDG_CONFIG_DIRS=self.settings, QT_QPA_PLATFORM="xcb",
                                     TZ="Asia/Tokyo")
        self.game = subprocess.Popen(as_user(self.child.name) + [self.program], env=env,
                                     stderr=self.errors, cwd=self.child.home)
        return wait_for("%s's main window" % self.child.name,
                        lambda: window_named("Sorimba", self.game.pid))

    def stderr(self):
        self.errors.seek(0)
        return self.errors.read()

    def ended(self, what):
        """Waits for the game to end after `what`; checks that it ends normally."""
        try:
            code = self.game.wait(timeout=30)
        except subprocess.TimeoutExpired:
            code = "still running after 30 s"
        check(code == 0, "%s: %s's game ends normally (%s)%s"
              % (what, self.child.name, code, said(self.stderr())))

    def stop(self):
        """Ends the game if it still runs. Not while its file server is stopped: a thread
        waiting on a FUSE request the server has taken cannot be killed until it answers."""
        if self.game.poll() is None:
            self.game.kill()
            try:
                self.game.wait(timeout=10)
            except subprocess.TimeoutExpired:
                check(False, "%s's game ends when killed" % self.child.name)

    def play(self, plays):
        with Session(out_dir=self.args.out, user=self.child.name) as session:
            main = self.start(session)
            try:
                plays(main)
                self.ended("closed by its close button")
            finally:
                self.stop()
        return self.stderr()


def said(stderr):
    return "; stderr: %r" % stderr if stderr.strip() else ""


def data_lines(path):
    """The lines of a record after its header, each with its line end, or None without a file."""
    if not os.path.exists(path):
        return None
    with open(path, newline="") as f:
        return f.read().splitlines(keepends=True)[1:]


def rows(lines):
    header = "numbers_at_start"  # any line that starts a header is not a board
    return [row for row in csv.reader(line for line in lines if not line.startswith(header))]


def fields(path, lines):
    """The lines as dictionaries, by the header of the file at `path`."""
    with open(path, newline="") as f:
        names = next(csv.reader([f.readline()]))
    return [dict(zip(names, row)) for row in rows(lines)]


def check_boards(what, path, expected, player):
    """The record at `path` holds exactly the expected boards, in order, each naming the
    player in its last column. Returns its lines."""
    lines = data_lines(path)
    if lines is None:
        check(False, "%s: %s exists" % (what, path))
        return []
    got = fields(path, lines)
    want = [dict(board, player=player) for board in expected]
    kept = [{key: row.get(key) for key in want[0]} for row in got] if want else got
    whole = all(line.endswith("\r\n") for line in lines)
    check(kept == want and whole,
          "%s holds exactly the %d boards played, whole lines, %s's name last on each:\n%s"
          % (what, len(want), player, "".join("     " + line for line in lines)))
    with open(path, newline="") as f:
        header = next(csv.reader([f.readline()]))
    check(header[-1:] == ["player"], "%s: the player is the last column (%s)" % (what, header))
    return lines


def class_file(room, child):
    return os.path.join(room.folder, child.name + ".csv")


def two_children(args, room, folders, views):
    """Both children play into the class folder, reached at folders[child]; views[child] is
    where the child's checks look at it. Returns each child's computer."""
    computers = {}
    for child, plays, expected in zip(room.children, (first_child_plays, second_child_plays),
                                      (FIRST_CHILD_BOARDS, SECOND_CHILD_BOARDS)):
        computer = Computer(args, room, child, folders[child])
        computers[child] = computer
        stderr = computer.play(plays)
        check(folders[child] not in stderr,
              "%s's game says nothing about the class folder%s" % (child.name, said(stderr)))

    teachers = room.teachers
    for child, expected in zip(room.children, (FIRST_CHILD_BOARDS, SECOND_CHILD_BOARDS)):
        path = class_file(room, child)
        kept = check_boards("%s's class file" % child.name, path, expected, child.name)
        home = check_boards("%s's own record" % child.name, computers[child].record, expected,
                            child.name)
        check(kept == home and kept, "%s's class file has the lines of the child's own record, "
              "byte for byte" % child.name)
        if os.path.exists(path):
            status = os.stat(path)
            group = _group_name(status.st_gid)
            check(status.st_uid == child.uid and group == teachers
                  and status.st_mode & 0o777 in (0o640, 0o660),
                  "%s's class file is the child's, in the teachers' group, which may read it, and "
                  "nobody else may (%s:%s %o)" % (child.name, _user_name(status.st_uid), group,
                                                  status.st_mode & 0o7777))
            with open(path) as f:
                text = f.read()
            read = room.teacher.run("cat", path)
            check(read.returncode == 0 and read.stdout == text,
                  "the teacher reads %s's class file (%s)"
                  % (child.name, read.stderr.strip() or "%d bytes" % len(read.stdout)))

    listed = room.teacher.run("ls", room.folder)
    check(sorted(listed.stdout.split()) == sorted(c.name + ".csv" for c in room.children),
          "the teacher lists the class folder: the two children's files and nothing else (%s)"
          % (listed.stdout.split() or listed.stderr.strip()))

    first, second = room.children
    for child, other in ((first, second), (second, first)):
        peek = child.run("cat", os.path.join(views[child], other.name + ".csv"))
        check(peek.returncode != 0 and "Permission denied" in peek.stderr and not peek.stdout,
              "%s cannot read %s's class file (%s)" % (child.name, other.name,
                                                        peek.stderr.strip() or peek.stdout))
        listing = child.run("ls", views[child])
        check(listing.returncode != 0 and "Permission denied" in listing.stderr,
              "%s cannot list the class folder (%s)" % (child.name,
                                                        listing.stderr.strip() or listing.stdout))
    return computers


def _group_name(gid):
    try:
        return grp.getgrgid(gid).gr_name
    except KeyError:
        return str(gid)


def _user_name(uid):
    try:
        return pwd.getpwuid(uid).pw_name
    except KeyError:
        return str(uid)


def waiting_on_the_server(pid):
    """The game's threads that wait for an answer of a FUSE server, by the kernel's wait
    channel."""
    waiting = []
    try:
        tasks = os.listdir("/proc/%d/task" % pid)
    except OSError:
        return waiting
    for task in tasks:
        try:
            with open("/proc/%d/task/%s/wchan" % (pid, task)) as wchan:
                channel = wchan.read().strip()
        except OSError:
            continue
        if "request_wait_answer" in channel or "fuse" in channel:
            waiting.append("%s in %s" % (task, channel))
    return waiting


def main_thread_ended(process):
    """Whether the program's main thread has ended, though another thread may not have yet."""
    if process.poll() is not None:
        return True
    try:
        with open("/proc/%d/stat" % process.pid) as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] == "Z"
    except OSError:
        return True


def result_box(shot):
    left, top, width, height = RESULT_BOX
    return [shot.at(x, y) for y in range(top, top + height) for x in range(left, left + width)]


def hang_and_come_back(args, room, server, computer, before, earlier):
    """The first child plays again while their file server hangs, twice. `before` are the lines
    the class file already holds, the boards `earlier`."""
    child = computer.child
    path = class_file(room, child)
    played = list(earlier)

    def arrived(what, count):
        """Waits until the class file holds the child's own record, `count` boards more than
        `before`, and checks that they came once and in order."""
        def same():
            home, kept = data_lines(computer.record), data_lines(path)
            return home is not None and len(home) == len(before) + count and kept == home
        check_wait("%s: the class file holds every board of the child's own record, once and "
                   "in order" % what, lambda: wait_for(what, same),
                   lambda _: "%d boards" % len(data_lines(path)))

    def home_has(what, count):
        check_wait("%s: the child's own record takes the board" % what,
                   lambda: wait_for(what, lambda: len(data_lines(computer.record) or [])
                                    == len(before) + count))

    with Session(out_dir=args.out, user=child.name) as session:
        main = computer.start(session)
        try:
            change_settings(main, COUNT_20)
            restart(main)
            take(main, 20, 5)
            restart(main)
            played.append(board(20, (20, 5), 15, "restarted"))
            arrived("a board with the server up", 1)

            server.stop(child)
            take(main, 10, 3)
            restart(main)
            played.append(board(20, (10, 3), 7, "restarted"))
            home_has("the server hung", 2)
            check_wait("the game's writer waits on the hung server",
                       lambda: wait_for("a thread in a FUSE wait",
                                        lambda: waiting_on_the_server(computer.game.pid)),
                       lambda threads: ", ".join(threads))
            shown = session.shot(main, "hung-before-press")
            take(main, 8)
            check_wait("while the folder hangs, the result box changes after a press",
                       lambda: wait_for_shot(
                           "the result box after 8 is taken",
                           lambda: session.shot(main, "hung-after-press"),
                           lambda shot: None if result_box(shot) != result_box(shown)
                           else "the result box is unchanged"))
            take(main, 2)
            restart(main)
            played.append(board(20, (8, 2), 6, "restarted"))
            home_has("the server still hung", 3)
            check(data_lines(path) == data_lines(computer.record)[:len(before) + 1],
                  "nothing more reaches the class file while the server hangs")

            server.resume(child)
            take(main, 9)
            restart(main)
            played.append(board(20, (9,), 9, "restarted"))
            arrived("the server back, then a board", 4)

            # Hung again as the game closes: it still closes at once, and says what it could
            # not send. Its writer's thread, waiting on a request sshfs has taken, cannot end
            # before the server answers (FUSE waits such a request out, even for SIGKILL), so
            # the program is over when its main thread is.
            server.stop(child)
            take(main, 4, 6)
            pid = computer.game.pid
            close(main)
            played.append(board(20, (4, 6), 10, "closed"))
            check_wait("closed while the server hangs, the game's window goes and its main "
                       "thread ends",
                       lambda: wait_for("the game to end", lambda: not window_named("Sorimba", pid)
                                        and main_thread_ended(computer.game)),
                       lambda _: "threads left waiting on the server: %s"
                       % (", ".join(waiting_on_the_server(pid)) or "none"))
            home_has("closed while the server hangs", 5)
            kept = data_lines(path)
            check(kept == data_lines(computer.record)[:len(kept)],
                  "the class file is a beginning of the child's own record: nothing twice, "
                  "nothing out of order (%d of %d boards)"
                  % (len(kept), len(data_lines(computer.record))))
            check(computer.stderr().strip(),
                  "the game closed while the server hangs says on stderr what it could not "
                  "send: %r" % computer.stderr())
            server.resume(child)
            computer.ended("the server back after the game closed")
        finally:
            server.resume(child)
            computer.stop()

    # The next game sends it, with its own first board.
    with Session(out_dir=args.out, user=child.name) as session:
        main = computer.start(session)
        try:
            change_settings(main, COUNT_20)
            restart(main)
            take(main, 11)
            close(main)
            played.append(board(20, (11,), 11, "closed"))
            computer.ended("the next game")
            arrived("the next game", 6)
        finally:
            computer.stop()

    check_boards("%s's class file after the hangs" % child.name, path, played, child.name)


def classroom(args):
    room = None

    def ended_by_signal(number, frame):
        raise SystemExit("ended by signal %d" % number)

    signal.signal(signal.SIGTERM, ended_by_signal)
    signal.signal(signal.SIGHUP, ended_by_signal)
    try:
        room = Classroom()
        print("users %s, group %s, class folder %s (%o)"
              % (", ".join(u.name for u in [room.teacher] + room.children), room.teachers,
                 room.folder, os.stat(room.folder).st_mode & 0o7777), flush=True)
        if args.over == "local":
            folders = views = {child: room.folder for child in room.children}
            two_children(args, room, folders, views)
        else:
            server = room.file_server(room.children)
            folders = {}
            for child in room.children:
                folders[child] = os.path.join(child.computer, "mnt", "class-3b")
                how = server.mount(child, room.folder, folders[child])
                print("%s: %s" % (folders[child], how), flush=True)
            computers = two_children(args, room, folders, folders)
            first = room.children[0]
            hang_and_come_back(args, room, server, computers[first],
                               data_lines(class_file(room, first)) or [], FIRST_CHILD_BOARDS)
    except Refused as refusal:
        print("SKIPPED: the machine refuses what this test needs: %s" % refusal, flush=True)
        left = room.close() if room is not None else []
        room = None
        check(not left, "everything the test made is gone (%s)" % ", ".join(left))
        if not any(not passed for passed, _ in RESULTS):
            raise SystemExit(SKIPPED)
        raise
    finally:
        if room is not None:
            left = room.close()
            remains = []
            try:  # the processes killed last may take a moment to go
                wait_for("nothing of the test to remain", lambda: not room.remains(), timeout=10)
            except Failure:
                remains = room.remains()
            check(not left and not remains,
                  "everything the test made is gone: users, group, folders, mounts, processes "
                  "(%s)" % ", ".join(left + remains))


def options(parser):
    parser.add_argument("--over", choices=("local", "sshfs"), required=True)


if __name__ == "__main__":
    sys.exit(run_checks(classroom, "two children played into one class folder", options))
