#!/usr/bin/env bash
# Kills the save store's writer with SIGKILL many more times than the test suite does, and
# checks after every kill that the save file is the old save or the new one.
#
#   scripts/crash-test.sh                    # 2000 kills, the asan build
#   scripts/crash-test.sh 5000 build/release # more kills, another build
set -euo pipefail
kills="${1:-2000}"
build="${2:-build/asan}"
here="$(cd "$(dirname "$0")/.." && pwd)"
binary="$here/$build/tests/store/store_crash_test"
if [[ ! -x "$binary" ]]; then
  cmake --build "$here/$build" --target store_crash_test
fi
LSAN_OPTIONS="print_suppressions=0" "$binary" --kills "$kills" --seed "${SEED:-$RANDOM}"
