#!/usr/bin/env bash
# Installs into a temporary prefix and starts the program the way a desktop
# menu would, from its desktop entry's command and working directory; a press
# on a letter then animates the writing panel.
#
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
. "$(dirname "$0")/xvfb_common.sh"
under_xvfb "$0" "$@"

cmake --install "$build" --prefix "$work/prefix" >/dev/null
entry=$work/prefix/share/applications/lirvane.desktop
[ -f "$entry" ] || fail "no desktop entry"
command=$(sed -n 's/^Exec=//p' "$entry")
folder=$(sed -n 's/^Path=//p' "$entry")
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -x "$command" ] || fail "the entry's command $command is not an installed program"
[ -f "$folder/Gifs/0.gif" ] || fail "the entry's working directory $folder holds no Gifs/"
[ -f "$work/prefix/share/icons/hicolor/32x32/apps/$icon.png" ] || fail "no icon named $icon"
[ -x "$work/prefix/bin/lirvane-gif" ] || fail "lirvane-gif is not installed"
echo "installed: $command, working directory $folder, icon $icon"

(cd "$folder" && SDL_AUDIODRIVER=dummy exec "$command") 2>"$work/stderr" &
pid=$!
find_window
wait_for 20 panel "$work/photo.png" || fail "cannot read the panel"
click_letter 0
started() { panel "$work/a.png" && differ "$work/photo.png" "$work/a.png"; }
wait_for 10 started || fail "pressing letter 0 did not change the panel"
sleep 0.5
panel "$work/b.png"
differ "$work/a.png" "$work/b.png" || fail "the panel did not animate"
echo "started from the desktop entry: letter 0 animates in the panel"
close_with_alt_f4
