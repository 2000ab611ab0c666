#!/usr/bin/env bash
# The first game's long run in the sanitizer build: a recording of random input (arrow keys, clicks,
# colour changes, Alt-Enter, error boxes answered by Enter) for some 20,000 frames, made for the
# seed by vantor_make_recording and replayed on the headless desktop (VANTOR_REPLAY), then one of
# the same input for some 2,000 frames, each under AddressSanitizer and UndefinedBehaviorSanitizer
# with a 1 MB quarantine, away from any X display (which changes what the system's libraries
# load). Each recording ends with Escape. Fails on any sanitizer report, on a run that does not end
# cleanly by that Escape, or when the long run needs more than twice the short run's peak memory
# (memory that grows with the frames is a leak, whatever the leak checker says). Then the demo game
# for some 10,000 frames of random flying the same way: games started, flown, paused and lost, the
# names of best scores kept, until Escape.
#   bash scripts/soak.sh [seed]
# scripts/test.sh, which has just built the same tree, sets VANTOR_SOAK_BUILT=1 to skip the build.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seed=${1:-1}
long=20000
short=2000
build=$root/build/sanitize
game=$build/bin/vantor_first_game
demo=$build/bin/vantor_demo
demoFrames=10000

if [ "${VANTOR_SOAK_BUILT:-}" != 1 ]; then
  bash "$root/scripts/install-deps.sh"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTOR_SANITIZE=ON -DVANTOR_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)" --target vantor_first_game vantor_demo vantor_plane vantor_make_recording
fi

