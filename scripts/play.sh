#!/usr/bin/env bash
# Builds in Release and starts the game on a level: bash scripts/play.sh [PACK MAP] (default 1 1).
# Without a display it plays the level by itself in headless mode and saves a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build build/release -j "$(nproc)"
game=build/release/apps/lumora/lumora
pack=${1:-1}
map=${2:-1}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: playing pack $pack map $map headless (screenshot build/release/last-frame.png)."
  exec "$game" --level "$pack" "$map" --headless --autoplay --screenshot build/release/last-frame.png
fi
exec "$game" --level "$pack" "$map"
