#!/usr/bin/env bash
# Rebuilds the game's level packs (assets/Packs) from the specification sheet and the seed:
# imports the hand-written tutorial maps, generates every row, picks one map per row inside its
# target window and writes each pack's star table. Run by hand (all cores; about 17 minutes on 8).
# Environment: SEED, BUILDS (attempts per row), PLAYS (plays per win-rate test), THREADS.
set -euo pipefail
cd "$(dirname "$0")/.."
SEED=${SEED:-20261223}
BUILDS=${BUILDS:-40}
PLAYS=${PLAYS:-1000}
THREADS=${THREADS:-0}
build=build/content
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMORA_GAME=OFF -DLUMORA_TESTS=OFF >/dev/null
cmake --build "$build" --target lumora-creator >/dev/null
tool="$build/apps/lumora-creator/lumora-creator"
generated="$build/generated"
rm -rf "$generated" assets/Packs
mkdir -p assets/Packs/1
"$tool" import content/tutorial/pack1_map1.json assets/Packs/1/1
"$tool" import content/tutorial/pack1_map2.json assets/Packs/1/2
"$tool" generate content/levels.csv --out "$generated" --builds "$BUILDS" --plays "$PLAYS" --seed "$SEED" \
  --threads "$THREADS" --no-thumbnails > "$build/generate.log"
"$tool" pack content/levels.csv --from "$generated" --out assets/Packs --plays "$PLAYS" --seed "$SEED" \
  --threads "$THREADS"
