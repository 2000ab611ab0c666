#!/usr/bin/env bash
# Installs what is missing, builds the engine and runs its first game: in a real window where a
# display exists, until the player quits. Headless (no display, or VANTOR_DRIVER=headless) nobody
# can play, so it replays a recorded session of the game (tests/e2e/recordings/first_game_play)
# and saves the last frame as first_game.png in the current folder.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/release" -j "$(nproc)" --target vantor_first_game
game=$root/build/release/bin/vantor_first_game

if [ -n "${DISPLAY:-}" ] && [ "${VANTOR_DRIVER:-}" != headless ]; then
  exec "$game"
fi

# The replay starts from the settings the session started from, not from the player's own.
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
png=$PWD/first_game.png
rm -f "$png"
VANTOR_REPLAY="$root/tests/e2e/recordings/first_game_play.recording" VANTOR_REGISTRY_DIR="$settings" \
  VANTOR_LAST_FRAME_PNG="$png" "$game"
[ -f "$png" ] || { echo "run: the replay saved no last frame" >&2; exit 1; }
echo "run: no display, so a recorded session was replayed; its last frame is $png"
