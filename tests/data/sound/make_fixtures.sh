#!/usr/bin/env bash
# Makes the wave fixture of the sound tests with Debian's sox and ffmpeg
# (ffmpeg 5.1 of Debian 12). Run from this folder; the output is committed.
set -euo pipefail
tmp=$(mktemp --suffix=.wav)
trap 'rm -f "$tmp"' EXIT
# 0.1 s of a 440 Hz tone, made 8-bit unsigned stereo at 8000 Hz by ffmpeg,
# which puts a "LIST" chunk (naming itself as the software) between "fmt "
# and "data": a layout unlike the program's own recordings.
sox -R -D -n -r 8000 -c 2 -b 16 -e signed "$tmp" synth 0.1 sine 440 vol 0.5
ffmpeg -v error -y -i "$tmp" -c:a pcm_u8 tone_u8_stereo_list.wav
