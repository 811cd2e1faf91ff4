#!/usr/bin/env bash
# Builds in Release and starts the level designer's tool (the game window comes later).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMORA_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)"
exec build/release/apps/lumora-creator/lumora-creator "${@:---help}"
