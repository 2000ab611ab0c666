#!/usr/bin/env bash
# The first game's long run in the sanitizer build: random input (arrow keys, clicks, colour
# changes, Alt-Enter, error boxes) for 20,000 frames on the headless desktop, then the same input
# for 2,000 frames, each under AddressSanitizer and UndefinedBehaviorSanitizer with a 1 MB
# quarantine, away from any X display (which changes what the system's libraries load). Fails on
# any sanitizer report, or when the long run needs more than twice the short run's peak memory
# (memory that grows with the frames is a leak, whatever the leak checker says).
#   bash scripts/soak.sh [seed]
# scripts/test.sh, which has just built the same tree, sets VANTOR_SOAK_BUILT=1 to skip the build.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seed=${1:-1}
long=20000
short=2000
build=$root/build/sanitize
game=$build/bin/vantor_first_game

if [ "${VANTOR_SOAK_BUILT:-}" != 1 ]; then
  bash "$root/scripts/install-deps.sh"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTOR_SANITIZE=ON -DVANTOR_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)" --target vantor_first_game vantor_plane
fi

# One step every 1 to 8 frames, never one that ends the game (Escape, q, the close box).
script() {
  RANDOM=$seed
  local frame=2 steps=() kinds=(left right up down left right up down "type c" click move alt-enter "type e")
  while [ "$frame" -lt "$long" ]; do
    local kind=${kinds[RANDOM % ${#kinds[@]}]}
    case $kind in
      click | move) steps+=("$frame:$kind $((RANDOM % 640)) $((RANDOM % 480))") ;;
      alt-enter | "type e") [ $((RANDOM % 6)) -eq 0 ] && steps+=("$frame:$kind") ;;
      *) steps+=("$frame:$kind") ;;
    esac
    frame=$((frame + 1 + RANDOM % 8))
  done
  local IFS=';'
  echo "${steps[*]}"
}
input=$(script)

export ASAN_OPTIONS="quarantine_size_mb=1:detect_leaks=1:abort_on_error=0:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Peak resident memory in kB of one run of frames frames; the run must end cleanly. A sanitizer
# report halts the run (halt_on_error, -fno-sanitize-recover) or fails its exit (the leak check).
# The caller keeps what run prints, so what goes wrong is told on stderr.
run() {
  local frames=$1
  env -u DISPLAY VANTOR_DRIVER=headless VANTOR_REGISTRY_DIR="$out/registry-$frames" /usr/bin/time -f "%M" -o "$out/peak-$frames" \
    "$game" --windowed --frames "$frames" --png "$out/last-$frames.png" --script "$input" >"$out/log-$frames" 2>&1 || {
    if grep -q -E "ERROR: (Address|Leak)Sanitizer|runtime error:" "$out/log-$frames"; then
      echo "soak: the sanitizers reported in the run of $frames frames:"; grep -m5 -A20 -E "ERROR|runtime error" "$out/log-$frames"
    else
      echo "soak: the run of $frames frames failed:"; tail -40 "$out/log-$frames"
    fi >&2
    exit 1; }
  grep -q "stopped after $frames frames" "$out/log-$frames" || {
    { echo "soak: the run of $frames frames ended early"; tail "$out/log-$frames"; } >&2
    exit 1; }
  cat "$out/peak-$frames"
}

start=$(date +%s)
peakShort=$(run $short)
peakLong=$(run $long)
seconds=$(( $(date +%s) - start ))
boxes=$(grep -c "the error box was answered" "$out/log-$long" || true)
switches=$(grep -c "surfaces rebuilt, now" "$out/log-$long" || true)
echo "soak: seed $seed, $long frames with $switches switches and $boxes error boxes, no sanitizer report ($seconds s)"
echo "soak: peak memory $((peakShort / 1024)) MB at $short frames, $((peakLong / 1024)) MB at $long frames (x$(awk "BEGIN { printf \"%.2f\", $peakLong / $peakShort }"))"
if [ "$peakLong" -gt $((2 * peakShort)) ]; then
  echo "soak: the long run needs more than twice the short run's memory"
  exit 1
fi
