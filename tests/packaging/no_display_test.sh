#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# `make run` on a machine with no display: the start script says how to run the game and fails,
# rather than leaving the toolkit to fail with its own message.
set -uo pipefail
run_script=$1
build_dir=$2
output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$run_script" "$build_dir" 2>&1)
status=$?
echo "$output"
echo "exit status $status"
fail() { echo "FAIL $1"; exit 1; }
[ "$status" -ne 0 ] || fail "exits with 0"
[ "$status" -ne 124 ] || fail "did not end: the game was started without a display"
grep -q "needs a display" <<<"$output" || fail "does not say that a display is needed"
grep -q "xvfb-run" <<<"$output" || fail "does not say how to run it on a virtual display"
if grep -qi "qt\.qpa\|could not connect to display\|platform plugin" <<<"$output"; then
  fail "the toolkit's own message came through"
fi
echo "ok   explains how to run the game and exits with $status"
