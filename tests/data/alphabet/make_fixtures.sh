#!/usr/bin/env bash
# Makes the writing panel fixtures of tests/alphabet with ImageMagick: three
# single-frame GIFs of the panel's size in one flat colour each, so a test can
# tell from the panel's pixels which one is shown, and a PNG under a GIF name
# for the unreadable-animation case. The files are committed; run this only to
# remake them.
set -euo pipefail
cd "$(dirname "$0")"
IM=/usr/bin/convert
$IM -size 192x144 xc:'#c02020' panel_red.gif
$IM -size 192x144 xc:'#20a040' panel_green.gif
$IM -size 192x144 xc:'#2040c0' panel_blue.gif
$IM -size 8x8 xc:'#c02020' png:png_named_gif.gif
