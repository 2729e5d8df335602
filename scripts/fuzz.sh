#!/usr/bin/env bash
# Builds the GIF loader fuzzer with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in build/fuzz and runs it for the given number of
# seconds (default 60), seeded with the GIF fixtures and the earlier findings.
# A finding is written to build/fuzz/ as crash-*, leak-* or timeout-*: turn it
# into a fixture under tests/data/gif/fuzz/ and fix it.
#   scripts/fuzz.sh [seconds] [extra libFuzzer options...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
build=build/fuzz
if [ ! -f "$build/build.ninja" ]; then
  CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLIRVANE_SANITIZE=address -DLIRVANE_BUILD_FUZZ=ON \
    -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
fi
cmake --build "$build" --target gif_load_fuzzer -j2
corpus="$build/corpus"
mkdir -p "$corpus"
exec "$build/tests/gif/fuzz/gif_load_fuzzer" -max_total_time="$seconds" -max_len=16384 -timeout=20 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/" "$@" \
  "$corpus" tests/data/gif tests/data/gif/fuzz
