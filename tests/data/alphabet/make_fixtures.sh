#!/usr/bin/env bash
# Makes the writing panel fixtures of tests/alphabet with ImageMagick: three
# single-frame GIFs of the panel's size in one flat colour each, so a test can
# tell from the panel's pixels which one is shown, and a PNG under a GIF name
# for the unreadable-animation case. The files are committed; run this only to
# remake them.
# label_after_5.png is not made here: it is the headless window's area below
# the letters after a click on letter 5, written by
#   LIRVANE_UPDATE_GOLDEN=1 alphabet_window_tests --gtest_filter='*Letter5*'
# and compared with the real window by tests/app/xvfb_window_test.sh.
# mark_5.png and mark_3.png are not made here either: they are the real
# window's same area showing the mark of a written letter, written by
#   LIRVANE_UPDATE_GOLDEN=1 tests/alphabet/xvfb_writing_test.sh build/test/app/lirvane .
# and looked at before being kept.
set -euo pipefail
cd "$(dirname "$0")"
IM=/usr/bin/convert
$IM -size 192x144 xc:'#c02020' panel_red.gif
$IM -size 192x144 xc:'#20a040' panel_green.gif
$IM -size 192x144 xc:'#2040c0' panel_blue.gif
$IM -size 8x8 xc:'#c02020' png:png_named_gif.gif
