#!/bin/sh
# The catalogues against the sources: every catalogue passes msgfmt --check,
# and holds a translation of every text the sources, the desktop entry and
# the metainfo have now (extracted anew with xgettext); po/lirvane.pot holds
# them all too. Names what is missing where.
#
# Usage: po/check_catalogues.sh SOURCE_DIR
set -eu
cd "$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sh po/extract.sh "$tmp/now.pot"
status=0
msgcmp --use-untranslated po/lirvane.pot "$tmp/now.pot" \
  || { echo "po/lirvane.pot lacks texts the sources have: po/README says how to make it anew"; status=1; }
for language in $(grep -v '^#' po/LINGUAS); do
  msgfmt --check -o /dev/null "po/$language.po" || { echo "po/$language.po: msgfmt --check fails"; status=1; }
  # Untranslated and fuzzy entries count as missing.
  msgcmp "po/$language.po" "$tmp/now.pot" || { echo "po/$language.po misses texts"; status=1; }
done
[ $status -eq 0 ] && echo "catalogues: $(grep -v '^#' po/LINGUAS | tr '\n' ' ')complete and checked"
exit $status
