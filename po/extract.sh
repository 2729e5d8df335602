#!/bin/sh
# Writes the template of every text to translate (po/lirvane.pot, or the file
# named) from the sources, the desktop entry and the AppStream metainfo.
# Run from the source tree's top.
set -eu
out=${1:-po/lirvane.pot}
xgettext=${XGETTEXT:-xgettext}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
$xgettext --from-code=UTF-8 --language=C++ --keyword=Translate --keyword=N_ --keyword=TranslatePlural:1,2 \
  --add-comments=TRANSLATORS: --package-name=Lirvane --msgid-bugs-address=developers@lirvane.example \
  --sort-by-file -o "$tmp/code.pot" $(cat po/POTFILES)
$xgettext --language=Desktop --keyword=Name --keyword=GenericName --keyword=Comment --keyword=Keywords \
  -o "$tmp/desktop.pot" assets/desktop/lirvane.desktop.in
$xgettext --its=/usr/share/gettext/its/metainfo.its -o "$tmp/metainfo.pot" assets/desktop/lirvane.metainfo.xml
msgcat --use-first "$tmp/code.pot" "$tmp/desktop.pot" "$tmp/metainfo.pot" | sed 's/charset=CHARSET/charset=UTF-8/' >"$tmp/all.pot"
mv "$tmp/all.pot" "$out"
