#!/usr/bin/env bash
# What the two programs answer on their command lines, with no display at all:
# --help and --version on standard output with exit code 0 and nothing on the
# standard error; anything else a usage line on the standard error and exit
# code 2. The version is the version block's. lirvane-gif play refuses a file
# it cannot open or the engine refuses as the other commands do, before it
# looks for a display, and says so with its own code when there is none.
# Then the tool's exit-code table (the README's), row by row for each command,
# and the files whose screens would need gigabytes, refused with the limit
# named and without the memory ever being taken.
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
# The commands that are programs of their own, when those programs are not
# beside the tool nor in the private program folder: their own exit codes.
mkdir -p "$work/alone/bin"
cp "$giftool" "$work/alone/bin/"
expect 1 "" "lirvane-gif render: cannot start */libexec/lirvane/lirvane-gif-draw: *" \
  "$work/alone/bin/lirvane-gif" render "$three" "$work/o.png"
expect 3 "" "lirvane-gif play: cannot start */libexec/lirvane/lirvane-gif-play: *" \
  "$work/alone/bin/lirvane-gif" play "$three"

# The exit-code table: CODE ROW COMMAND FILE STDERR, with @ for the work
# folder; STDERR is a glob with ? for each space, - for an empty stream.
hostile=$source/tests/data/gif/hostile
mkdir "$work/folder"
# The output argument each command wants after FILE.
outputs() {
  case $1 in
    render) echo "$work/o.png" ;;
    frames) echo "$work/frames" ;;
  esac
}
while read -r code row command file stderr; do
  [ -n "$code" ] || continue
  # shellcheck disable=SC2046
  [ "$stderr" = - ] && stderr=""
  expect "$code" "*" "${stderr//@/$work}" "$giftool" "$command" "${file//@/$work}" $(outputs "$command")
  echo "   row: $row"
done <<TABLE
0 success        info   $three          -
0 success        render $three          -
0 success        frames $three          -
1 engine-error   info   @/broken.gif    -
1 engine-error   render @/broken.gif    lirvane-gif?render:?@/broken.gif:?Premature?end?of?data
1 engine-error   frames @/broken.gif    lirvane-gif?frames:?@/broken.gif:?Premature?end?of?data
1 engine-error   render $hostile/no_table_one.gif lirvane-gif?render:?*:?No?global?or?local?color?table?defined
1 painter-error  frames $hostile/no_table_one.gif lirvane-gif?frames:?*:?No?global?or?local?color?table?defined
1 painter-error  frames $hostile/no_table_two.gif lirvane-gif?frames:?*:?No?global?or?local?color?table?defined
2 unreadable     info   @/missing.gif   lirvane-gif?info:?Cannot?open?file?@/missing.gif
2 unreadable     frames @/missing.gif   lirvane-gif?frames:?Cannot?open?file?@/missing.gif
2 folder         info   @/folder        lirvane-gif?info:?@/folder:?not?a?file
2 folder         render @/folder        lirvane-gif?render:?@/folder:?not?a?file
2 folder         frames @/folder        lirvane-gif?frames:?@/folder:?not?a?file
2 folder         play   @/folder        lirvane-gif?play:?@/folder:?not?a?file
2 usage          info   --pixels        usage:?lirvane-gif?info?FILE*
TABLE
expect 2 "" "lirvane-gif render: FILE and OUT.png are needed*" "$giftool" render "$three"
expect 2 "" "lirvane-gif frames: --passes wants *" "$giftool" frames "$three" "$work/f" --passes 0
[[ "$(cat "$work/frames/"*.png | wc -c)" -gt 0 ]] || fail "frames wrote no picture for $three"

# The screens of a few bytes that would take gigabytes: refused by every
# command as soon as the header or the frames read ask for them, the limit
# named, in little memory (peak resident set from GNU time, in kilobytes).
# The last grows the screen to 63777 x 8448 by a wide frame and a tall one.
for file in "$hostile/screen_8000.gif" "$hostile/screen_65535.gif" "$hostile/frame_far.gif" \
            "$source/tests/data/gif/fuzz/face-grown-screen-1.gif"; do
  name=$(basename "$file" .gif)
  for command in info render frames; do
    set +e
    /usr/bin/time -f "%M" -o "$work/rss" "$giftool" "$command" "$file" $(outputs "$command") \
      >"$work/out" 2>"$work/err"
    got=$?
    set -e
    [ "$got" -eq 1 ] || fail "$command $name.gif: exit code $got, not 1: $(cat "$work/err")"
    grep -q "drawing surfaces for a screen of .* pixels; the limit is 536870912" "$work/out" "$work/err" ||
      fail "$command $name.gif: the limit is not named: $(cat "$work/out" "$work/err")"
    rss=$(tail -n 1 "$work/rss")
    [ "$rss" -lt 100000 ] || fail "$command $name.gif: peak memory $rss kB"
    echo "ok: $command $name.gif -> 1, peak $rss kB"
  done
done

# The budget leaves room for what real files ask: a 3840 x 2160 picture of
# many colours draws, and a 400-frame animation plays every frame (both made
# by ffmpeg here, too big or too many to keep).
/usr/bin/ffmpeg -v error -f lavfi -i testsrc2=size=3840x2160 -frames:v 1 "$work/uhd.gif"
/usr/bin/ffmpeg -v error -f lavfi -i testsrc=size=32x24:rate=50 -frames:v 400 "$work/four_hundred.gif"
expect 0 "" "" "$giftool" render "$work/uhd.gif" "$work/uhd.png"
"$giftool" frames "$work/four_hundred.gif" "$work/four_hundred" >"$work/out" || fail "frames of 400: exit code $?"
[ "$(wc -l <"$work/out")" -eq 400 ] || fail "frames of 400 painted $(wc -l <"$work/out") frames"
echo "ok: the 3840 x 2160 picture and the 400 frames"
