#!/bin/sh
# Writes a desktop entry or an AppStream metainfo with the names and texts of
# every language of po/LINGUAS but English, the language it is written in.
#
# Usage: po/merge.sh desktop|xml TEMPLATE OUTPUT   (from the source tree's top)
set -eu
mode=$1 template=$2 output=$3
msgfmt=${MSGFMT:-msgfmt}
# msgfmt finds the rules for a metainfo by its name's ending.
tmp=$(mktemp --suffix=".$(basename "$template" | cut -d. -f2-)")
trap 'rm -f "$tmp" "$tmp.next"' EXIT
cp "$template" "$tmp"
for language in $(grep -v '^#' po/LINGUAS); do
  [ "$language" = en ] && continue
  "$msgfmt" "--$mode" --template="$tmp" --locale="$language" -o "$tmp.next" "po/$language.po"
  mv "$tmp.next" "$tmp"
done
cp "$tmp" "$output"
