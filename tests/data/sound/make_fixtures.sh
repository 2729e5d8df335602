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

# Ogg Opus fixtures of the speech decoder, made by Debian's opus-tools 0.2:
# 0.1 s of stereo at 48000 Hz, 440 Hz on the left and 660 Hz on the right;
# 21 s of silence, past the longest recording a word may have; and a copy of
# the word γη's recording with what opusdec decodes of it (48000 Hz mono, no
# dither), the independent decoder the program's own is held to.
sox -R -D -n -r 48000 -c 2 -b 16 -e signed "$tmp" synth 0.1 sine 440 sine 660 remix 1 2 vol 0.5
opusenc --quiet --bitrate 64 --serial 1 "$tmp" tone_stereo.opus
sox -R -D -n -r 48000 -c 1 -b 16 -e signed "$tmp" trim 0 21
opusenc --quiet --bitrate 6 --serial 2 "$tmp" silence_21s.opus
cp ../../../assets/reading/speech/γη.opus word_γη.opus
opusdec --quiet --rate 48000 --no-dither word_γη.opus word_γη_opusdec.raw
