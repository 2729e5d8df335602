#!/usr/bin/env bash
# The input storm of xvfb_storm_test.sh with the accessibility bus there and
# a screen reader's library listening to every event and reading each one's
# source (the program answering on its GUI thread all the while): the storm
# runs its full length, memory stays flat and the threads settle as without
# the bus, and the listener heard the storm.
#
# Usage: xvfb_storm_reader_test.sh LIRVANE_BINARY SOURCE_DIR SECONDS
set -euo pipefail
binary=$(realpath "$1")
source=$(realpath "$2")
seconds=${3:-40}
client="$source/tests/app/screen_reader_client.py"
. "$(dirname "$0")/xvfb_common.sh"
under_xvfb "$0" "$@"
under_dbus "" "$0" "$@"

/usr/bin/python3 "$client" listen "$work/stop" >"$work/heard" &
listener=$!
LIRVANE_UNDER_XVFB=1 "$source/tests/app/xvfb_storm_test.sh" "$binary" "$source" "$seconds"
touch "$work/stop"
wait "$listener" || fail "the listener: $(cat "$work/heard")"
cat "$work/heard"
