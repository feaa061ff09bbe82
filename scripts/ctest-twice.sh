#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs CTest on a build directory with the given options, then once more the tests that failed,
# and names them. A test counts as failed only if it fails both times: window tests drive real
# dialogs by timers, and a heavily loaded machine can starve one of them. But a test that needs
# a second try is a test to look at, so it is never passed over in silence.
#
#   scripts/ctest-twice.sh BUILD [ctest options...]
set -uo pipefail
build=$1
shift
failed_log="$build/Testing/Temporary/LastTestsFailed.log"

failed_names() {
  [ -s "$failed_log" ] && cut -d: -f2- "$failed_log" | tr '\n' ' '
}

rm -f "$failed_log"
if ctest --test-dir "$build" "$@"; then
  echo "ctest-twice: every test passed at the first try"
  exit 0
fi
first=$(failed_names)
if [ -z "$first" ]; then
  echo "ctest-twice: ctest failed before any test did" >&2
  exit 1
fi
echo "ctest-twice: failed at the first try, running them once more: $first"
# --rerun-failed runs exactly the tests listed as failed, whatever -R or -E said.
if ctest --test-dir "$build" "$@" --rerun-failed; then
  echo "ctest-twice: needed a second try: $first"
  exit 0
fi
twice=$(failed_names)
second=
for name in $first; do
  case " $twice " in *" $name "*) ;; *) second+="$name " ;; esac
done
[ -n "$second" ] && echo "ctest-twice: needed a second try: $second"
echo "ctest-twice: failed twice: ${twice:-(ctest failed, no test named)}" >&2
exit 1
