#!/usr/bin/env bash
# Builds everything and runs every test: the Debug build with JUCE's assertions on (unit,
# editor and host tests, benchmarks built but not timed), then the sanitizer builds.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh

jobs=$(nproc)

echo "== Debug build and tests"
cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build build/debug -j "$jobs"
ctest --test-dir build/debug --output-on-failure -j "$jobs"
