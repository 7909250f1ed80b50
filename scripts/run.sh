#!/usr/bin/env bash
# Installs what is missing, builds the game and its sample content, and starts
# the main program from its game folder (build/game/).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=24 >/dev/null
cmake --build build -j "$(nproc)"
cd build/game
exec ./KXN2 "$@"
