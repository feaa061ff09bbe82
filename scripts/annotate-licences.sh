#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Gives every file in git its copyright and licence as `reuse lint` checks them: an SPDX header
# where the file can carry a comment, a .license file beside it where it cannot (the pictures,
# the screenshots, the Debian changelog and copyright, plain lists). Run it again after adding
# files: a file that already has its header keeps it as it is.
set -euo pipefail

# This script is among the files it annotates: bash reads all of it before anything changes.
main() {
  cd "$(dirname "$0")/.."
  annotate() { reuse annotate --copyright "The Sorimba developers" --year 2026 "$@"; }

  hash_comments=()  # formats reuse does not know by name, whose comments start with #
  beside=()         # files that cannot hold a comment
  rest=()           # reuse knows the comment style, or sees a binary file and writes a .license
  while IFS= read -r -d '' file; do
    case $file in
      LICENSES/* | *.license) ;;
      *.metainfo.xml.in)
        # The software-centre record's own licence, as its metadata_license says.
        annotate --license CC0-1.0 --style html "$file" ;;
      .ci/* | *.desktop | *.supp | .clang-format) hash_comments+=("$file") ;;
      packaging/changelog.in | packaging/copyright.in | *.6 | tests/packaging/installed_files.txt)
        beside+=("$file") ;;
      *) rest+=("$file") ;;
    esac
  done < <(git ls-files -z)

  gpl=(--license GPL-3.0-or-later)
  [ ${#hash_comments[@]} -eq 0 ] || annotate "${gpl[@]}" --style python "${hash_comments[@]}"
  [ ${#beside[@]} -eq 0 ] || annotate "${gpl[@]}" --force-dot-license "${beside[@]}"
  # Anything left that reuse cannot comment is named here and makes `reuse lint` fail: give it a
  # case above.
  annotate "${gpl[@]}" --skip-unrecognised "${rest[@]}"
  reuse lint
}
main "$@"; exit $?
