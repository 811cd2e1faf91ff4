#!/usr/bin/env bash
# Builds in Release and starts the game at its landing page; bash scripts/play.sh PACK MAP starts
# that level at once. Without a display it runs a short scripted session of the app headless
# (apps/lumora/demo.lumora: boot, three won levels, pause, settings) with screenshots in
# build/release/shots/, on a data folder of its own (build/release/demo-data). With a display the
# game uses the player's data folder (LUMORA_DATA_DIR when set).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build build/release -j "$(nproc)"
game=build/release/apps/lumora/lumora
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  if [ $# -ge 2 ]; then
    echo "No display found: playing pack $1 map $2 headless (screenshot build/release/last-frame.png)."
    exec "$game" --level "$1" "$2" --headless --autoplay --screenshot build/release/last-frame.png
  fi
  echo "No display found: a scripted session headless (screenshots in build/release/shots/)."
  mkdir -p build/release/shots
  rm -rf build/release/demo-data
  LUMORA_DATA_DIR="$PWD/build/release/demo-data" exec "$game" --headless --seed 11 --script apps/lumora/demo.lumora
fi
if [ $# -ge 2 ]; then exec "$game" --level "$1" "$2"; fi
exec "$game"
