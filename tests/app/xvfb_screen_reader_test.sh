#!/usr/bin/env bash
# The window on the desktop's accessibility bus, as a screen reader reads it:
# under a D-Bus session of its own (which starts the accessibility bus's
# launcher when the program asks for it), screen_reader_client.py finds the
# application, its frame and the 24 named letter buttons, clicks Ζ through
# its action and hears the name label's new text, follows the focus through
# Tab, and finds the error box of Δ's broken animation as an alert with its
# text and its OK button. The program's standard error stays empty.
#
# Usage: xvfb_screen_reader_test.sh LIRVANE_BINARY SOURCE_DIR
set -euo pipefail

binary=$(realpath "$1")
source=$(realpath "$2")
client="$source/tests/app/screen_reader_client.py"

. "$(dirname "$0")/xvfb_common.sh"
under_xvfb "$0" "$@"
under_dbus "" "$0" "$@"

cp -r "$source/Gifs" "$work/Gifs"
head -c 40 "$source/Gifs/3.gif" >"$work/Gifs/3.gif"   # Δ: cut short inside the colour table
cd "$work"
start_program
/usr/bin/python3 "$client" check "$wid"
[ ! -s "$work/stderr" ] || fail "the program wrote: $(cat "$work/stderr")"
close_with_alt_f4
