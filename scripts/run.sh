#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Starts the built game.
set -euo pipefail
build=${1:-build}
program="$build/windows/sorimba"
if [ ! -x "$program" ]; then
  echo "The game is not built: $program is missing. Build it with 'make run' or 'make build'." >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<MESSAGE
Sorimba is a desktop game and needs a display, but none is set (neither DISPLAY nor
WAYLAND_DISPLAY). Run 'make run' from a terminal on your desktop, or start the game
on a virtual display:

    xvfb-run -a $program
MESSAGE
  exit 2
fi
exec "$program"
