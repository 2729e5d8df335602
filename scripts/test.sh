#!/usr/bin/env bash
# Builds Lirvane with its tests and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --test
cmake --preset test >/dev/null
cmake --build --preset test
# As many tests at once as the machine has processors (CTest runs one at a time unless told).
ctest --preset test -j "$(nproc)"
