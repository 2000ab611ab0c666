#!/usr/bin/env bash
# Installs what is missing, builds the engine and runs its example program: in a real window where
# a display exists, headless otherwise (then its last frame is saved as a PNG).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/release" -j "$(nproc)" --target vantor_test_pattern
exec "$root/build/release/bin/vantor_test_pattern" "$@"
