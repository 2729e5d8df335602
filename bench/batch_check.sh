#!/usr/bin/env bash
# lirvane-gif check over the batch folders (bench/make_batch_corpus.sh) on one
# core and on two, against gifsicle --info and ImageMagick's identify over the
# same files (each given all of them, through xargs, in as few processes as
# fit): wall-clock medians of RUNS runs each, the ratios, the peak memory of a
# batch against one file's, and the machine's load before and after.
#   bench/batch_check.sh build/bench/tools/gif/lirvane-gif build/bench/batch [RUNS]
set -euo pipefail
tool=$(realpath "$1")
batch=$(realpath "$2")
runs=${3:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Median wall-clock seconds of the command over the runs; its output goes nowhere.
median() {
  local times=()
  for ((r = 0; r < runs; r++)); do
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    times+=("$(awk "BEGIN { print $end - $start }")")
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}
peak_kib() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
printf '%-7s %6s | %9s %9s %7s | %9s %7s | %9s %7s\n' set files "check 1c" "check 2c" "2c/1c" gifsicle "ratio" identify "ratio"
for set in small large; do
  find "$batch/$set" -name '*.gif' | sort >"$work/list"
  files=$(wc -l <"$work/list")
  one=$(median taskset -c 0 "$tool" check "$batch/$set" --jobs 1)
  two=$(median taskset -c 0,1 "$tool" check "$batch/$set" --jobs 2)
  gifsicle=$(median xargs -a "$work/list" gifsicle --info)
  identify=$(median xargs -a "$work/list" identify)
  printf '%-7s %6d | %8.2fs %8.2fs %6.2fx | %8.2fs %6.2fx | %8.2fs %6.2fx\n' "$set" "$files" "$one" "$two" \
    "$(awk "BEGIN { print $one / $two }")" "$gifsicle" "$(awk "BEGIN { print $gifsicle / $two }")" \
    "$identify" "$(awk "BEGIN { print $identify / $two }")"
done
# Memory: a batch holds at most one decoded file a worker, so its peak stays
# near the largest file's own, once for each worker.
largest=$(ls -S "$batch"/large/*.gif | head -n 1)
single=$(peak_kib "$tool" check "$largest")
jobs1=$(peak_kib "$tool" check "$batch/large" --jobs 1)
jobs2=$(peak_kib "$tool" check "$batch/large" --jobs 2)
echo "peak memory: largest file alone $((single / 1024)) MiB; large/ with 1 worker $((jobs1 / 1024)) MiB, with 2 $((jobs2 / 1024)) MiB"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
