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

usage: hardening_check.py BINARY BUILD_DIR
"""

import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

PROGRAM_SOURCES = ("model/", "drawing/", "windows/", "resources/")
PROBE = r"""
#include <cstring>
char Slot[8];
void Fill(const char* text) { std::strcpy(Slot, text); }
"""


def fail(message):
    print("FAIL", message, flush=True)
    sys.exit(1)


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


def fortified_by_flags(build_dir):
    source_dir = None
    with open(os.path.join(build_dir, "CMakeCache.txt")) as f:
        for line in f:
            if line.startswith("CMAKE_HOME_DIRECTORY:"):
                source_dir = line.split("=", 1)[1].strip()
    if not source_dir:
        fail("no source directory in the build's cache")
    entries = program_compile_commands(build_dir, source_dir)
    if not any(e["file"].endswith("windows/main.cpp") for e in entries):
        fail("the entry routine is missing from compile_commands.json")
    for entry in entries:
        args = shlex.split(entry["command"])
        if "-D_FORTIFY_SOURCE=2" not in args:
            fail("%s is compiled without -D_FORTIFY_SOURCE=2" % entry["file"])
        if not any(re.fullmatch(r"-O[1-3s]|-Ofast", a) for a in args):
            fail("%s is compiled without optimisation, so fortification does nothing"
                 % entry["file"])
    print("ok   all %d sources of the program are compiled optimised with -D_FORTIFY_SOURCE=2"
          % len(entries))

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
    if "__strcpy_chk" not in symbols:
        fail("the entry routine's command line does not fortify a checkable strcpy")
    print("ok   the entry routine's command line turns a checkable strcpy into __strcpy_chk")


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
    status, report = hardening_check(binary, *options)
    print(report, end="", flush=True)
    if status == 0:
        print("ok   hardening-check passes")
        return 0
    status, rest = hardening_check(binary, *options, "--nofortify")
    if status != 0:
        fail("hardening-check fails on more than fortification")
    if "Fortify Source functions: no, only unprotected functions found!" not in report:
        fail("hardening-check fails on fortification in an unexpected way")
    print("ok   every other test of hardening-check passes as it stands")
    fortified_by_flags(build_dir)
    return 0


if __name__ == "__main__":
    sys.exit(main())
