#!/usr/bin/env bash
# Builds the optimised game and creator and makes a Debian package of them with CPack
# (build/release/package/lumora_<version>_<arch>.deb), then checks it: unpacked into a scratch
# root with dpkg-deb -x, the game plays a level from there on its own.
# Installing it: sudo apt install ./build/release/package/lumora_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build build/release -j "$(nproc)"
rm -f build/release/package/lumora_*.deb
(cd build/release && cpack --config CPackConfig.cmake)
deb=$(ls build/release/package/lumora_*.deb)
cmake -DDEB="$PWD/$deb" -P packaging/CheckInstall.cmake
echo "package: $deb"
