#!/usr/bin/env bash
# Rounds as a learner follows them, in the real window with the sound
# captured (SDL's disk driver): a round stopped by Escape leaves nothing of
# it (the name of the letter shown before, as the headless tests keep it in
# label_after_5.png, and no score); in "listen and find" the question is
# heard again on F5 and on a click on the panel (the same recording three
# times in what the device played); the round is answered to its end by the
# letters heard (the first question wrong once) and ends with "good" heard;
# then Tab takes the frame to the pencil and Enter opens the sheet.
# With LIRVANE_SCREENSHOT=FILE the window with the round's summary is kept there.
#
# Usage: xvfb_rounds_test.sh LIRVANE_BINARY SOURCE_DIR
set -euo pipefail
binary=$(realpath "$1")
source=$(realpath "$2")
. "$source/tests/app/xvfb_common.sh"
under_xvfb "$0" "$@"
golden=$source/tests/data/alphabet/label_after_5.png
places=ABGDEZHUIKLMNJOPRSTYFXCV

cd "$source"  # the folder that holds Gifs/
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" "$binary" 2>"$work/stderr" &
pid=$!
find_window

label_area() { import -window "$wid" -crop 344x76+150+106 +repage "png:$1" 2>/dev/null; }
matches() { label_area "$work/label.png" && [ "$(compare -metric AE "$golden" "$work/label.png" null: 2>&1)" = 0 ]; }
# Maroon pixels where the score stands, left of the name label.
score_ink() {
  import -window "$wid" -crop 30x22+122+126 +repage "png:$work/score.png" 2>/dev/null
  convert "$work/score.png" -depth 8 txt:- | grep -ci '#800000' || true
}
key() { xdotool key --window "$wid" "$1"; }
played() { stat -c %s "$work/audio.raw" 2>/dev/null || echo 0; }
# Each recording is known by its loudest 16 KiB that no other recording
# has (the quiet parts are alike in all, and the voice says "psilon" alike in
# epsilon and upsilon): kept once in $work/needles.
python3 - "$source/assets/wave" "$work/needles" <<'EOF'
import os, struct, sys
folder, out = sys.argv[1], sys.argv[2]
os.makedirs(out)
recordings = {}
for file in os.listdir(folder):
    wave = open(os.path.join(folder, file), 'rb').read()
    pos = 12
    while pos + 8 <= len(wave):
        chunk, size = wave[pos:pos + 4], struct.unpack('<I', wave[pos + 4:pos + 8])[0]
        if chunk == b'data':
            break
        pos += 8 + size + (size & 1)
    recordings[file[:-4]] = wave[pos + 8:pos + 8 + size]
