#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The desktop knows the program by one id: the desktop entry's and the metainfo's file names, the
# icon name, the metainfo's id and launchable, and the name the program gives the toolkit. The id
# and the version are set once, in cmake/Identity.cmake.
set -euo pipefail
source_dir=$1
id=org.sorimba.Sorimba
desktop=$source_dir/resources/desktop/$id.desktop
metainfo=$source_dir/resources/desktop/$id.metainfo.xml.in
identity=$source_dir/cmake/Identity.cmake
status=0
expect() {
  if [ "$2" != "$3" ]; then
    echo "FAIL $1: '$2', expected '$3'"
    status=1
  else
    echo "ok   $1: $2"
  fi
}
attribute() { python3 -c 'import sys, xml.etree.ElementTree as t; print(t.parse(sys.argv[1]).find(sys.argv[2]).get(sys.argv[3]))' "$metainfo" "$1" "$2"; }
# A key of the entry itself, not of its actions.
value() { sed -n "/^\[Desktop Entry\]/,/^\[/s/^$1=//p" "$desktop"; }
setting() { sed -n "s/^set($1 \(.*\))$/\1/p" "$identity"; }
xml() { python3 -c 'import sys, xml.etree.ElementTree as t; print(t.parse(sys.argv[1]).findtext(sys.argv[2]))' "$metainfo" "$1"; }

expect "application id set in CMake" "$(setting SORIMBA_APP_ID)" "$id"
expect "version set in CMake" "$(setting SORIMBA_VERSION)" "1.0.3.3"
expect "desktop entry Icon" "$(value Icon)" "$id"
expect "desktop entry Exec" "$(value Exec)" "sorimba"
expect "desktop entry Name" "$(value Name)" "Sorimba"
expect "desktop entry Categories" "$(value Categories)" "Education;Game;KidsGame;"
expect "desktop entry has a Japanese comment" "$(value 'Comment\[ja\]' | wc -l)" "1"
expect "metainfo id" "$(xml id)" "$id"
expect "metainfo launchable" "$(xml launchable)" "$id.desktop"
expect "metainfo binary" "$(xml provides/binary)" "$(value Exec)"
expect "metainfo release, the configured version" "$(attribute releases/release version)" "@SORIMBA_VERSION@"
expect "metainfo content rating" "$(attribute content_rating type)" "oars-1.1"
expect "metainfo content attributes other than none" \
  "$(python3 -c 'import sys, xml.etree.ElementTree as t
print(len([a for a in t.parse(sys.argv[1]).iter("content_attribute") if a.text != "none"]))' "$metainfo")" "0"
expect "metainfo Japanese summary" "$(grep -c '<summary xml:lang="ja">' "$metainfo")" "1"
expect "names the program gives the toolkit as its desktop file" \
  "$(grep -rhoE 'setDesktopFileName\(QStringLiteral\([^)]*\)\)' "$source_dir/toolkit" "$source_dir/windows" |
     sed 's/.*(\(.*\))).*/\1/' | sort -u | tr '\n' ' ')" "SORIMBA_APP_ID "
expect "the program's SORIMBA_APP_ID is the configured id" \
  "$(grep -c 'SORIMBA_APP_ID="${SORIMBA_APP_ID}"' "$source_dir/toolkit/CMakeLists.txt")" "1"
# Every screenshot the metainfo names is a committed file of the size it declares, published
# under the configured screenshot address.
while read -r url width height; do
  file=$source_dir/docs/screenshots/${url##*/}
  expect "screenshot ${url##*/}" "$(identify -format '%wx%h' "$file" 2>/dev/null || echo missing)" "${width}x$height"
  case $url in @SORIMBA_SCREENSHOTS@/*) ;; *) expect "screenshot address" "$url" "@SORIMBA_SCREENSHOTS@/..." ;; esac
done < <(python3 -c 'import sys, xml.etree.ElementTree as t
for i in t.parse(sys.argv[1]).iter("image"): print(i.text.strip(), i.get("width"), i.get("height"))' "$metainfo")
exit $status
