#!/usr/bin/env bash
# Fuzzes the readers of outside data with libFuzzer (clang, AddressSanitizer and UBSan).
#   scripts/fuzz.sh TARGET SECONDS   runs one target (map, profile, ...; "list" names them)
#   scripts/fuzz.sh all SECONDS      runs every target that long, FUZZ_JOBS at once (default: the cores)
# Each run starts from the seed corpus the Seeds program writes with the project's own writers,
# plus what earlier runs found (build/fuzz/found/TARGET); a crash leaves its input in
# build/fuzz/crashes/TARGET and fails the script. Extra arguments go to libFuzzer (-runs=N ...).
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh TARGET|all|list SECONDS [libFuzzer options]}
seconds=${2:-60}
shift $(($# < 2 ? $# : 2))
build=build/fuzz
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMORA_FUZZ=ON -DLUMORA_SANITIZE=ON \
    -DLUMORA_GAME=OFF -DLUMORA_TESTS=OFF -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" >/dev/null
fi
if ! cmake --build "$build" -j "$(nproc)" --target fuzz_all >"$build/build.log" 2>&1; then
  grep -E -A5 'error|FAILED' "$build/build.log" | head -n 40
  exit 1
fi
targets=$(cd "$build/fuzz" && ls fuzz_* | grep -v fuzz_seeds | sed 's/^fuzz_//' | sort)
if [ "$target" = list ]; then
  echo "$targets"
  exit 0
fi
"$build/fuzz/fuzz_seeds" "$PWD" "$build/seeds"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run() {
  local name=$1
  mkdir -p "$build/found/$name" "$build/crashes/$name"
  "$build/fuzz/fuzz_$name" "$build/found/$name" "$build/seeds/$name" -max_total_time="$seconds" \
    -artifact_prefix="$build/crashes/$name/" -print_final_stats=1 "${@:2}" >"$build/$name.log" 2>&1 ||
    { echo "fuzz $name: FAILED (see $build/$name.log)"; tail -n 30 "$build/$name.log"; return 1; }
  echo "fuzz $name: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/$name.log" | grep -o '[0-9]*$') runs, no crash"
}

if [ "$target" != all ]; then
  echo "$targets" | grep -qx "$target" || { echo "fuzz: no target \"$target\" (targets: $(echo $targets))" >&2; exit 2; }
  run "$target" "$@"
  exit
fi
export -f run
export build seconds
echo "$targets" | xargs -P "${FUZZ_JOBS:-$(nproc)}" -I{} bash -c 'run {} "$@"' _ "$@"
