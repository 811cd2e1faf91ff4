#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test;
# the benchmarks are compiled too (not run), so they cannot rot unnoticed; then the tests of the
# threads that meet the main thread again, under ThreadSanitizer; last a short slice of every fuzz
# target (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
cmake --preset test >/dev/null
cmake --build build/test -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/test -j "$jobs" --output-on-failure --no-tests=error

cmake --preset tsan >/dev/null
cmake --build build/tsan -j "$jobs" --target test_threads
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
LUMORA_TEST_GENERATED="$PWD/build/test/assets-gen" build/tsan/tests/test_threads \
  --gtest_filter='LevelStartDeal*:TrialOnPooled*:*ShuffleDeal*:LevelsBackToBack.*:LevelFlowTest.*' --gtest_brief=1

bash scripts/fuzz.sh all 5
