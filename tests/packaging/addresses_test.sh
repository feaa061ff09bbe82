#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The web addresses in the metainfo and the Debian files come from one setting, as the project's
# configure step writes them (cmake/Addresses.cmake, run here in script mode). With no home page
# they name no web address but the two the formats themselves point to, and still validate; with
# one, they carry it, with the bug tracker and the screenshots under it.
set -euo pipefail
source_dir=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
status=0
fail() { echo "FAIL $1"; status=1; }
ok() { echo "ok   $1"; }

# The copyright format's own definition and the GPL's notice name these; nothing else may.
standard='^(https://www\.debian\.org/doc/packaging-manuals/copyright-format/1\.0/|https://www\.gnu\.org/licenses/)$'
files=(resources/desktop/org.sorimba.Sorimba.metainfo.xml packaging/copyright packaging/changelog)

cat >"$out/configure.cmake" <<EOF
cmake_minimum_required(VERSION 3.25)
include("$source_dir/cmake/Addresses.cmake")
sorimba_configure_address_files("$source_dir" "\${OUTPUT_DIR}")
EOF

write() {  # home, folder
  cmake -DSORIMBA_HOMEPAGE="$1" -DOUTPUT_DIR="$2" -P "$out/configure.cmake" ||
    { echo "FAIL configuring with home '$1'"; exit 1; }
}

# Web addresses anywhere in a file, one a line.
addresses() { grep -oE '(https?|ftp)://[^][ <>"()]+' "$1" || true; }

# What the validators say: nothing at error or warning level.
validates() {  # folder, what
  local report
  report=$(appstreamcli validate --no-net --explain "$1/${files[0]}" 2>&1) || true
  if grep -qE '^[EW]: ' <<<"$report" || ! grep -q 'Validation was successful' <<<"$report"; then
    echo "$report"
    fail "$2: the metainfo does not validate"
  else
    ok "$2: the metainfo validates"
  fi
  if maintainer=$(dpkg-parsechangelog -l "$1/packaging/changelog" -S Maintainer 2>&1); then
    ok "$2: the changelog parses, maintainer $maintainer"
  else
    echo "$maintainer"
    fail "$2: the changelog does not parse"
  fi
  if leftover=$(grep -n '@SORIMBA_' "${files[@]/#/$1/}"); then
    echo "$leftover"
    fail "$2: placeholders left"
  fi
}

metainfo_values() {  # folder, xpath
  python3 -c 'import sys, xml.etree.ElementTree as t
for e in t.parse(sys.argv[1]).findall(sys.argv[2]): print((e.text or "").strip())' \
    "$1/${files[0]}" "$2"
}

echo "--- no home page"
write "" "$out/none"
validates "$out/none" "no home page"
for file in "${files[@]}"; do
  others=$(addresses "$out/none/$file" | grep -vE "$standard" || true)
  if [ -n "$others" ]; then
    fail "$file names $(echo $others)"
  else
    ok "$file names no web address of its own"
  fi
done
[ -z "$(metainfo_values "$out/none" screenshots/screenshot)" ] || fail "the metainfo lists screenshots"
grep -q '^Source:' "$out/none/packaging/copyright" && fail "the copyright has a Source field"
mail=$(grep -ohE '[[:alnum:]._-]+@[[:alnum:].-]+' "${files[@]/#/$out/none/}" | sort -u)
if grep -qvE '\.invalid$' <<<"$mail"; then
  fail "mail addresses other than the reserved placeholder: $(echo $mail)"
else
  ok "the only mail address is the reserved placeholder $mail"
fi

echo "--- home page https://example.org/sorimba/ (the trailing slash is dropped)"
home=https://example.org/sorimba
write "$home/" "$out/home"
validates "$out/home" "with a home page"
expect() {  # what, got, wanted
  if [ "$2" = "$3" ]; then ok "$1: $2"; else fail "$1: '$2', expected '$3'"; fi
}
expect "metainfo home page" "$(metainfo_values "$out/home" "url[@type='homepage']")" "$home"
expect "metainfo bug tracker" "$(metainfo_values "$out/home" "url[@type='bugtracker']")" "$home/issues"
images=$(metainfo_values "$out/home" screenshots/screenshot/image)
expect "screenshots" "$(wc -l <<<"$images")" "$(ls "$source_dir"/docs/screenshots/*.png | wc -l)"
while read -r image; do
  [ -f "$source_dir/docs/screenshots/${image##*/}" ] || fail "$image is no file of docs/screenshots"
  expect "screenshot address" "${image%/*}" "$home/screenshots"
done <<<"$images"
expect "copyright Source" "$(sed -n 's/^Source: //p' "$out/home/packaging/copyright")" "$home"
for file in "${files[@]}"; do
  others=$(addresses "$out/home/$file" | grep -vE "$standard" | grep -v "^$home\(/\|$\)" || true)
  [ -z "$others" ] || fail "$file names $(echo $others), not under $home"
done
exit $status
