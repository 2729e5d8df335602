#!/usr/bin/env bash
# The progress window in the real window, on a desktop at 100% and at 200%
# (Xft.dpi 96 and 192): a learner's month of answers (made up here, the same
# every time, ending now; of late reading too) in the log; F9 opens the window
# "Прогресс" over the main one, at its design size (620 x 546) or twice that; the cell of a
# letter answered is coloured, the cell of one never asked is white, and so
# are the reading units' (ου read, and final sigma never typed); Escape closes
# it, and F9 opens it again.
# With LIRVANE_SCREENSHOT_DIR set, the window goes there as progress-100.png
# and progress-200.png (the README's picture).
#
# Usage: xvfb_progress_test.sh LIRVANE_BINARY SOURCE_DIR
set -euo pipefail
binary=$(realpath "$1")
source=$(realpath "$2")
# -noreset: the density set with xrdb stays when xrdb disconnects.
xvfb_server="-screen 0 1920x1200x24 -nolisten tcp -noreset"
. "$source/tests/app/xvfb_common.sh"
under_xvfb "$0" "$@"

mkdir -p "$work/data/lirvane"
/usr/bin/python3 - "$work/data/lirvane/progress.txt" <<'PY'
# Thirty days of answers ending now: a few more letters learned every day,
# mostly right, a miss now and then; two days left out.
import datetime, random, sys
random.seed(28)
names = ("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi rho sigma tau "
         "upsilon phi chi psi omega").split()
now = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0)
# The reading items of the last days: none typed with final sigma.
reading = ["unit:%s:read" % u for u in ("ai", "ei", "ou", "mp", "nt", "stress")] + \
          ["word:%s:hear" % w for w in ("σούπα", "είναι", "παιδιά", "μπαμπάς", "ουρανός", "ντομάτα", "καιρός")] + \
          ["word:%s:stress" % w for w in ("πότε", "ποτέ", "ουρανός", "ντομάτα")] + \
          ["word:%s:type" % w for w in ("σούπα", "είναι", "παιδιά")]
lines = ["lirvane-progress 2"]
for back in range(29, -1, -1):
    if back in (20, 9):
        continue
    known = names[:min(20, 4 + (29 - back) * 2 // 3)]
    t = now - datetime.timedelta(days=back, minutes=30)
    for _ in range(random.randint(8, 28)):
        t += datetime.timedelta(seconds=random.randint(4, 40))
        if t >= now:
            break
        item = "letter:%s:%s" % (random.choice(known), random.choice(["listen", "watch", "write"]))
        if back < 12 and random.random() < 0.3:
            item = random.choice(reading)
        grade = random.choices([3, 2, 1], [0.8, 0.1, 0.1])[0]
        lines.append("%s %s %d %d" % (t.strftime("%Y-%m-%dT%H:%M:%SZ"), item, grade, random.randint(900, 6000)))
lines.append("%s unit:ou:read 3 2500" % (now - datetime.timedelta(seconds=2)).strftime("%Y-%m-%dT%H:%M:%SZ"))
lines.append("%s letter:alpha:listen 3 1500" % (now - datetime.timedelta(seconds=1)).strftime("%Y-%m-%dT%H:%M:%SZ"))
open(sys.argv[1], "w").write("\n".join(lines) + "\n")
PY

cd "$source"  # the folder that holds Gifs/ and assets/reading/

find_progress() {
  progress_wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Прогресс$' | head -n 1)
}
progress_gone() { ! xdotool search --onlyvisible --name '^Прогресс$' >/dev/null 2>&1; }
# A key to a window with the keyboard's focus moved to it first: the program
# takes keys where the focus is, and this bare server has no desktop to move
# it when a window opens or closes.
press() { xdotool windowfocus --sync "$1" key "$2"; }

look() {  # dpi percent
  local dpi=$1 percent=$2
  echo "Xft.dpi: $dpi" | xrdb -nocpp -merge
  XDG_DATA_HOME=$work/data start_program
  sleep 1
  press "$wid" F9
  find_progress || fail "$percent%: F9 opened no window \"Прогресс\""
  eval "$(xdotool getwindowgeometry --shell "$progress_wid")"
  local factor
  factor=$(python3 -c "print($WIDTH / 620)")
  python3 -c "import sys; f = $WIDTH / 620; sys.exit(0 if abs(f - $percent / 100) < 0.1 and abs($HEIGHT - 546 * f) < 3 else 1)" ||
    fail "$percent%: the progress window is ${WIDTH}x$HEIGHT"
  sleep 0.5
  import -window "$progress_wid" "$work/progress.png" 2>/dev/null
  # Cells of the letters' grid: alpha heard (answered a moment ago), omega written (never asked).
  s() { python3 -c "print(round($1 * $factor))"; }
  pixel() { convert "$work/progress.png" -format "%[hex:p{$(s "$1"),$(s "$2")}]" info:; }
  # A letter's cell: 22 pixels apart from x 76, rows 20 apart from y 48; a
  # unit's: 24 apart, rows (heard, read, stress, typed) from y 176.
  cell() { pixel $((76 + $1 * 22 + 3)) $((48 + $2 * 20 + 3)); }
  unit() { pixel $((76 + $1 * 24 + 3)) $((176 + $2 * 20 + 3)); }
  local asked never read untyped
  asked=$(cell 0 0) never=$(cell 23 2) read=$(unit 4 1) untyped=$(unit 21 3)
  [ "${never:0:6}" = FFFFFF ] || fail "$percent%: omega's writing, never asked, is not white ($never)"
  case ${asked:0:6} in FFFFFF|D4D0C8) fail "$percent%: alpha heard is not coloured ($asked)";; esac
  [ "${untyped:0:6}" = FFFFFF ] || fail "$percent%: final sigma typed, never asked, is not white ($untyped)"
  case ${read:0:6} in FFFFFF|D4D0C8) fail "$percent%: ου read is not coloured ($read)";; esac
  echo "$percent%: the progress window ${WIDTH}x$HEIGHT; alpha heard #${asked:0:6}, omega written #${never:0:6};" \
    "ου read #${read:0:6}, final sigma typed #${untyped:0:6}"
  [ -z "${LIRVANE_SCREENSHOT_DIR:-}" ] || cp "$work/progress.png" "$LIRVANE_SCREENSHOT_DIR/progress-$percent.png"
  press "$progress_wid" Escape
  wait_for 10 progress_gone || fail "$percent%: Escape did not close the progress window"
  press "$wid" F9
  find_progress || fail "$percent%: F9 did not open the progress window again"
  close_with_alt_f4
}

look 96 100
look 192 200
