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

# Median wall-clock seconds of the command over the runs, and beside it the
# median processor time (user and system, as the kernel counts them), which a
# busy machine disturbs less; its output goes nowhere.
median() {
  local walls=() cpus=()
  for ((r = 0; r < runs; r++)); do
    /usr/bin/time -f "%e %U %S" -o "$work/time" "$@" >/dev/null 2>&1 || true
    read -r wall user system <"$work/time"
    walls+=("$wall")
    cpus+=("$(awk "BEGIN { print $user + $system }")")
  done
  local middle=$(((runs + 1) / 2))
  echo "$(printf '%s\n' "${walls[@]}" | sort -n | sed -n "${middle}p") $(printf '%s\n' "${cpus[@]}" | sort -n | sed -n "${middle}p")"
}
peak_kib() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | sed -n '$p'; }

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
ratio() { awk "BEGIN { printf \"%.2fx\", $1 / $2 }"; }
printf '%-6s %5s | %-13s %-13s %-11s | %-13s %-11s | %-13s %-11s\n' set files "check 1 core" "check 2 cores" "2c over 1c" \
  "gifsicle" "over check" "identify" "over check"
echo "       (wall s / processor s, medians of $runs)"
for set in small large; do
  find "$batch/$set" -name '*.gif' | sort >"$work/list"
  files=$(wc -l <"$work/list")
  read -r one one_cpu <<<"$(median taskset -c 0 "$tool" check "$batch/$set" --jobs 1)"
  read -r two two_cpu <<<"$(median taskset -c 0,1 "$tool" check "$batch/$set" --jobs 2)"
  read -r gifsicle gifsicle_cpu <<<"$(median xargs -a "$work/list" gifsicle --info)"
  read -r identify identify_cpu <<<"$(median xargs -a "$work/list" identify)"
  printf '%-6s %5d | %5.2f / %5.2f %5.2f / %5.2f %-11s | %5.2f / %5.2f %5s / %-5s | %5.2f / %5.2f %5s / %-5s\n' \
    "$set" "$files" "$one" "$one_cpu" "$two" "$two_cpu" "$(ratio "$one" "$two")" \
    "$gifsicle" "$gifsicle_cpu" "$(ratio "$gifsicle" "$two")" "$(ratio "$gifsicle_cpu" "$two_cpu")" \
    "$identify" "$identify_cpu" "$(ratio "$identify" "$two")" "$(ratio "$identify_cpu" "$two_cpu")"
done
# Memory: a batch holds at most one decoded file a worker, so its peak stays
# near the largest file's own, once for each worker.
largest=$(ls -S "$batch"/large/*.gif | sed -n 1p)
single=$(peak_kib "$tool" check "$largest")
jobs1=$(peak_kib "$tool" check "$batch/large" --jobs 1)
jobs2=$(peak_kib "$tool" check "$batch/large" --jobs 2)
echo "peak memory: the largest file ($(basename "$largest")) alone $((single / 1024)) MiB; large/ with 1 worker $((jobs1 / 1024)) MiB, with 2 $((jobs2 / 1024)) MiB"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
