#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: an optimised build, and a Debug
# build with AddressSanitizer and UndefinedBehaviorSanitizer; then the first game's long run in the
# sanitizer build (scripts/soak.sh). Window tests run on an X display:
# the one in DISPLAY, or an Xvfb server this script starts and stops.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/install-deps.sh"

jobs=$(nproc)
xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    export DISPLAY=":$n"
    break
  done
  echo "Started Xvfb on $DISPLAY for the window tests"
fi

# Leaks inside the system's X11 and SDL libraries are theirs, not ours.
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"

build_and_test() {
  local dir=$1; shift
  echo "=== $(basename "$dir"): configure, build, test"
  cmake -S "$root" -B "$dir" -G Ninja -DVANTOR_BUILD_BENCH=OFF "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300
}

build_and_test "$root/build/release" -DCMAKE_BUILD_TYPE=Release
build_and_test "$root/build/sanitize" -DCMAKE_BUILD_TYPE=Debug -DVANTOR_SANITIZE=ON

# The first game's long run with random input in the sanitizer build: no report, no growth.
VANTOR_SOAK_BUILT=1 bash "$root/scripts/soak.sh"
