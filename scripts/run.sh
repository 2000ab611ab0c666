#!/usr/bin/env bash
# Installs what is missing, builds the engine and runs its first game: in a real window where a
# display exists, headless otherwise (then it plays 300 frames and saves the last as first_game.png).
# Options go to the game (--help lists them).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/release" -j "$(nproc)" --target vantor_first_game
exec "$root/build/release/bin/vantor_first_game" "$@"
