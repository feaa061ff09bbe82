#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""What the built program says at start-up when the desktop lacks something.

No display it can open: one line on stderr that says so and how to run it on one, exit code 1
within 5 seconds, no abort and none of the toolkit's own lines. A missing stand-in font: one line
naming the Debian package that brings it, and the program starts all the same (on the offscreen
platform, with a fontconfig set-up that shows only some fonts); no such line where the fonts are
there, in the locales of Japanese desktops as in C.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

from xsession import Failure, check, checked

NO_DISPLAY = "no display could be opened"
TOOLKIT_LINES = ("qt.qpa", "platform plugin", "Reinstalling", "wl_display", "could not connect")
GOTHIC = ("IPAPGothic", "fonts-ipafont-gothic")
MINCHO = ("IPAMincho", "fonts-ipafont-mincho")
# The desktops the game is written for, where the toolkit lists the fonts by their Japanese
# names, and one whose case rules differ from English (its upper-case "i" is "İ"), each with the
# character map it has when it is generated.
LOCALES = (("C", "ANSI_X3.4-1968"), ("ja_JP.UTF-8", "UTF-8"), ("ja_JP.SJIS", "SHIFT_JIS"),
           ("tr_TR.UTF-8", "UTF-8"))


def free_display():
    """An X display number that no server holds."""
    for number in range(700, 800):
        if not (os.path.exists("/tmp/.X11-unix/X%d" % number)
                or os.path.exists("/tmp/.X%d-lock" % number)):
            return ":%d" % number
    raise Failure("no free display number")


def environment(remove=(), **settings):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM") + tuple(remove)}
    env.update(settings)
    return env


def fails_without_display(program, name, env):
    """Started where it can open no display, the program says so in one line and ends."""
    started = time.monotonic()
    try:
        done = subprocess.run([program], env=env, capture_output=True, text=True, timeout=5)
    except subprocess.TimeoutExpired:
        raise Failure("%s: still running after 5 s" % name) from None
    seconds = time.monotonic() - started
    lines = done.stderr.splitlines()
    print("     %s: exit %d after %.1f s: %s" % (name, done.returncode, seconds, lines))
    check(done.returncode == 1, "%s: exit code 1, no abort (%d)" % (name, done.returncode))
    check(len(lines) == 1 and NO_DISPLAY in lines[0] and "xvfb-run -a " + program in lines[0],
          "%s: one line saying no display could be opened and how to run on one" % name)
    check(not any(word in done.stderr for word in TOOLKIT_LINES),
          "%s: none of the toolkit's own lines" % name)


def without_wayland_plugin(program, folder):
    """The program as installed on a machine without Qt's Wayland plugin: a copy beside a
    qt.conf whose plugin folder holds only the X11 platform plugin."""
    plugins = subprocess.run(["qtpaths6", "--query", "QT_INSTALL_PLUGINS"], capture_output=True,
                             text=True, check=True).stdout.strip()
    os.makedirs(os.path.join(folder, "plugins", "platforms"))
    os.symlink(os.path.join(plugins, "platforms", "libqxcb.so"),
               os.path.join(folder, "plugins", "platforms", "libqxcb.so"))
    with open(os.path.join(folder, "qt.conf"), "w") as out:
        out.write("[Paths]\nPlugins=%s\n" % os.path.join(folder, "plugins"))
    copy = os.path.join(folder, "sorimba")
    shutil.copy2(program, copy)
    return copy


def font_files(family):
    out = subprocess.run(["fc-list", "-f", "%{file}\n", family], capture_output=True, text=True,
                         check=True).stdout.split()
    if not out:
        raise Failure("the font %s is not installed here" % family)
    return out


