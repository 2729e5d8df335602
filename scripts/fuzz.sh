#!/usr/bin/env bash
# Builds a fuzzer with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in build/fuzz and runs it for the given number of
# seconds (default 60), seeded with its fixtures and the earlier findings:
#   gif   the GIF loader, both decoder paths (tests/gif/fuzz)
#   face  the C face, lirvane/gif.h, held to the object model (tests/gif/fuzz)
#   bmp   the bitmap reader, as a BMP file and as a bare DIB (tests/platform/fuzz)
#   wave  the RIFF/WAVE reader (tests/platform/fuzz)
#   progress  the progress file's reader (tests/practice/fuzz)
# A finding is written to build/fuzz/ as crash-*, leak-*, oom-* or timeout-*:
# turn it into a fixture under the harness's findings folder and fix it.
#   scripts/fuzz.sh [seconds] [gif|face|bmp|wave|progress] [extra libFuzzer options...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
harness=gif
case "${1:-}" in gif | face | bmp | wave | progress) harness=$1; shift ;; esac
case $harness in
  gif) target=gif_load_fuzzer; dir=tests/gif/fuzz; seeds=(tests/data/gif tests/data/gif/fuzz) ;;
  face) target=gif_face_fuzzer; dir=tests/gif/fuzz; seeds=(tests/data/gif tests/data/gif/fuzz tests/data/painter) ;;
  bmp) target=bmp_read_fuzzer; dir=tests/platform/fuzz; seeds=(tests/data/pictures tests/data/pictures/fuzz) ;;
  wave) target=wave_read_fuzzer; dir=tests/platform/fuzz; seeds=(tests/data/sound tests/data/sound/fuzz) ;;
  progress) target=progress_parse_fuzzer; dir=tests/practice/fuzz; seeds=(tests/data/progress tests/data/progress/fuzz) ;;
esac
build=build/fuzz
if [ ! -f "$build/build.ninja" ]; then
  CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLIRVANE_SANITIZE=address -DLIRVANE_BUILD_FUZZ=ON \
    -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
fi
cmake --build "$build" --target "$target" -j2
# The GIF corpus keeps its old place, so that earlier runs' inputs stay.
corpus="$build/corpus"
[ "$harness" = gif ] || corpus="$build/corpus-$harness"
mkdir -p "$corpus"
existing=()
for s in "${seeds[@]}"; do [ -d "$s" ] && existing+=("$s"); done
exec "$build/$dir/$target" -max_total_time="$seconds" -max_len=16384 -timeout=20 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/" "$@" \
  "$corpus" "${existing[@]}"
