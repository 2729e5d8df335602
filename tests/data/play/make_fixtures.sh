#!/usr/bin/env bash
# Makes the fixture of the play check with ImageMagick: three full frames of
# one colour each (red, green, blue), 64 x 48, half a second apiece, looping
# without end, so that every frame is told by the colour of any pixel. The
# file is committed; run this only to remake it.
set -euo pipefail
cd "$(dirname "$0")"
/usr/bin/convert -delay 50 -size 64x48 xc:red xc:lime xc:blue -loop 0 im_three_colours.gif
