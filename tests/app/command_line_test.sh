#!/usr/bin/env bash
# What the two programs answer on their command lines, with no display at all:
# --help and --version on standard output with exit code 0 and nothing on the
# standard error; anything else a usage line on the standard error and exit
# code 2. The version is the version block's. lirvane-gif play refuses a file
# it cannot open or the engine refuses as the other commands do, before it
# looks for a display, and says so with its own code when there is none.
#
# Usage: command_line_test.sh LIRVANE_BINARY LIRVANE_GIF_BINARY SOURCE_DIR
set -euo pipefail
lirvane=$(realpath "$1")
giftool=$(realpath "$2")
source=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

version=$(/usr/bin/python3 -c 'import json, sys
print(dict(json.load(open(sys.argv[1]))["strings"])["FileVersion"])' "$source/assets/version/version.json")

# expect CODE STDOUT_PATTERN STDERR_PATTERN PROGRAM ARGS...: patterns are
# shell globs; "" asks for an empty stream.
expect() {
  local code=$1 out=$2 err=$3; shift 3
  set +e
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy "$@" >"$work/out" 2>"$work/err"
  local got=$?
  set -e
  local what="$(basename "$1") ${*:2}"
  [ "$got" -eq "$code" ] || fail "$what: exit code $got, not $code; stderr: $(cat "$work/err")"
  # shellcheck disable=SC2053
  [[ "$(cat "$work/out")" == $out ]] || fail "$what: standard output is: $(cat "$work/out")"
  [[ "$(cat "$work/err")" == $err ]] || fail "$what: standard error is: $(cat "$work/err")"
  echo "ok: $what -> $code"
}

printf 'GIF8' >"$work/broken.gif"  # cut short in its signature
three=$source/tests/data/play/im_three_colours.gif

expect 0 "usage: lirvane *--version*Gifs*" "" "$lirvane" --help
expect 0 "lirvane $version" "" "$lirvane" --version
expect 2 "" "lirvane: unknown option '--versio'*usage: lirvane *" "$lirvane" --versio
expect 2 "" "lirvane: unexpected argument 'Gifs'*usage: lirvane *" "$lirvane" Gifs
expect 2 "" "lirvane: unexpected argument 'x'*usage: lirvane *" "$lirvane" --help x

expect 0 "usage: lirvane-gif COMMAND*info*render*frames*play*exit codes*" "" "$giftool" --help
expect 0 "lirvane-gif $version" "" "$giftool" --version
for command in info render frames play; do
  expect 0 "usage: lirvane-gif $command FILE*" "" "$giftool" "$command" --help
  expect 0 "usage: lirvane-gif $command FILE*" "" "$giftool" "$command" "$three" --help
done
expect 2 "" "usage: lirvane-gif COMMAND*" "$giftool"
expect 2 "" "lirvane-gif: unknown command 'show'*usage: lirvane-gif COMMAND*" "$giftool" show "$three"
expect 2 "" "*usage: lirvane-gif play FILE*" "$giftool" play
expect 2 "" "*usage: lirvane-gif play FILE*" "$giftool" play "$three" "$three"
expect 2 "" "lirvane-gif play: Cannot open file $work/missing.gif" "$giftool" play "$work/missing.gif"
expect 2 "" "lirvane-gif render: Cannot open file $work/missing.gif" "$giftool" render "$work/missing.gif" "$work/o.png"
expect 1 "" "lirvane-gif play: $work/broken.gif: *" "$giftool" play "$work/broken.gif"
expect 1 "" "lirvane-gif render: $work/broken.gif: *" "$giftool" render "$work/broken.gif" "$work/o.png"
expect 3 "" "*display*" "$giftool" play "$three"
