#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The built game's command line, and its viewer's, answered as GNU programs answer theirs.

--help and --version on standard output with status 0; a mistake in one line on standard error,
with a pointer to --help, and status 2. None of them opens a window or needs a display: each line
runs with no display at all, where a program that went on to open its window would say that no
display could be opened and end with status 1, and on the offscreen platform, where a game that
started would run until it is closed; both give the same answer at once. An answer that cannot be
written ends with status 1. Qt's own options reach the toolkit: with no DISPLAY set, the game opens
its window on the X display that -display names, spelt either way.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from xsession import (Session, check, checked, stop_program, wait_for,  # noqa: E402
                      window_named)

NO_DISPLAY = "no display could be opened"
DISPLAY_VARIABLES = ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")


def environment(**settings):
    env = {k: v for k, v in os.environ.items() if k not in DISPLAY_VARIABLES}
    env.update(settings)
    return env


def mistake(program, says):
    return "%s: %s\nTry '%s --help' for more information.\n" % (program, says, program)


def cases(game, viewer, version, record_file):
    """(program, arguments, status, what standard output starts with, standard error)."""
    usage = "Usage: sorimba [OPTION]...\n"
    return [
        (game, ["--help"], 0, usage, ""),
        (game, ["-h"], 0, usage, ""),
        (game, ["--record", "--help"], 0, usage, ""),
        (game, ["--no-record", "-platform", "xcb", "--help"], 0, usage, ""),
        (game, ["--version"], 0, "sorimba %s\n" % version, ""),
        (game, ["--frobnicate"], 2, "", mistake("sorimba", "unknown option '--frobnicate'")),
        (game, ["--record", "--frobnicate"], 2, "",
         mistake("sorimba", "unknown option '--frobnicate'")),
        (game, ["-platform"], 2, "",
         mistake("sorimba", "option '-platform' requires an argument")),
        (game, ["now"], 2, "", mistake("sorimba", "extra operand 'now'")),
        # The game's own options stay with it; Qt's go on to the viewer, which takes them.
        (game, ["--record", "--text", "--no-record", "-reverse"], 0,
         "Sorimba — practice record\nRecord file: %s\n" % record_file, ""),
        (viewer, ["--help"], 0, "Usage: sorimba-record [OPTION]...\n", ""),
        (viewer, ["--version"], 0, "sorimba-record %s\n" % version, ""),
        (viewer, ["--frobnicate"], 2, "",
         mistake("sorimba-record", "unknown option '--frobnicate'")),
        (viewer, ["--no-record"], 2, "", mistake("sorimba-record", "unknown option '--no-record'")),
    ]


def answers(program, arguments, status, out_start, err, where, env):
    name = "%s %s (%s)" % (os.path.basename(program), " ".join(arguments), where)
    try:
        done = subprocess.run([program] + arguments, env=env, capture_output=True, text=True,
                              timeout=10)
    except subprocess.TimeoutExpired:
        check(False, "%s: still running after 10 s: it started instead of answering" % name)
        return
    print("     %s: status %d, out %r, err %r" % (name, done.returncode, done.stdout[:60],
                                                   done.stderr))
    check(NO_DISPLAY not in done.stderr, "%s: never went on to open a window" % name)
    check(done.returncode == status, "%s: status %d (%d)" % (name, status, done.returncode))
    check(done.stdout.startswith(out_start) and (out_start or not done.stdout),
          "%s: standard output %s" % (name, "starts %r" % out_start if out_start else "empty"))
    check(done.stderr == err, "%s: standard error %r" % (name, err))


def help_lists_every_option(game):
    out = subprocess.run([game, "--help"], env=environment(), capture_output=True, text=True,
                         timeout=10).stdout
    for option in ("--no-record", "--record", "--text", "--help", "--version", "-platform ",
                   "-display ", "-qwindowgeometry ", "-style ", "-reverse", "-session "):
        check(option in out, "sorimba --help lists %s" % option.strip())


def write_error(game):
    with open("/dev/full", "w") as full:
        done = subprocess.run([game, "--help"], env=environment(), stdout=full,
                              stderr=subprocess.PIPE, text=True, timeout=10)
    check(done.returncode == 1 and done.stderr.startswith("sorimba: write error: "),
          "sorimba --help into a full disk: status 1 and a write error (%d, %r)"
          % (done.returncode, done.stderr))


def window_on_named_display(game):
    """The game, with no DISPLAY set, on the display its -display option names."""
    with Session():
        display = os.environ["DISPLAY"]
        for arguments in (["--no-record", "-display", display],
                          ["--no-record", "--display=" + display]):
            name = "sorimba %s" % " ".join(arguments)
            process = subprocess.Popen([game] + arguments, env=environment(),
                                       stderr=subprocess.PIPE, text=True)
            try:
                window = wait_for("the main window of " + name,
                                  lambda: window_named("Sorimba", process.pid)
                                  or process.poll() is not None)
                check(process.poll() is None and window,
                      "%s: the window opens on %s with no DISPLAY set" % (name, display))
            finally:
                stop_program(process)
                errors = process.stderr.read()
                if errors:
                    print("     %s said: %r" % (name, errors))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--viewer", required=True)
    parser.add_argument("--version", required=True)
    args = parser.parse_args()
    home = tempfile.mkdtemp(prefix="sorimba-command-line-")
    # The viewer's words follow the locale; these are its English ones.
    os.environ.update(HOME=home, XDG_STATE_HOME=os.path.join(home, "state"),
                      XDG_CONFIG_HOME=os.path.join(home, "config"), LC_ALL="C.UTF-8")
    record_file = os.path.join(home, "state", "sorimba", "practice.csv")

    def steps():
        runtime = os.path.join(home, "runtime")
        os.makedirs(runtime, mode=0o700)
        for where, env in (("no display", environment(XDG_RUNTIME_DIR=runtime)),
                           ("offscreen", environment(QT_QPA_PLATFORM="offscreen",
                                                     XDG_RUNTIME_DIR=runtime))):
            for case in cases(args.program, args.viewer, args.version, record_file):
                answers(*case, where, env)
        help_lists_every_option(args.program)
        write_error(args.program)
        window_on_named_display(args.program)
    try:
        return checked(steps)
    finally:
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
