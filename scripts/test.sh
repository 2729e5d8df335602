#!/usr/bin/env bash
# Builds Lirvane with its tests and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --test
cmake --preset test >/dev/null
cmake --build --preset test
ctest --preset test
