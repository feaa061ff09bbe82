#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""hardening-check on a built program, with proof for the one test it can only guess at.

The program is built hardened as Debian 12 builds its packages: PIE, stack protector strong,
_FORTIFY_SOURCE=2, full RELRO with immediate binding. hardening-check also asks for control-flow
protection, which no program linked on a system whose C start files lack the IBT and SHSTK
marks can carry (Debian 12's do); there the check is left out, elsewhere it counts.

hardening-check looks for fortified libc calls (__memcpy_chk and the like) in the binary. The
compiler emits one only where it knows the size of the destination but cannot prove the copy
safe. In Sorimba every copy is either proven safe at compile time (the fixed texts into their
20-byte slots) or goes into a Qt or heap buffer of unknown size, so the binary holds no
fortified call and the tool reports "no, only unprotected functions found" -- a false alarm its
manual describes. When that happens, this script shows instead that the fortification is in
force: every source of the program was compiled optimised with _FORTIFY_SOURCE=2, and the same
command line turns a checkable copy into its fortified version.

usage: PYTHONPATH=tests/support hardening_check.py BINARY BUILD_DIR
"""

import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

from xsession import Failure, check, checked

PROGRAM_SOURCES = ("model/", "drawing/", "record/", "toolkit/", "access/", "windows/",
                   "viewer/", "resources/")
PROBE = r"""
#include <cstring>
char Slot[8];
void Fill(const char* text) { std::strcpy(Slot, text); }
"""


def hardening_check(binary, *options):
    result = subprocess.run(["hardening-check", *options, binary], capture_output=True, text=True)
    return result.returncode, result.stdout + result.stderr


def program_compile_commands(build_dir, source_dir):
    with open(os.path.join(build_dir, "compile_commands.json")) as f:
        commands = json.load(f)
    chosen = []
    for entry in commands:
        path = os.path.relpath(entry["file"], source_dir)
        generated = os.path.relpath(entry["file"], build_dir)
        if path.startswith(PROGRAM_SOURCES) or (
                not generated.startswith("..") and generated.startswith(PROGRAM_SOURCES)):
            chosen.append(entry)
    return chosen


def but(paths):
    return " (but %s)" % ", ".join(paths) if paths else ""


def fortified_by_flags(build_dir):
    source_dir = None
    with open(os.path.join(build_dir, "CMakeCache.txt")) as f:
        for line in f:
            if line.startswith("CMAKE_HOME_DIRECTORY:"):
                source_dir = line.split("=", 1)[1].strip()
    if not source_dir:
        raise Failure("no source directory in the build's cache")
    entries = program_compile_commands(build_dir, source_dir)
    check(any(e["file"].endswith("windows/main.cpp") for e in entries),
          "the entry routine is in compile_commands.json", stop=True)
    commands = [(entry["file"], shlex.split(entry["command"])) for entry in entries]
    unfortified = [path for path, args in commands if "-D_FORTIFY_SOURCE=2" not in args]
    check(not unfortified, "all %d sources of the program are compiled with "
          "-D_FORTIFY_SOURCE=2%s" % (len(entries), but(unfortified)))
    unoptimised = [path for path, args in commands
                   if not any(re.fullmatch(r"-O[1-3s]|-Ofast", a) for a in args)]
    check(not unoptimised, "all %d sources of the program are compiled optimised, without which "
          "fortification does nothing%s" % (len(entries), but(unoptimised)))

    main = next(e for e in entries if e["file"].endswith("windows/main.cpp"))
    with tempfile.TemporaryDirectory() as scratch:
        probe = os.path.join(scratch, "probe.cpp")
        with open(probe, "w") as f:
            f.write(PROBE)
        args = shlex.split(main["command"])
        args[args.index("-o") + 1] = os.path.join(scratch, "probe.o")
        args[args.index("-c") + 1] = probe
        subprocess.run(args, cwd=main["directory"], check=True)
        symbols = subprocess.run(["nm", "-u", os.path.join(scratch, "probe.o")],
                                 capture_output=True, text=True, check=True).stdout
    check("__strcpy_chk" in symbols,
          "the entry routine's command line turns a checkable strcpy into __strcpy_chk")


def start_files_have_cet_marks():
    start = subprocess.run(["c++", "-print-file-name=Scrt1.o"], capture_output=True, text=True,
                           check=True).stdout.strip()
    notes = subprocess.run(["readelf", "-n", start], capture_output=True, text=True).stdout
    return re.search(r"x86 feature: IBT, SHSTK", notes) is not None


def main():
    binary, build_dir = sys.argv[1], sys.argv[2]
    options = []
    if not start_files_have_cet_marks():
        print("(the C start files carry no IBT/SHSTK marks: control-flow protection not checked)")
        options.append("--nocfprotection")

    def steps():
        status, report = hardening_check(binary, *options)
        print(report, end="", flush=True)
        if status == 0:
            check(True, "hardening-check passes")
            return
        status, rest = hardening_check(binary, *options, "--nofortify")
        check(status == 0, "every other test of hardening-check passes as it stands")
        check("Fortify Source functions: no, only unprotected functions found!" in report,
              "hardening-check fails on fortification only for want of a fortified call")
        fortified_by_flags(build_dir)
    return checked(steps)


if __name__ == "__main__":
    sys.exit(main())
