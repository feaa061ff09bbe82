#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what building, running and testing Sorimba needs on Debian 12.
# Idempotent and quick when everything is already there.
set -euo pipefail

build=(build-essential cmake pkg-config qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev
       libfontconfig-dev qt6-qpa-plugins qt6-wayland fonts-ipafont-gothic fonts-ipafont-mincho
       qt6-charts-dev qt6-translations-l10n)
tests=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool imagemagick x11-utils
       dbus at-spi2-core python3-pyatspi python3-gi libqt6test6 valgrind
       desktop-file-utils appstream devscripts lintian dpkg-dev fakeroot file
       weston openbox orca fontconfig clang-format reuse diffoscope-minimal git locales
       poppler-utils sshfs openssh-server)

want=("${build[@]}")
if [ "${1:-}" = "--tests" ]; then want+=("${tests[@]}"); fi

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
if [ ${#missing[@]} -ne 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The start-up test runs the program under the locales of the desktops it is written for, and
# one whose case rules differ from English. Shift JIS is not ASCII-compatible, so glibc lists it
# in no locale table; locale-gen builds it all the same (it passes localedef -c).
if [ "${1:-}" = "--tests" ]; then
  locales=("ja_JP.UTF-8 UTF-8" "ja_JP.SJIS SHIFT_JIS" "tr_TR.UTF-8 UTF-8")
  generate=0
  for entry in "${locales[@]}"; do
    name="${entry%% *}"
    if ! grep -qx "$entry" /etc/locale.gen 2>/dev/null; then
      echo "$entry" | $sudo tee -a /etc/locale.gen >/dev/null
      generate=1
    fi
    # locale -a lists the codeset in lower case without dashes: ja_JP.utf8, ja_JP.sjis.
    codeset="${name#*.}"
    codeset="${codeset//-/}"
    if ! locale -a | grep -qx "${name%%.*}.${codeset,,}"; then generate=1; fi
  done
  if [ "$generate" -eq 1 ]; then $sudo locale-gen --keep-existing >/dev/null; fi
fi
