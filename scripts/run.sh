#!/usr/bin/env bash
# Builds a Release of Lirvane and starts it from the folder that holds Gifs/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/app/lirvane