# The timed inputs of some frames frames: one input every 1 to 8 frames, never one that ends the
# game before the Escape at the end. The first frame begins at 1001 ms; then a frame takes 21 ms
# in a window and 1 ms in full screen, where frames follow each other at once. A visit to full
# screen is two Alt-Enters 600 to 700 ms apart (the game takes an Alt-Enter within half a second
# of a switch for the press that made it) with only keys between them: whatever took the game's
# keyboard away (an error box can) takes both, so the game is back in its window after each visit.
# An error box is answered by Enter a millisecond later; no frame passes while it is open.
inputs() {
  local frames=$1
  RANDOM=$seed
  local frame=2 ms=1043 kinds=(left right up down left right up down "type c" click move alt-enter "type e")
  local keys=(left right up down "type c")
  while [ "$frame" -lt "$frames" ]; do
    local kind=${kinds[RANDOM % ${#kinds[@]}]}
    case $kind in
      # Inside the game's picture: in a window its client area starts at 3,25 on the screen.
      click | move) echo "$ms $kind $((RANDOM % 640 + 3)) $((RANDOM % 480 + 25))" ;;
      alt-enter)
        if [ $((RANDOM % 6)) -eq 0 ]; then
          local from=$ms back=$((ms + 600 + RANDOM % 100))
          echo "$ms alt-enter"
          ms=$((ms + 1 + RANDOM % 8))
          while [ "$ms" -lt "$back" ]; do
            local key=${keys[RANDOM % ${#keys[@]}]}
            [ "$key" = "type c" ] && echo "$ms type c" || echo "$ms key $key"
            ms=$((ms + 1 + RANDOM % 8))
          done
          echo "$back alt-enter"
          frame=$((frame + back - from))
          ms=$back
        fi ;;
      "type e") [ $((RANDOM % 6)) -eq 0 ] && { echo "$ms type e"; echo "$((ms + 1)) key enter"; ms=$((ms + 1)); } ;;
      "type c") echo "$ms type c" ;;
      *) echo "$ms key $kind" ;;
    esac
    local step=$((1 + RANDOM % 8))
    frame=$((frame + step))
    ms=$((ms + step * 21))
  done
  echo "$ms key esc"
}

# The demo's timed inputs for some frames frames (a frame takes some 21 ms in its window): Enter
# or Space now and then (they start a game on the title and keep the name of a best score), the
# arrows held for a while, the mouse held down somewhere, 'p' pressed twice, never Escape before
# the end.
demo_inputs() {
  local frames=$1
  RANDOM=$seed
  local ms=2000 end=$((1000 + frames * 21))
  local arrows=(left right up down right right)
  echo "seed $seed"
  while [ "$ms" -lt "$end" ]; do
    case $((RANDOM % 8)) in
      0) echo "$ms key enter" ;;
      1) echo "$ms key space" ;;
      2) echo "$ms key 80"; echo "$((ms + 300 + RANDOM % 900)) key 80"; ms=$((ms + 1300)) ;;
      3) echo "$ms move $((RANDOM % 640 + 3)) $((RANDOM % 480 + 25))"; echo "$((ms + 1)) button down"
         echo "$((ms + 200 + RANDOM % 1500)) button up"; ms=$((ms + 1800)) ;;
      *) local key=${arrows[RANDOM % ${#arrows[@]}]} hold=$((100 + RANDOM % 1500))
         echo "$ms down $key"; echo "$((ms + hold)) up $key"; ms=$((ms + hold)) ;;
    esac
    ms=$((ms + 20 + RANDOM % 400))
  done
  echo "$ms key esc"
}

export ASAN_OPTIONS="quarantine_size_mb=1:detect_leaks=1:abort_on_error=0:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Peak resident memory in kB of one replay of some frames frames; the run must end cleanly. A
# sanitizer report halts the run (halt_on_error, -fno-sanitize-recover) or fails its exit (the leak
# check). The caller keeps what run prints, so what goes wrong is told on stderr.
# run <frames> [<program> <inputs>]: the first game unless told otherwise.
run() {
  local frames=$1 program=${2:-$game} make=${3:-inputs}
  "$make" "$frames" | "$build/bin/vantor_make_recording" - "$out/$frames.recording"
  env -u DISPLAY VANTOR_REPLAY="$out/$frames.recording" VANTOR_REGISTRY_DIR="$out/registry-$frames" \
    /usr/bin/time -f "%M" -o "$out/peak-$frames" "$program" >"$out/log-$frames" 2>&1 || {
    if grep -q -E "ERROR: (Address|Leak)Sanitizer|runtime error:" "$out/log-$frames"; then
      echo "soak: the sanitizers reported in the run of $frames frames:"; grep -m5 -A20 -E "ERROR|runtime error" "$out/log-$frames"
    else
      echo "soak: the run of $frames frames failed:"; tail -40 "$out/log-$frames"
    fi >&2
    exit 1; }
  grep -q "stopped after" "$out/log-$frames" || {
    { echo "soak: the run of $frames frames did not end as the game ends"; tail "$out/log-$frames"; } >&2
    exit 1; }
  cat "$out/peak-$frames"
}

start=$(date +%s)
peakShort=$(run $short)
peakLong=$(run $long)
seconds=$(( $(date +%s) - start ))
boxes=$(grep -c "the error box was answered" "$out/log-$long" || true)
switches=$(grep -c "surfaces rebuilt, now" "$out/log-$long" || true)
played=$(grep -o "stopped after [0-9]* frames" "$out/log-$long" | grep -o "[0-9]*")
echo "soak: seed $seed, $played frames with $switches switches and $boxes error boxes, no sanitizer report ($seconds s)"
echo "soak: peak memory $((peakShort / 1024)) MB at $short frames, $((peakLong / 1024)) MB at $long frames (x$(awk "BEGIN { printf \"%.2f\", $peakLong / $peakShort }"))"
if [ "$peakLong" -gt $((2 * peakShort)) ]; then
  echo "soak: the long run needs more than twice the short run's memory"
  exit 1
fi

start=$(date +%s)
peakDemo=$(run $demoFrames "$demo" demo_inputs)
seconds=$(( $(date +%s) - start ))
played=$(grep -o "stopped after [0-9]* frames" "$out/log-$demoFrames" | grep -o "[0-9]*")
games=$(grep -c "a game begins" "$out/log-$demoFrames" || true)
names=$(grep -c "new high score" "$out/log-$demoFrames" || true)
echo "soak: demo, seed $seed, $played frames, $games games, $names new high scores, no sanitizer report ($seconds s, peak memory $((peakDemo / 1024)) MB)"
if [ "$played" -lt $demoFrames ]; then
  echo "soak: the demo played fewer than $demoFrames frames"
  exit 1
fi
