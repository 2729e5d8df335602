# Shared pieces of the checks that drive the real program on a virtual X
# display with xdotool and watch it with ImageMagick. Source it after set -e.

fail() { echo "FAIL: $*" >&2; exit 1; }

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local seconds=$1; shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}

# Runs the calling script again inside xvfb-run, once: under_xvfb "$0" "$@".
# A script that needs another server sets xvfb_server before sourcing this.
under_xvfb() {
  if [ -z "${LIRVANE_UNDER_XVFB:-}" ]; then
    rm -rf "$work"
    exec env LIRVANE_UNDER_XVFB=1 xvfb-run -a -s "${xvfb_server:--screen 0 1280x1024x24 -nolisten tcp}" "$@"
  fi
}

# Runs the calling script again, once, inside a D-Bus session of its own,
# which starts the accessibility bus's launcher when the program asks for it:
# under_dbus BRIDGE "$0" "$@", NO_AT_BRIDGE being BRIDGE in there. The bus's
# services start without the display, so that none outlives it (the launcher
# would otherwise still hold it when the server ends); the daemon's notes of
# what it starts are no failure. Inside, DISPLAY is the virtual one again.
under_dbus() {
  local bridge=$1; shift
  if [ -z "${LIRVANE_UNDER_DBUS:-}" ]; then
    rm -rf "$work"
    exec env -u DISPLAY LIRVANE_DISPLAY="$DISPLAY" LIRVANE_UNDER_DBUS=1 NO_AT_BRIDGE="$bridge" \
      dbus-run-session -- "$@" 2> >(grep -v -e 'Failed to set fd limit' -e 'ctivat' -e 'SpiRegistry daemon' >&2)
  fi
  export DISPLAY="$LIRVANE_DISPLAY"
}

# A scratch folder and the program's pid, both cleaned up on exit.
work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; fi
  rm -rf "$work"
}
trap cleanup EXIT
# Every check starts as a new learner, and no check touches the progress of
# the one who runs it.
export XDG_DATA_HOME="$work/data"

# In a sanitizer build, leaks are the headless tests' business: on a real
# display SDL loads D-Bus at run time, which keeps a few allocations of its own
# that LeakSanitizer reports once the library is gone and cannot be named.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Starts $binary in the current folder with no sound card, its standard error
# in $work/stderr, and waits for its window (pid and wid set).
start_program() {
  SDL_AUDIODRIVER=dummy "$binary" 2>"$work/stderr" &
  pid=$!
  find_window
}

# Sets wid to the program's window, found by its class.
find_window() {
  wid=$(timeout 30 xdotool search --sync --onlyvisible --class Lirvane | head -n 1) \
    || fail "no window of class Lirvane"
}

# The writing panel: GroupBox2 at (496, 2), the image control at (10, 20) in it, 192 x 144.
panel() { import -window "$wid" -crop 192x144+506+22 +repage "png:$1" 2>/dev/null; }
differ() { ! compare -metric AE "$1" "$2" null: 2>/dev/null; }
# Buttons: GroupBox1 at (2, 2); letter i at left (i mod 12) x 40 + 10, top 20 or 60, 29 x 29.
click_letter() {
  local i=$1
  xdotool mousemove --window "$wid" $((2 + (i % 12) * 40 + 10 + 14)) $((2 + (i < 12 ? 20 : 60) + 14)) click 1
}
# Processor time the program has used, in clock ticks.
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)

# Closes the window with Alt+F4 and requires exit code 0. The window is gone
# before xdotool sends the key's release, which it reports as an X error. If
# the key is not heeded within 10 s the program is ended, and the code then
# fails. No background subshell watches it: bash runs the parent's EXIT trap
# in a subshell killed just after its fork, which removed $work under a check.
close_with_alt_f4() { close_with_key alt+F4; }
# The same for any key that ends the program.
close_with_key() {
  xdotool key --window "$wid" "$1" 2>/dev/null || true
  wait_for 10 program_ended || kill "$pid" 2>/dev/null || true
  set +e
  wait "$pid"
  local code=$?
  set -e
  pid=
  [ "$code" -eq 0 ] || fail "exit code $code after $1; stderr: $(cat "$work/stderr")"
}
# True once the program has exited (gone, or a zombie waiting for its code).
program_ended() {
  local state
  state=$(ps -o stat= -p "$pid" 2>/dev/null) || return 0
  [[ $state == Z* ]]
}
