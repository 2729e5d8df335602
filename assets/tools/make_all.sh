#!/usr/bin/env bash
# Makes every embedded asset from scratch, then checks them all.
# Needs Debian's python3-pil, espeak-ng, sox, opus-tools and fonts-liberation2 (scripts/deps.sh).
# Running it twice gives the same bytes.
set -euo pipefail
tools="$(cd "$(dirname "$0")" && pwd)"
assets="$(dirname "$tools")"
# Debian's interpreter, where python3-pil lives, whatever python3 comes first on PATH.
py=/usr/bin/python3
"$py" "$tools/make_waves.py" "$assets/wave"
"$py" "$tools/make_feedback.py" "$assets/wave"
"$py" "$tools/make_reading.py" "$assets/reading"
"$py" "$tools/make_buttons.py" "$assets/bitmap" "$assets/previews"
"$py" "$tools/make_icon.py" "$assets/icon" "$assets/previews"
"$py" "$tools/make_desktop_icons.py" "$assets/icon/hicolor"
"$py" "$tools/make_photo.py" "$assets/form" "$assets/previews"
"$py" "$tools/make_version.py" "$assets/version"
"$py" "$tools/make_strokes.py" "$assets"
"$py" "$tools/make_manifest.py" "$assets"
"$py" "$tools/check_assets.py" "$assets"
"$py" "$tools/check_reading.py" "$assets/reading"
