#!/usr/bin/env bash
# How long the reading window takes to open, against the alphabet window's own
# start, on one virtual display as bench/window_startup.sh measures: for each
# of RUNS starts (default 20), the milliseconds from the program's start to
# its window's pixels on the screen, then from F7 reaching the program (its
# trace, LIRVANE_TRACE: the moment the key is handled, after the X server and
# xdotool's own start) to the reading window's pixels; the medians, their
# ratio, and the goal (the reading window within 100 ms of F7).
#   bench/reading_window_open.sh build/bench/app/lirvane [RUNS]
set -euo pipefail
program=$(realpath "$1")
runs=${2:-20}
source=$(realpath "$(dirname "$0")/..")

. "$source/bench/xvfb_server.sh"
export SDL_AUDIODRIVER=dummy LIRVANE_TRACE=1 XDG_DATA_HOME=$work/data

cd "$source"  # the folder that holds Gifs/ and assets/reading
PYTHONPATH="$source/bench" python3 - "$work/fb/Xvfb_screen0" "$runs" "$program" "$work/stderr" <<'PYEOF'
import subprocess, sys, time
from xvfb_screen import Screen, median, shown_at_least
path, runs, program, errors = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
screen = Screen(path)
# The alphabet window (713 x 182), and the reading window (720 x 460), which
# covers it: three quarters of its own.
MAIN, READING = shown_at_least(713, 182), shown_at_least(720, 460) * 3 // 2

def traced(what):
    for line in open(errors):
        if line.startswith('lirvane: trace ') and line.rstrip().endswith(what):
            return float(line.split()[2]) / 1000
    return None

def one_run():
    with open(errors, 'wb') as err:
        started = time.monotonic()
        child = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=err)
        shown = screen.wait_until(lambda lit: lit >= MAIN)
        if shown is None:
            sys.exit("no window: " + open(errors).read())
        time.sleep(0.5)  # the greeting and the first paints settle
        subprocess.run(['xdotool', 'search', '--class', 'Lirvane', 'key', 'F7'], check=True)
        opened = screen.wait_until(lambda lit: lit >= READING)
        asked, done = traced('reading window asked for'), traced('reading window shown')
        child.kill()
        child.wait()
    screen.wait_until(lambda lit: lit == 0)
    if opened is None or asked is None:
        sys.exit("no reading window: " + open(errors).read())
    return (shown - started) * 1000, (opened - asked) * 1000, (done - asked) * 1000

starts, opens, inside = zip(*(one_run() for _ in range(runs)))
a, b, c = median(starts), median(opens), median(inside)
print("median of %d runs:" % runs)
print("  start to the alphabet window shown   %6.1f ms   (%s)" % (a, " ".join("%.0f" % v for v in starts)))
print("  F7 to the reading window shown        %6.1f ms   (%s)" % (b, " ".join("%.0f" % v for v in opens)))
print("    of which in the program (trace)     %6.1f ms" % c)
print("  ratio to the start %.2f; goal within 100 ms of F7: %s" % (b / a, "met" if b <= 100 else "NOT MET"))
sys.exit(0 if b <= 100 else 3)
PYEOF
