#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# `cmake --install` into a scratch root: exactly the expected files, the program hardened as
# Debian builds its packages, icons of the sizes their folders name, and the installed menu
# entry's command starting the game on a display of its own.
set -euo pipefail
build_dir=$1
expected_list=$2
root=$(mktemp -d)
server=""
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT
fail() { echo "FAIL $1"; exit 1; }

DESTDIR=$root cmake --install "$build_dir" --prefix /usr >"$root.log" 2>&1 || { cat "$root.log"; fail "cmake --install"; }
rm -f "$root.log"
prefix=$root/usr

installed=$(cd "$prefix" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort)
if ! diff <(echo "$installed") <(LC_ALL=C sort "$expected_list"); then
  fail "the installed files differ from $expected_list (< installed, > expected)"
fi
echo "ok   installs exactly the $(wc -l <"$expected_list") expected files"

echo "--- hardening-check on the installed program"
/usr/bin/python3 "$(dirname "$0")/hardening_check.py" "$prefix/bin/sorimba" "$build_dir" || fail "hardening"
/usr/bin/python3 "$(dirname "$0")/hardening_check.py" "$prefix/libexec/sorimba/sorimba-record" "$build_dir" ||
  fail "hardening of the record viewer"
echo "ok   the installed programs are hardened"

for icon in "$prefix"/share/icons/hicolor/*/apps/org.sorimba.Sorimba.png; do
  folder=$(basename "$(dirname "$(dirname "$icon")")")
  size=$(identify -format '%wx%h' "$icon")
  [ "$size" = "$folder" ] || fail "$icon is $size"
done
echo "ok   every icon has the size its folder names"

desktop=$prefix/share/applications/org.sorimba.Sorimba.desktop
desktop-file-validate "$desktop" | grep -E "error:|warning:" && fail "the installed desktop entry"
# The menu's command: the Exec line without field codes, found on the PATH as a menu finds it.
# The entry's own command, not its actions'.
command=$(sed -n '/^\[Desktop Entry\]/,/^\[/s/^Exec=//p' "$desktop" | sed 's/ *%[fFuUdDnNickvm]//g')
[ -n "$command" ] || fail "no Exec line"

Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$root/display" 2>/dev/null &
server=$!
for _ in $(seq 100); do grep -q . "$root/display" 2>/dev/null && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$root/display")"
[ "$DISPLAY" != ":" ] || fail "Xvfb did not start"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
PATH="$prefix/bin:$PATH" $command &
game=$!
window=""
for _ in $(seq 150); do
  window=$(xdotool search --onlyvisible --name '^Sorimba$' 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  kill -0 "$game" 2>/dev/null || fail "'$command' ended before showing a window"
  sleep 0.1
done
[ -n "$window" ] || fail "no window named Sorimba appeared after starting '$command'"
[ "$(readlink -f /proc/$game/exe)" = "$(readlink -f "$prefix/bin/sorimba")" ] ||
  fail "the menu entry started $(readlink -f /proc/$game/exe), not the installed program"
echo "ok   the menu entry's '$command' starts the installed game: window $window"
xprop -id "$window" WM_CLASS _KDE_NET_WM_DESKTOP_FILE _GTK_APPLICATION_ID 2>/dev/null || true

# The menu entry's action opens the practice record through the installed game, which finds the
# viewer among the package's private programs. Printed as text, in a home of its own.
action=$(sed -n '/^\[Desktop Action PracticeRecord\]/,/^\[/s/^Exec=//p' "$desktop")
[ "$action" = "sorimba --record" ] || fail "the practice record action runs '$action'"
home=$root/home
mkdir -p "$home"
summary=$(env HOME="$home" XDG_STATE_HOME="$home/state" XDG_CONFIG_HOME="$home/config" \
          LANG=C.UTF-8 PATH="$prefix/bin:$PATH" $action --text) ||
  fail "'$action --text' failed"
grep -q "No board has been played on this computer yet" <<<"$summary" ||
  fail "'$action --text' printed: $summary"
echo "ok   the menu entry's action '$action' reaches the installed viewer"
