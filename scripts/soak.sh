#!/usr/bin/env bash
# A long soak of the autoplay bot: it plays TAPS taps through the buttons under --strict (the
# first data error ends the run with status 3), then the save is checked with xiuxian-save.
# Every seed gets a fresh data directory, kept when something fails.
#
#   scripts/soak.sh                          # 100,000 taps, seed 1, the asan build
#   scripts/soak.sh 20000 build/release 7 8  # fewer taps, another build, seeds 7 and 8
set -euo pipefail
taps="${1:-100000}"
build="${2:-build/asan}"
shift $(( $# > 2 ? 2 : $# ))
seeds=("${@:-1}")
here="$(cd "$(dirname "$0")/.." && pwd)"
[[ "$build" = /* ]] || build="$here/$build"
if [[ ! -x "$build/xiuxian" || ! -x "$build/xiuxian-save" ]]; then
  cmake --build "$build" --target xiuxian xiuxian-save
fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="print_suppressions=0"

status=0
for seed in "${seeds[@]}"; do
  dir="$(mktemp -d "${TMPDIR:-/tmp}/xiuxian-soak-$seed-XXXXXX")"
  set +e
  report="$("$build/xiuxian" --headless --strict --data-dir "$dir" --seed "$seed" --autoplay "$taps" 2>"$dir/stderr.txt")"
  code=$?
  set -e
  echo "seed $seed: $report"
  if [[ $code -ne 0 ]]; then
    echo "seed $seed: xiuxian ended with status $code; its log and save are in $dir" >&2
    tail -n 30 "$dir/stderr.txt" >&2
    status=1
    continue
  fi
  if ! check="$("$build/xiuxian-save" check "$dir/cd.txt")"; then
    echo "seed $seed: the save does not check: $check; kept in $dir" >&2
    status=1
    continue
  fi
  echo "seed $seed: save $check"
  rm -rf "$dir"
done
exit $status
