#!/usr/bin/env bash
# The learner's progress on the command line, with no display: a fresh
# learner's table (every letter item new); an import, then the states as a
# table and as JSON; an export imported into a fresh data folder gives the
# same states, and imported again adds nothing; reading items with Greek
# words in their ids, in the table's columns and back out; each bad input (an unknown
# item, a grade out of range, a malformed time, a file of a gigabyte) is
# refused with exit code 1, the file and line named, and the progress file
# unchanged; a missing FILE is a usage error.
#
# Usage: progress_cli_test.sh LIRVANE_BINARY
set -euo pipefail
lirvane=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# run CODE DATA_FOLDER ARGS...: the program on that data folder, its output in $work/out and $work/err.
run() {
  local code=$1 data=$2; shift 2
  set +e
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$data" "$lirvane" "$@" \
    >"$work/out" 2>"$work/err"
  local got=$?
  set -e
  [ "$got" -eq "$code" ] || fail "lirvane $*: exit code $got, not $code; stderr: $(cat "$work/err")"
}

run 0 "$work/one" --progress
[ "$(grep -c ' new$' "$work/out")" -eq 72 ] || fail "a fresh learner's table: $(cat "$work/out")"
grep -q '^letter:omega:write ' "$work/out" || fail "the table has no letter:omega:write"
[ ! -e "$work/one/lirvane/progress.txt" ] || fail "showing the progress wrote a file"

cat >"$work/answers.csv" <<'CSV'
time,item,grade,duration_ms
2025-03-14T09:00:00Z,letter:alpha:listen,3,1840
2025-03-14T09:10:00Z,letter:alpha:listen,3,1200
2025-03-16T09:10:00Z,letter:alpha:listen,1,2500
2025-03-14T09:10:00.250Z,letter:beta:write,4,900
CSV
run 0 "$work/one" --import-progress "$work/answers.csv"
[ "$(cat "$work/out")" = "4 entries added from $work/answers.csv, 0 were there already" ] ||
  fail "import said: $(cat "$work/out")"
run 0 "$work/one" --progress
grep -Eq '^letter:alpha:listen +[0-9]+% +0\.61 d +7\.39  2025-03-16T09:20:00Z$' "$work/out" ||
  fail "the table: $(grep alpha:listen "$work/out")"
run 0 "$work/one" --progress=json
cp "$work/out" "$work/one.json"
/usr/bin/python3 - "$work/one.json" <<'PY' || fail "the JSON: $(head -c 600 "$work/one.json")"
import json, sys
items = {i["id"]: i for i in json.load(open(sys.argv[1]))}
assert len(items) == 72
a = items["letter:alpha:listen"]
assert set(a) == {"id", "state", "stability", "difficulty", "due", "retrievability", "reps", "lapses"}
assert (a["state"], a["reps"], a["lapses"], a["due"]) == ("relearning", 3, 1, "2025-03-16T09:20:00Z"), a
assert abs(a["stability"] - 0.60770166) < 1e-8 and abs(a["difficulty"] - 7.39223814) < 1e-8, a
assert 0 < a["retrievability"] < 1, a
b = items["letter:beta:write"]
assert (b["state"], b["due"]) == ("review", "2025-03-22T09:10:00.250Z"), b
n = items["letter:gamma:watch"]
assert (n["state"], n["due"], n["retrievability"]) == ("new", None, 0), n
PY

# A round trip: export, import into a fresh data folder, the same states.
run 0 "$work/one" --export-progress "$work/exported.csv"
[ "$(cat "$work/out")" = "4 entries written to $work/exported.csv" ] || fail "export said: $(cat "$work/out")"
[ "$(head -n 1 "$work/exported.csv")" = "time,item,grade,duration_ms" ] || fail "no CSV header"
run 0 "$work/two" --import-progress "$work/exported.csv"
run 0 "$work/two" --progress=json
# The recall probability moves with the clock between the two runs; the rest is the same.
/usr/bin/python3 - "$work/one.json" "$work/out" <<'PY' || fail "the states after the round trip differ"
import json, sys
def states(path):
    return [{k: v for k, v in i.items() if k != "retrievability"} for i in json.load(open(path))]
assert states(sys.argv[1]) == states(sys.argv[2])
PY
run 0 "$work/two" --import-progress "$work/exported.csv"
[ "$(cat "$work/out")" = "0 entries added from $work/exported.csv, 4 were there already" ] ||
  fail "a second import said: $(cat "$work/out")"

# A reading item, its word in Greek: imported, shown in the table's columns
# (a Greek letter one character wide), exported as it came.
cat >"$work/reading.csv" <<'CSV'
time,item,grade,duration_ms
2025-03-14T09:00:00Z,letter:alpha:listen,3,1840
2025-03-14T09:05:00Z,word:μπαμπάς:hear,3,1500
2025-03-14T09:06:00Z,unit:mp:read,2,2100
CSV
run 0 "$work/three" --import-progress "$work/reading.csv"
run 0 "$work/three" --progress
/usr/bin/python3 - "$work/out" <<'PY' || fail "the table's columns: $(grep -E 'alpha:listen|word:|unit:' "$work/out")"
import sys
lines = {l.split()[0]: l for l in open(sys.argv[1], encoding="utf-8")}
assert lines["word:μπαμπάς:hear"].index("%") == lines["letter:alpha:listen"].index("%")
assert lines["unit:mp:read"].index("%") == lines["letter:alpha:listen"].index("%")
PY
run 0 "$work/three" --export-progress "$work/reading-out.csv"
[ "$(cat "$work/reading-out.csv")" = "$(cat "$work/reading.csv")" ] || fail "the reading items' export: $(cat "$work/reading-out.csv")"

# Bad input changes nothing.
before=$(sha256sum <"$work/one/lirvane/progress.txt")
head='time,item,grade,duration_ms
2025-03-20T09:00:00Z,letter:gamma:listen,3,1000'
printf '%s\n%s\n' "$head" '2025-03-20T09:01:00Z,letter:alfa:listen,3,100' >"$work/unknown.csv"
printf '%s\n%s\n' "$head" '2025-03-20T09:01:00Z,letter:alpha:listen,5,100' >"$work/grade.csv"
printf '%s\n%s\n' "$head" '20.03.2025 09:01,letter:alpha:listen,3,100' >"$work/time.csv"
printf '%s\n' "$head" >"$work/huge.csv"
truncate -s 1G "$work/huge.csv"  # sparse: it takes no room
while IFS='|' read -r file says; do
  run 1 "$work/one" --import-progress "$work/$file"
  [[ "$(cat "$work/err")" == "lirvane: nothing imported: $work/$file: $says"* ]] ||
    fail "$file: standard error is: $(cat "$work/err")"
  [ "$(sha256sum <"$work/one/lirvane/progress.txt")" = "$before" ] || fail "$file changed the progress"
  echo "ok: $file refused"
done <<'CASES'
unknown.csv|line 3: unknown item "letter:alfa:listen"
grade.csv|line 3: the grade "5" is none of 1 to 4
time.csv|line 3: "20.03.2025 09:01" is no UTC time
huge.csv|too large (1024 MiB; at most 32 MiB)
missing.csv|cannot be read
CASES

run 2 "$work/one" --import-progress
grep -q "lirvane: '--import-progress' needs a FILE" "$work/err" || fail "no FILE: $(cat "$work/err")"
run 2 "$work/one" --progress=xml
grep -q "lirvane: unknown option '--progress=xml'" "$work/err" || fail "--progress=xml: $(cat "$work/err")"
echo "ok: the progress on the command line"
