#!/usr/bin/env bash
# Installs what is missing, builds what the game needs (the program, its two
# libraries and the sample content; no test or benchmark) and starts the main
# program from its game folder (build/game/).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
# The game needs a display: over ssh or from a service there is none.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "run.sh: there is no display to show the game on (neither DISPLAY nor WAYLAND_DISPLAY is set);" \
       "start it from a desktop session" >&2
  exit 1
fi
cmake -S . -B build -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=24 >/dev/null
cmake --build build -j "$(nproc)" --target KXN2 KestrelCross3 VelaAPI content
cd build/game
exec ./KXN2 "$@"
