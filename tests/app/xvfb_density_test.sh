#!/usr/bin/env bash
# The window on desktops scaled to 125%, 150% and 200% (Xft.dpi 120, 144 and
# 192, as desktops set it on high-resolution screens), in a real window on a
# virtual X display: the window grows by the factor; a click at the centre of
# every scaled button reaches its letter (the label shows a new name each
# time); after a press the name label's text stands below the letter group at
# the scaled size (its text as tall as at 96 dpi times the factor), and the
# writing panel animates over its whole scaled area.
#
# Usage: xvfb_density_test.sh LIRVANE_BINARY SOURCE_DIR
# With LIRVANE_SCREENSHOT_DIR set, the window at 200% goes there as
# screenshot-200.png (the README's picture).
set -euo pipefail

binary=$(realpath "$1")
source=$(realpath "$2")

# -noreset: the density set with xrdb stays when xrdb disconnects.
xvfb_server="-screen 0 1920x1200x24 -nolisten tcp -noreset"
. "$(dirname "$0")/xvfb_common.sh"
under_xvfb "$0" "$@"

cd "$source"  # the folder that holds Gifs/

# The height of the label's text: rows holding its maroon pixels, in the
# area below the letter group (window pixels from $1 to $2 down, $3 across).
text_rows() {
  convert "$work/shot.png" -crop "$3x$(( $2 - $1 ))+0+$1" +repage -fill white +opaque '#800000' \
    -fill black -opaque '#800000' -trim -format '%h' info: 2>/dev/null
}

measure() {  # dpi
  local dpi=$1
  echo "Xft.dpi: $dpi" | xrdb -nocpp -merge
  SDL_AUDIODRIVER=dummy "$binary" 2>"$work/stderr" &
  pid=$!
  find_window
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  factor=$(python3 -c "print($WIDTH / 713)")
  s() { echo $(( ($1 * WIDTH * 2 + 713) / (2 * 713) )); }
  sleep 1
  # Every button: its scaled centre, and the label changes each time.
  import -window "$wid" "$work/shot.png" 2>/dev/null
  label_top=$(s 106)
  convert "$work/shot.png" -crop "$(s 344)x$(s 76)+$(s 150)+$label_top" +repage "$work/label_prev.png"
  declare -A seen=()
  for i in $(seq 0 23); do
    local x=$(( $(s $((2 + (i % 12) * 40 + 10))) + $(s 29) / 2 ))
    local y=$(( $(s $((2 + (i < 12 ? 20 : 60)))) + $(s 29) / 2 ))
    xdotool mousemove --window "$wid" "$x" "$y" click 1
    changed() {
      import -window "$wid" -crop "$(s 344)x$(s 76)+$(s 150)+$label_top" +repage "png:$work/label.png" 2>/dev/null &&
        differ "$work/label_prev.png" "$work/label.png"
    }
    wait_for 5 changed || fail "dpi $dpi: a click at the centre of button $i ($x, $y) did not change the label"
    sum=$(md5sum <"$work/label.png")
    [ -z "${seen[$sum]:-}" ] || fail "dpi $dpi: button $i shows the same label as button ${seen[$sum]}"
    seen[$sum]=$i
    cp "$work/label.png" "$work/label_prev.png"
  done
  # Letter 5 last: its name and its animation.
  xdotool mousemove --window "$wid" $(( $(s 2) + $(s 210) + $(s 14) )) $(( $(s 22) + $(s 14) )) click 1
  sleep 0.3
  import -window "$wid" "$work/shot.png" 2>/dev/null
  rows=$(text_rows "$(s 106)" "$HEIGHT" "$(s 490)")
  echo "dpi $dpi: window ${WIDTH}x$HEIGHT (factor $factor), label text $rows px tall"
  # The panel's scaled area: two pictures apart in time differ, and its far
  # corner (outside the unscaled 192 x 144) is the paper, not the face colour.
  local px=$(( $(s 496) + $(s 10) )) py=$(( $(s 2) + $(s 20) ))
  local pw; pw=$(s 192)
  local ph; ph=$(s 144)
  convert "$work/shot.png" -crop "${pw}x$ph+$px+$py" +repage "$work/panel_a.png"
  sleep 0.5
  import -window "$wid" -crop "${pw}x$ph+$px+$py" +repage "png:$work/panel_b.png" 2>/dev/null
  differ "$work/panel_a.png" "$work/panel_b.png" || fail "dpi $dpi: the panel does not animate"
  corner=$(convert "$work/panel_b.png" -format "%[hex:p{$((pw - 6)),$((ph - 6))}]" info:)
  [ "${corner:0:6}" != D4D0C8 ] || fail "dpi $dpi: the panel's picture does not reach its scaled corner"
  if [ "$dpi" = 192 ] && [ -n "${LIRVANE_SCREENSHOT_DIR:-}" ]; then
    sleep 2  # the letter half written
    import -window "$wid" "$LIRVANE_SCREENSHOT_DIR/screenshot-200.png" 2>/dev/null
  fi
  kill "$pid"; wait "$pid" 2>/dev/null || true; pid=
}

measure 96
base_rows=$rows
for dpi in 120 144 192; do
  measure "$dpi"
  python3 -c "import sys; want = $base_rows * $factor; sys.exit(0 if abs($rows - want) <= 0.15 * want + 2 else 1)" \
    || fail "dpi $dpi: the label's text is $rows px tall, not about $base_rows x $factor"
done
echo "every density: the window, its buttons, label and panel scaled as one"
