#!/usr/bin/env bash
# The demo for real: its own process in an SDL window on the X display, driven by X input events
# (xdotool) and seen through screenshots of the window (ImageMagick's import). The title comes up,
# Enter starts a game and the ship shows where the game puts it; Right held flies it to the right
# band; Escape ends the game with exit code 0.
#   real_window.sh <vantor_demo> <vantor_check_png> <scratch folder>
set -euo pipefail
game=$1 check=$2 out=$3
# Without an X display there is nothing to test here: ctest counts the test as skipped.
[ -n "${DISPLAY:-}" ] || { echo "real_window: no DISPLAY" >&2; exit 77; }
for tool in xdotool import; do
  command -v "$tool" >/dev/null || { echo "real_window: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
rm -rf "$out" && mkdir -p "$out"

VANTOR_REGISTRY_DIR="$out/registry" SDL_AUDIODRIVER=dummy "$game" >"$out/game.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Star Gatherer$' | head -1)
[ -n "$window" ] || { echo "real_window: the demo's window never showed" >&2; exit 1; }

# The ship's colours at (x, y) of the window: its hull, its cockpit and its lower fin.
ship_at() {
  local x=$1 y=$2
  "$check" "$out/shot.png" 640 480 "$((x + 30)),$((y + 20))=C8D2E6" "$((x + 44)),$((y + 16))=5AAAF0" \
    "$((x + 23)),$((y + 30))=DC3C3C" >/dev/null
}
shot() { import -window "$window" "$out/shot.png" 2>/dev/null; }
# Polls screenshots until the ship shows at (x, y): the game draws at its own pace. A third
# argument is a key pressed again every second meanwhile (the game may still be starting up).
wait_for_ship() {
  for i in $(seq 100); do
    [ -n "${3:-}" ] && [ $((i % 10)) -eq 1 ] && xdotool key "$3"
    shot && ship_at "$1" "$2" && return 0
    sleep 0.1
  done
  echo "real_window: the ship never showed at $1,$2" >&2
  "$check" "$out/shot.png" 640 480 "$(($1 + 30)),$(($2 + 20))=C8D2E6" >&2 || true
  return 1
}

xdotool windowfocus --sync "$window"  # the keys go where the focus is, through XTest
wait_for_ship 160 200 Return  # where a game starts it
cp "$out/shot.png" "$out/start.png"
xdotool keydown Right
wait_for_ship 376 200  # at the right band, where the view starts to scroll instead
xdotool keyup Right
cp "$out/shot.png" "$out/moved.png"
if "$check" "$out/moved.png" 640 480 "190,220=C8D2E6" >/dev/null; then
  echo "real_window: the ship is still at its start" >&2
  exit 1
fi

xdotool key Escape
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
trap - EXIT
code=0
wait "$pid" || code=$?
cat "$out/game.log"
[ "$code" -eq 0 ] || { echo "real_window: the demo ended with $code" >&2; exit 1; }
grep -q "a game begins" "$out/game.log" || { echo "real_window: no game began" >&2; exit 1; }
echo "real_window: the ship showed at its start and flew right; Escape ended the demo"
