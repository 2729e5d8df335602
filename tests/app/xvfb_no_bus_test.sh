#!/usr/bin/env bash
# Without an accessibility bus the program starts and runs as it always did,
# and says nothing of it: with no D-Bus session at all, and under a session
# with NO_AT_BRIDGE=1 (where screen_reader_client.py must not find it). Each
# time a click on a letter writes it in the panel, standard error stays
# empty and Alt+F4 ends the program with 0.
#
# Usage: xvfb_no_bus_test.sh LIRVANE_BINARY SOURCE_DIR
set -euo pipefail

binary=$(realpath "$1")
source=$(realpath "$2")
client="$source/tests/app/screen_reader_client.py"

. "$(dirname "$0")/xvfb_common.sh"
under_xvfb "$0" "$@"
cd "$source"

run_once() {
  start_program
  sleep 1
  panel "$work/before.png"
  click_letter 5
  written() { panel "$work/after.png" && differ "$work/before.png" "$work/after.png"; }
  wait_for 10 written || fail "$1: a click on Ζ wrote nothing in the panel"
  [ -z "${2:-}" ] || "$2"
  [ ! -s "$work/stderr" ] || fail "$1: the program wrote: $(cat "$work/stderr")"
  close_with_alt_f4
  echo "$1: the program ran, silent"
}

if [ -z "${LIRVANE_UNDER_DBUS:-}" ]; then
  (
    unset DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR NO_AT_BRIDGE
    run_once "no D-Bus session"
  )
fi
under_dbus 1 "$0" "$@"
not_on_bus() { NO_AT_BRIDGE= /usr/bin/python3 "$client" absent; }
run_once "NO_AT_BRIDGE=1" not_on_bus
