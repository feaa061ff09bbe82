#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what building, running and testing Sorimba needs on Debian 12.
# Idempotent and quick when everything is already there.
set -euo pipefail

build=(build-essential cmake pkg-config qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev
       libfontconfig-dev qt6-qpa-plugins qt6-wayland fonts-ipafont-gothic fonts-ipafont-mincho
       qt6-charts-dev)
tests=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool imagemagick x11-utils
       dbus at-spi2-core python3-pyatspi python3-gi libqt6test6 valgrind
       desktop-file-utils appstream devscripts lintian dpkg-dev fakeroot file
       weston openbox fontconfig clang-format reuse diffoscope-minimal git)

want=("${build[@]}")
if [ "${1:-}" = "--tests" ]; then want+=("${tests[@]}"); fi

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
