#!/usr/bin/env bash
# The window in the desktop's language: for each locale the window's title,
# F1's box and the progress box (from a progress file with a bad line) are
# titled in that language, and --help speaks it; Russian, C and a language
# without a catalogue of its own (German, shown in English) included. With
# LIRVANE_PICTURES=FOLDER it leaves there screenshot-en.png and
# screenshot-uk.png: the window after Γ and F6.
#
# Usage: xvfb_language_test.sh LIRVANE_BINARY SOURCE_DIR
set -euo pipefail
binary=$(realpath "$1")
source=$(realpath "$2")
. "$source/tests/app/xvfb_common.sh"
under_xvfb "$0" "$@"
cd "$source"  # the folder that holds Gifs/

boxes() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; }
# Closes the box titled $1 once it is up; the progress box may come before
# F1's (as soon as the progress is read) or after.
close_box() {
  local title=$1
  box_up() { [ -n "$(boxes "$title")" ]; }
  wait_for 10 box_up || fail "$locale: no box titled $title; windows: $(names)"
  xdotool key Return 2>/dev/null || true
  box_gone() { [ -z "$(boxes "$title")" ]; }
  wait_for 10 box_gone || fail "$locale: the box $title did not close"
}
names() { for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do xdotool getwindowname "$w"; done | tr '\n' ,; }

# locale | window title | F1's box | the progress box | --help's first word
while IFS='|' read -r locale title keys notice usage; do
  folder=$work/data/lirvane
  rm -rf "$work/data"
  mkdir -p "$folder"
  printf 'lirvane-progress 1\nalpha 4\nbeta 9\n' >"$folder/progress.txt"
  first=$(LC_ALL=$locale "$binary" --help | head -n 1)
  [[ $first == "$usage "* ]] || fail "$locale: --help begins: $first"
  LC_ALL=$locale start_program
  shown=$(xdotool getwindowname "$wid")
  [ "$shown" = "$title" ] || fail "$locale: the window is titled $shown"
  sleep 1
  sleep 1
  told=
  [ -z "$(boxes "$notice")" ] || { close_box "$notice"; told=1; }
  xdotool key --window "$wid" F1
  close_box "$keys"
  if [ -z "$told" ]; then
    xdotool key --window "$wid" F2
    close_box "$notice"
  fi
  if [ -n "${LIRVANE_PICTURES:-}" ] && [[ $locale == en_US* || $locale == uk_UA* ]]; then
    xdotool key --window "$wid" Escape
    click_letter 2
    xdotool key --window "$wid" F6
    sleep 1.5
    import -window "$wid" "png:$LIRVANE_PICTURES/screenshot-${locale%%_*}.png"
  fi
  close_with_alt_f4
  echo "$locale: $title; boxes $keys and $notice; --help: $usage"
done <<'TABLE'
en_US.UTF-8|Greek Alphabet|Keys|Progress file|usage:
uk_UA.UTF-8|Грецька абетка|Клавіші|Файл поступу|використання:
de_DE.UTF-8|Greek Alphabet|Keys|Progress file|usage:
ru_RU.UTF-8|Греческий алфавит|Клавиши|Файл прогресса|usage:
C|Греческий алфавит|Клавиши|Файл прогресса|usage:
TABLE
