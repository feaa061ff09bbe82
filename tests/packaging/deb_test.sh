#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian package from CPack: its name and version, its dependencies (the libraries from the
# binary, the fonts by name, Qt's Wayland plugin recommended), exactly the installed files, a
# hardened program, web addresses only where the build was given a home page, and lintian with no
# errors.
set -euo pipefail
build_dir=$1
expected_list=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL $1"; exit 1; }

(cd "$build_dir" && cpack -G DEB -B "$out" --config "$build_dir/CPackConfig.cmake") >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log"; fail "cpack -G DEB"; }
deb=$(find "$out" -maxdepth 1 -name '*.deb')
[ "$(echo "$deb" | wc -l)" = 1 ] && [ -n "$deb" ] || fail "expected one .deb, got: $deb"
echo "package $(basename "$deb"): $(stat -c %s "$deb") bytes, Installed-Size $(dpkg-deb -f "$deb" Installed-Size) KiB"
dpkg-deb -f "$deb"
echo

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = sorimba ] || fail "Package is $(field Package)"
[ "$(field Version)" = 1.0.3.3 ] || fail "Version is $(field Version)"
[ "$(field Section)" = education ] || fail "Section is $(field Section)"
[ "$(field Recommends)" = "qt6-wayland, xdg-utils, qt6-translations-l10n" ] ||
  fail "Recommends is '$(field Recommends)'"
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
for needed in fonts-ipafont-gothic fonts-ipafont-mincho libqt6widgets6 libqt6gui6 libqt6core6 \
              libqt6charts6 libc6 libstdc++6; do
  grep -qx "$needed" <<<"$depends" || fail "Depends lacks $needed"
done
echo "ok   Depends: the fonts and the libraries the programs link; Recommends: qt6-wayland, xdg-utils, qt6-translations-l10n"

packed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||' | LC_ALL=C sort)
diff <(echo "$packed") <(LC_ALL=C sort "$expected_list") ||
  fail "the package's files differ from $expected_list (< packed, > expected)"
echo "ok   holds exactly the $(wc -l <"$expected_list") expected files under /usr"

dpkg-deb -x "$deb" "$out/root"

# The home page this build was configured with, if any; the copyright format's definition and the
# GPL's notice are the only other addresses.
home=$(sed -n 's/^SORIMBA_HOMEPAGE:STRING=//p' "$build_dir/CMakeCache.txt" | sed 's:/*$::')
standard='^(https://www\.debian\.org/doc/packaging-manuals/copyright-format/1\.0/|https://www\.gnu\.org/licenses/)$'
docs=$out/root/usr/share
addresses=$( (dpkg-deb -f "$deb"; cat "$docs"/metainfo/* "$docs"/doc/sorimba/copyright
              zcat "$docs"/doc/sorimba/changelog.gz "$docs"/man/man6/*) |
            grep -oE '(https?|ftp)://[^][ <>"()]+' | grep -vE "$standard" | sort -u || true)
if [ -z "$home" ]; then
  [ -z "$addresses" ] || fail "no home page was given, yet the package names: $(echo $addresses)"
  echo "ok   no home page given: no Homepage field and no web address of its own"
else
  [ "$(field Homepage)" = "$home" ] || fail "Homepage is '$(field Homepage)', not $home"
  others=$(grep -v "^$home\(/\|\$\)" <<<"$addresses" || true)
  [ -z "$others" ] || fail "addresses not under $home: $(echo $others)"
  echo "ok   Homepage $home; every other address of its own lies under it"
fi

echo "--- hardening-check on the packed program"
/usr/bin/python3 "$(dirname "$0")/hardening_check.py" "$out/root/usr/bin/sorimba" "$build_dir" || fail "hardening"

echo "--- lintian"
lintian --fail-on error --no-tag-display-limit --display-info "$deb" || fail "lintian reports errors"
echo "ok   lintian reports no errors"
