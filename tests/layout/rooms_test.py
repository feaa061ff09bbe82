#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Fails when a source includes a header from a room it may not see: the arrows between the
folders point one way only, as docs/ARCHITECTURE.md draws them."""

import pathlib
import re
import sys

# Each room and the rooms whose headers it may include, besides its own.
MAY_SEE = {
    "model": set(),
    "record": {"model"},
    "drawing": {"model"},
    "toolkit": {"drawing", "model"},
    "access": {"model"},
    "windows": {"access", "toolkit", "record", "drawing", "model"},
    "viewer": {"record", "model", "access"},
    "tools": set(),
}
# Where a room may see only some headers of another.
ONLY = {("viewer", "access"): {"BridgeGuard.h"}}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def main(root):
    headers = {}
    for room in MAY_SEE:
        for header in (root / room).glob("*.h"):
            headers.setdefault(header.name, set()).add(room)
    faults = []
    checked = 0
    for room, sees in MAY_SEE.items():
        for source in sorted((root / room).glob("*.[ch]*")):
            for name in INCLUDE.findall(source.read_text(encoding="utf-8")):
                owners = headers.get(pathlib.PurePath(name).name, set())
                if len(owners) > 1:
                    faults.append(f"{source.relative_to(root)}: {name} is in {sorted(owners)}")
                for owner in owners - {room}:
                    only = ONLY.get((room, owner))
                    if owner not in sees or (only is not None and
                                             pathlib.PurePath(name).name not in only):
                        faults.append(f"{source.relative_to(root)} ({room}) includes {name} "
                                      f"from {owner}")
                checked += 1
    for fault in faults:
        print("FAIL", fault)
    print(f"{checked} includes checked, {len(faults)} against the arrows")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()))
