#!/usr/bin/env bash
# Builds a fuzzer with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in build/fuzz, the preset fuzz, and runs it for
# the given number of seconds (default 60), seeded with its fixtures and the
# earlier findings:
#   gif   the GIF loader, both decoder paths (tests/gif/fuzz)
#   face  the C face, lirvane/gif.h, held to the object model (tests/gif/fuzz)
#   bmp   the bitmap reader, as a BMP file and as a bare DIB (tests/platform/fuzz)
#   wave  the RIFF/WAVE reader (tests/platform/fuzz)
#   progress  the progress file's reader (tests/practice/fuzz)
#   review    the review log's reader and the CSV import (tests/practice/fuzz)
#   reading   the reading tables' reader (tests/practice/fuzz)
# A finding is written to build/fuzz/ as crash-*, leak-*, oom-* or timeout-*:
# turn it into a fixture under the harness's findings folder and fix it.
#   scripts/fuzz.sh [seconds] [gif|face|bmp|wave|progress|review|reading] [extra libFuzzer options...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
harness=gif
case "${1:-}" in gif | face | bmp | wave | progress | review | reading) harness=$1; shift ;; esac
case $harness in
  gif) target=gif_load_fuzzer; dir=tests/gif/fuzz; seeds=(tests/data/gif tests/data/gif/fuzz) ;;
  face) target=gif_face_fuzzer; dir=tests/gif/fuzz; seeds=(tests/data/gif tests/data/gif/fuzz tests/data/painter) ;;
  bmp) target=bmp_read_fuzzer; dir=tests/platform/fuzz; seeds=(tests/data/pictures tests/data/pictures/fuzz) ;;
  wave) target=wave_read_fuzzer; dir=tests/platform/fuzz; seeds=(tests/data/sound tests/data/sound/fuzz) ;;
  progress) target=progress_parse_fuzzer; dir=tests/practice/fuzz; seeds=(tests/data/progress tests/data/progress/fuzz) ;;
  review) target=review_log_fuzzer; dir=tests/practice/fuzz; seeds=(tests/data/reviews tests/data/reviews/fuzz) ;;
  reading) target=reading_parse_fuzzer; dir=tests/practice/fuzz; seeds=(tests/data/reading tests/data/reading/fuzz) ;;
esac
build=build/fuzz  # the fuzz preset's
[ -f "$build/build.ninja" ] || cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "$target"
# The GIF corpus keeps its old place, so that earlier runs' inputs stay.
corpus="$build/corpus"
[ "$harness" = gif ] || corpus="$build/corpus-$harness"
mkdir -p "$corpus"
existing=()
for s in "${seeds[@]}"; do [ -d "$s" ] && existing+=("$s"); done
exec "$build/$dir/$target" -max_total_time="$seconds" -max_len=16384 -timeout=20 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/" "$@" \
  "$corpus" "${existing[@]}"