for name, d in recordings.items():
    samples = [abs(v) for v in struct.unpack(f'<{len(d) // 2}h', d[:len(d) // 2 * 2])]
    width = min(8192, len(samples))
    sums = [0]
    for v in samples:
        sums.append(sums[-1] + v)
    starts = sorted(range(0, len(samples) - width + 1, 512), key=lambda at: sums[at] - sums[at + width])
    for at in starts:
        needle = d[2 * at:2 * (at + width)]
        if all(needle not in other for n, other in recordings.items() if n != name):
            open(os.path.join(out, name), 'wb').write(needle)
            break
EOF
# What the device played from byte $1 on: "LETTER COUNT" for the letter whose
# recording came last and how often it came; nothing when none came.
heard() {
  python3 - "$work/needles" "$work/audio.raw" "$1" <<'EOF'
import os, sys
needles, raw, start = sys.argv[1], open(sys.argv[2], 'rb').read(), int(sys.argv[3])
names = [f'LETTER_{i}' for i in range(24)]
# The device opens the file anew once it was closed for a quiet while.
raw = raw[start:] if start <= len(raw) else raw
latest = None
for name in names:
    d = open(os.path.join(needles, name), 'rb').read()
    at = raw.rfind(d)
    if at >= 0 and (latest is None or at > latest[0]):
        latest = (at, name, raw.count(d))
if latest:
    print(latest[1].replace('LETTER_', ''), latest[2])
EOF
}

wait_for 20 label_area "$work/start.png" || fail "cannot read the window"
sleep 3  # the greeting

# A letter shown, a round started and stopped: the window as before the round.
key z
wait_for 10 matches || fail "the key z does not show zeta's name"
key F2
sleep 1
[ "$(score_ink)" -gt 0 ] || fail "no score beside the buttons during a round"
key Escape
wait_for 5 matches || fail "after Escape the label is not zeta's name as before the round \
($(compare -metric AE "$golden" "$work/label.png" null: 2>&1) pixels differ)"
[ "$(score_ink)" -eq 0 ] || fail "the score stays after the round was stopped"
echo "stopped by Escape: no question mark, no score; zeta named again"

# Does what is given and sets from to where what the device plays after it
# starts: the device closes after a quiet while and opens its file anew at
# the next sound, so that is either the file's end before or its start.
act() {
  local before
  before=$(played)
  "$@"
  sleep 0.3
  from=$(played)
  if [ "$from" -lt "$before" ]; then from=0; else from=$before; fi
}
heard_letter() { read -r q count < <(heard "$from") && [ -n "${q:-}" ]; }
heard_again() { read -r again count < <(heard "$from") && [ "$again" = "$q" ]; }

# The question asked, then again by F5 and by a click on the panel.
act key F2
wait_for 6 heard_letter || fail "no letter heard after F2"
act key F5
wait_for 6 heard_again || fail "the question ($q) was not heard again on F5: $(heard "$from")"
act xdotool mousemove --window "$wid" $((506 + 96)) $((22 + 72)) click 1
wait_for 6 heard_again || fail "the question ($q) was not heard again on a click on the panel: $(heard "$from")"
echo "listen: letter $q heard again on F5 and on a click on the panel"

# Answered by what is heard: the first question wrong once (and heard
# again), the rest right.
answer() { key "$(echo "${places:$1:1}" | tr 'A-Z' 'a-z')"; }
act answer $(((q + 1) % 24))
wait_for 6 heard_again || fail "the question ($q) was not heard again after a wrong answer"
for n in $(seq 1 10); do
  previous=$q
  act answer "$q"
  [ "$n" -lt 10 ] || break
  next_question() { heard_letter && [ "$q" != "$previous" ]; }
  wait_for 8 next_question || fail "question $((n + 1)) was not heard: $(heard "$from") (the last $previous)"
done
# After the pause the last answer's name gives way to the round's summary.
sleep 0.5
label_area "$work/answered.png"
summary() { label_area "$work/label.png" && differ "$work/answered.png" "$work/label.png"; }
wait_for 8 summary || fail "no summary after the last answer"
sleep 0.5
import -window "$wid" "png:$work/summary.png" 2>/dev/null
label_area "$work/label.png"
[ "$(convert "$work/label.png" -format %k info:)" -gt 1 ] || fail "no summary in the name label"
[ "$(score_ink)" -gt 0 ] || fail "no score after the round's end"
if [ -n "${LIRVANE_SCREENSHOT:-}" ]; then cp "$work/summary.png" "$LIRVANE_SCREENSHOT"; fi
echo "round: answered to its end and its summary shown"

# Tab over the 24 letters, "listen and find", the chart and "watch and find"
# to the pencil; Enter.
panel "$work/before_sheet.png"
for i in $(seq 1 28); do key Tab; done
key Return
sheet() { panel "$work/sheet.png" && [ "$(convert "$work/sheet.png" -format '%[pixel:p{2,2}]' info:)" = "srgb(251,248,238)" ]; }
wait_for 5 sheet || fail "Enter on the pencil reached by Tab did not open the sheet"
echo "Tab reached the pencil; Enter opened the sheet"
close_with_alt_f4
