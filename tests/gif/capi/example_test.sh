#!/usr/bin/env bash
# Installs the library's two components into a scratch prefix, builds
# examples/gif_summary.c against it with nothing but pkg-config's flags, and
# again through find_package(LirvaneGif) (shared) and statically, and runs
# each build on a fixture: the program, not the build tree, must know the
# engine's texts.
# Usage: example_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

for component in liblirvane-gif1 liblirvane-gif-dev; do
  cmake --install "$build" --prefix "$work/prefix" --component "$component" >/dev/null
done
pc=$(find "$work/prefix" -name lirvane-gif.pc)
[ -n "$pc" ] || fail "no lirvane-gif.pc installed"
export PKG_CONFIG_PATH=$(dirname "$pc")
libdir=$(pkg-config --variable=libdir lirvane-gif)

cc -std=c99 -Wall -Wextra -Werror "$source/examples/gif_summary.c" $(pkg-config --cflags --libs lirvane-gif) \
  -o "$work/shared"
cc -std=c99 -Wall -Wextra -Werror -static-libgcc "$source/examples/gif_summary.c" \
  $(pkg-config --cflags lirvane-gif) "$libdir/liblirvane-gif.a" $(pkg-config --libs-only-other --static lirvane-gif) \
  $(pkg-config --libs --static lirvane-gif | sed 's/-llirvane-gif//') -o "$work/static"
cmake -S "$source/examples" -B "$work/cmake" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/cmake" >/dev/null
# Each listing whole before it is searched: grep -q stops at its first match,
# and the lister's broken pipe would fail the pipeline (pipefail).
dynamic=$(readelf -d "$work/static")
! grep -q liblirvane-gif <<<"$dynamic" || fail "the static build needs the shared library"

fixture=$source/tests/data/gif/gs_optimized.gif
junk=$work/junk.gif
{ cat "$source/tests/data/gif/im_two_colors.gif" | head -c -1; printf ':'; } >"$junk"
for program in "$work/shared" "$work/static" "$work/cmake/gif_summary"; do
  out=$(LD_LIBRARY_PATH=$libdir "$program" "$fixture" "$junk") || fail "$program failed: $out"
  grep -q "^$fixture: 24 x 24, 3 frame(s), loop 5$" <<<"$out" || fail "$program: $out"
  grep -q "comment: gifsicle fixture" <<<"$out" || fail "$program: no comment: $out"
  grep -q "warning bad-trailer: Invalid Image trailer" <<<"$out" || fail "$program: no warning: $out"
  grep -q "last frame composed: 144 opaque pixels, middle #008000 alpha 255" <<<"$out" || fail "$program: $out"
  out=$(LD_LIBRARY_PATH=$libdir "$program" "$work/none.gif" 2>&1) && fail "$program: a missing file succeeded"
  grep -q "The file cannot be opened" <<<"$out" || fail "$program: $out"
done
libraries=$(LD_LIBRARY_PATH=$libdir ldd "$work/shared")
grep -q "$libdir/liblirvane-gif.so.1" <<<"$libraries" || fail "not linked to the installed library"
echo "built with pkg-config (shared and static) and find_package, each ran"
