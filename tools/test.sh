#!/usr/bin/env bash
# Builds everything and runs every test (unit tests, the whole program under Xvfb, and a
# short smoke run of each fuzz target). ctest's summary ends the output.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash tools/build.sh
if [ -x tools/fuzz.sh ] && ls fuzz/*/CMakeLists.txt >/dev/null 2>&1; then
  bash tools/fuzz.sh smoke
fi
cd build
ctest --output-on-failure -j "$(nproc)" --timeout 600
