#!/usr/bin/env bash
# Installs what is missing, builds the asan preset (clang, address + undefined-behaviour
# sanitizers) and runs every test with ctest, with no display and no audio device.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
xiuxian_install_deps
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan -j "$(nproc)" "$@"
