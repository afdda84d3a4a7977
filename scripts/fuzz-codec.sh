#!/usr/bin/env bash
# Fuzzes the save decoder: scripts/fuzz-codec.sh [SECONDS] [FUZZER]
# SECONDS defaults to 600; FUZZER to build/asan/fuzz/fuzz_save_decoder, built first if missing.
# The corpus starts from the reference streams in tests/fixtures/nrbf and lives in a temporary
# directory; an input that crashes is kept as crash-* in the current directory, and the run
# fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-600}"
fuzzer="${2:-$root/build/asan/fuzz/fuzz_save_decoder}"
seeds="$root/tests/fixtures/nrbf"

if [ ! -x "$fuzzer" ]; then
  cmake --preset asan -S "$root" >/dev/null
  cmake --build "$root/build/asan" --target fuzz_save_decoder
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
cp "$seeds"/*.bin "$work/corpus/"

# Leaks count as failures (a cyclic graph left behind would be one); the largest seed sets the
# input size.
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" \
  "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=131072 \
  -print_final_stats=1 -artifact_prefix="$PWD/" "$work/corpus"
