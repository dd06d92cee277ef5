#!/usr/bin/env bash
# Builds Morvane in Release, installs Morvane.vst3 into ~/.vst3 (where Linux hosts look for
# VST3 modules) and starts the standalone program.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DMORVANE_BUILD_TESTS=OFF -DMORVANE_BUILD_BENCHMARKS=OFF
cmake --build build/release --target Morvane_VST3 Morvane_Standalone

artefacts=build/release/Morvane_artefacts/Release
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Morvane.vst3"
cp -R "$artefacts/VST3/Morvane.vst3" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/Morvane.vst3"

exec "$artefacts/Standalone/Morvane"
