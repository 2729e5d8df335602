#!/usr/bin/env bash
# scripts/run.sh installs only the build and run packages (scripts/deps.sh
# without --test): every Debian package whose headers the programs' sources
# include (from the compiler's dependency records) or whose libraries the two
# programs load must come with those packages, directly or as a dependency,
# and none may be one that only the test command installs.
#
# Usage: run_packages_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
fail() { echo "FAIL: $*" >&2; exit 1; }

grep -qx 'scripts/deps.sh' "$source/scripts/run.sh" || fail "scripts/run.sh does not install the run packages alone"
mapfile -t run < <("$source/scripts/deps.sh" --list)
mapfile -t testonly < <("$source/scripts/deps.sh" --list-test)
echo "scripts/run.sh installs: ${run[*]}"

# Headers from the system in the objects of the programs and their libraries.
mapfile -t headers < <(cd "$build" && ninja -t deps | awk '
  /^[^ ].*\.o: #deps/ { keep = ($1 ~ /CMakeFiles\/(lirvane|lirvane-gif|platform|gif|alphabet|letters|sound)\.dir\//) }
  /^    \/usr\// && keep { print $1 }' | sort -u)
[ ${#headers[@]} -gt 0 ] || fail "no dependency records in $build"
# Libraries the programs load.
mapfile -t libraries < <(ldd "$build/app/lirvane" "$build/tools/gif/lirvane-gif" | awk '/=> \// { print $3 }' | sort -u)
# One look-up for all: each library by its path, under /usr (merged /usr) and
# by its real path, since the package names one of them.
owners=$( { dpkg -S "${headers[@]}"
  for l in "${libraries[@]}"; do printf '%s\n' "$l" "/usr${l#/usr}" "$(realpath "$l")"; done |
    sort -u | xargs dpkg -S; } 2>/dev/null || true)
for l in "${libraries[@]}"; do
  grep -q "/$(basename "$(realpath "$l")")\$" <<<"$owners" || grep -q "/$(basename "$l")\$" <<<"$owners" \
    || fail "$l belongs to no package"
done
needed=$(cut -d: -f1 <<<"$owners" | tr ',' '\n' | sed 's/ //g' | sort -u)
echo "the programs need: $(tr '\n' ' ' <<<"$needed")"

closure=$( { printf '%s\n' "${run[@]}"; apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts \
  --no-breaks --no-replaces --no-enhances "${run[@]}" | grep -v '^ '; } | sed 's/:.*//' | sort -u)
missing=$(comm -23 <(echo "$needed") <(echo "$closure"))
[ -z "$missing" ] || fail "needed, but not installed by scripts/run.sh: $missing"
for p in "${testonly[@]}"; do
  ! grep -qx "$p" <<<"$needed" || fail "$p is needed to build or run, but only the test command installs it"
done
echo "every one comes with the $(wc -l <<<"$closure") packages scripts/run.sh installs or pulls in"
