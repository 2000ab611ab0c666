#!/usr/bin/env bash
# Installs what is missing, builds the engine and runs its demo game, Star Gatherer: in a real window
# where a display exists, until the player quits (Escape or the close box: exit code 0). Headless
# (no display, or VANTOR_DRIVER=headless) nobody can play, so it plays itself: a recorded session
# of the game (tests/e2e/recordings/demo_play), the same 5006 frames every time, then saves its last
# frame and a contact sheet of the run in the current folder and says where they are.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/release" -j "$(nproc)" --target vantor_demo
game=$root/build/release/bin/vantor_demo

if [ -n "${DISPLAY:-}" ] && [ "${VANTOR_DRIVER:-}" != headless ]; then
  exec "$game"
fi

# The replay starts from the settings the session started from, not from the player's own.
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
png=$PWD/demo_last_frame.png
sheet=$PWD/demo_contact_sheet.png
rm -f "$png" "$sheet"
# A thumbnail every 160 frames: some 32 of them over the session.
VANTOR_DRIVER=headless VANTOR_REPLAY="$root/tests/e2e/recordings/demo_play.recording" \
  VANTOR_REGISTRY_DIR="$settings" VANTOR_LAST_FRAME_PNG="$png" VANTOR_CONTACT_SHEET="$sheet" \
  VANTOR_CONTACT_EVERY=160 "$game"
for file in "$png" "$sheet"; do
  [ -f "$file" ] || { echo "run: the replay did not save $file" >&2; exit 1; }
done
echo "run: no display, so the demo played a recorded session by itself"
echo "run: its last frame is $png"
echo "run: its contact sheet is $sheet"