def fonts_shown(folder, families):
    """A fontconfig set-up that shows only the fonts of these families."""
    os.makedirs(os.path.join(folder, "fonts"), exist_ok=True)
    for family in families:
        for path in font_files(family):
            target = os.path.join(folder, "fonts", os.path.basename(path))
            if not os.path.exists(target):
                os.symlink(os.path.realpath(path), target)
    config = os.path.join(folder, "fonts.conf")
    with open(config, "w") as out:
        out.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n'
                  "<fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>\n"
                  % (os.path.join(folder, "fonts"), os.path.join(folder, "cache")))
    return config


def in_locale(name, **settings):
    """An environment in this locale, with these settings."""
    return environment(remove=[k for k in os.environ if k.startswith("LC_") or k == "LANGUAGE"],
                       LANG=name, **settings)


def check_locale(name, charmap):
    """Where a locale is not generated, glibc quietly falls back to C and a run in it would
    prove nothing."""
    got = subprocess.run(["locale", "charmap"], env=in_locale(name), capture_output=True,
                         text=True, check=True).stdout.strip()
    check(got == charmap, "the locale %s is generated, with the character map %s (%s); "
          "scripts/install-deps.sh --tests generates it" % (name, charmap, got))


def warns_of_fonts(program, name, env, missing):
    process = subprocess.Popen([program], env=env, stderr=subprocess.PIPE, text=True)
    # The warnings come before the first window; a program that started runs on until closed.
    # The two seconds are what is tested: still running after them.
    time.sleep(2)
    running = process.poll() is None
    process.terminate()
    errors = process.communicate(timeout=10)[1]
    warnings = [line for line in errors.splitlines() if "font" in line]
    print("     %s: %s" % (name, warnings))
    check(running, "%s: the program starts all the same" % name)
    named = [package for _, package in (GOTHIC, MINCHO)
             if any(package in line for line in warnings)]
    check(named == [package for _, package in missing] and len(warnings) == len(missing),
          "%s: one line for each missing font, naming %s" % (name, named or "nothing"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    args = parser.parse_args()
    program = args.program
    runtime = tempfile.mkdtemp(prefix="sorimba-start-")
    os.chmod(runtime, 0o700)

    def steps():
        fails_without_display(program, "no display set", environment(XDG_RUNTIME_DIR=runtime))
        fails_without_display(program, "a display where no server answers",
                              environment(DISPLAY=free_display(), XDG_RUNTIME_DIR=runtime))
        fails_without_display(program, "Wayland without a compositor",
                              environment(QT_QPA_PLATFORM="wayland",
                                          WAYLAND_DISPLAY="sorimba-nobody",
                                          XDG_RUNTIME_DIR=runtime))
        fails_without_display(without_wayland_plugin(program, os.path.join(runtime, "plain")),
                              "a Wayland session without Qt's Wayland plugin",
                              environment(WAYLAND_DISPLAY="wayland-0", XDG_SESSION_TYPE="wayland",
                                          XDG_RUNTIME_DIR=runtime))
        # The fonts are found by any of their names, whatever the locale, and still missed
        # where they are not there; one of the two hidden is told apart in one locale.
        cases = [(locale, name, shown, missing) for locale in LOCALES
                 for name, shown, missing in (("both stand-in fonts hidden", (), (GOTHIC, MINCHO)),
                                              ("every font there", None, ()))]
        cases += [(LOCALES[0], "IPA Mincho hidden", (GOTHIC[0],), (MINCHO,)),
                  (LOCALES[0], "IPA P Gothic hidden", (MINCHO[0],), (GOTHIC,))]
        for locale, charmap in LOCALES:
            check_locale(locale, charmap)
        for (locale, _), name, shown, missing in cases:
            settings = {"QT_QPA_PLATFORM": "offscreen", "XDG_RUNTIME_DIR": runtime}
            if shown is not None:
                settings["FONTCONFIG_FILE"] = fonts_shown(
                    os.path.join(runtime, name.replace(" ", "-")), shown)
            warns_of_fonts(program, "%s, %s" % (locale, name), in_locale(locale, **settings),
                           missing)
    try:
        return checked(steps)
    finally:
        shutil.rmtree(runtime, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
