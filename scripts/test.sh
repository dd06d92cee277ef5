#!/usr/bin/env bash
# Builds everything and runs every test: the Debug build with JUCE's assertions on (processor,
# editor, stress and host tests; the benchmarks are built but not run), then the sanitizer runs
# (AddressSanitizer with LeakSanitizer and UBSan, ThreadSanitizer, the saved-state fuzzer).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh

jobs=$(nproc)

# Without DISPLAY, JUCE's GUI code falls back to ":0.0" and would attach to any X server that
# happens to run there. The editor tests render headless; the standalone program's tests start
# their own Xvfb.
export DISPLAY=/nonexistent/no-x-server:0

echo "== Debug build and tests"
cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build build/debug -j "$jobs"
# Every test program fails when a JUCE assertion fires in it (tests/support/TestMain.cpp).
ctest --test-dir build/debug --output-on-failure -j "$jobs"

echo "== Sanitizer runs"
MORVANE_JOBS="$jobs" scripts/sanitizer-tests.sh
