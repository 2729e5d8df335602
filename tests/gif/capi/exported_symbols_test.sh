#!/usr/bin/env bash
# The dynamic symbols a shared library defines, against the committed list.
# Usage: exported_symbols_test.sh LIBRARY LIST
set -euo pipefail
library=$1
list=$2
actual=$(nm -D --defined-only --format=posix "$library" | awk '{print $1}' | sort)
expected=$(grep -v '^#' "$list" | sort)
if [ "$actual" != "$expected" ]; then
  echo "FAIL: $library exports other symbols than $list lists (< listed, > exported):"
  diff <(echo "$expected") <(echo "$actual") || true
  exit 1
fi
echo "$(wc -l <<<"$actual") symbols, as listed"
