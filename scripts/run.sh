#!/usr/bin/env bash
# Starts the built game.
set -euo pipefail
build=${1:-build}
if [ ! -x "$build/windows/sorimba" ]; then
  echo "Everything that exists so far is built, but the game window is not built yet: there is nothing to start." >&2
  exit 1
fi
exec "$build/windows/sorimba"
