#!/usr/bin/env bash
# Builds in Release and shows the level designer's tool at work on a sample map: imports
# assets/Samples/sample.json, deals it as a level start does, and lets the automatic player
# solve its stored faces. With arguments, runs lumora-creator with them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build build/release -j "$(nproc)" --target lumora-creator
creator=build/release/apps/lumora-creator/lumora-creator
if (($#)); then
  exec "$creator" "$@"
fi
map=build/release/sample.bytes
echo "== lumora-creator import assets/Samples/sample.json $map"
"$creator" import assets/Samples/sample.json "$map"
echo
echo "== lumora-creator deal --seed 1 $map"
"$creator" deal --seed 1 "$map"
echo
echo "== lumora-creator solve $map"
"$creator" solve "$map"
echo
echo "More: $creator --help"
