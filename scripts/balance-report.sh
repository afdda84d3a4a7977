#!/usr/bin/env bash
# The balance report: the autoplay bot plays seeds 1 to 20 for 3,000 taps each, once with each
# map strategy (climb: harder maps as the power allows; jump: the hardest map at once). The
# report tells per seed the realm each life reached, the months it lived and the stones over
# the taps, then per strategy the realm quantiles, how the lives ended, the median actions of a
# life on every screen, and whether the goals the tables are tuned for hold
# (scripts/balance/summary.py). It writes report.md and the plots (realm by month of life,
# stones by tap) as PNGs into the output folder.
#
#   scripts/balance-report.sh                      # the release build, into build/balance
#   scripts/balance-report.sh build/asan out 3000  # another build, folder and number of taps
#   SEEDS="1 2 3" scripts/balance-report.sh        # fewer seeds
#   STRATEGIES=climb scripts/balance-report.sh     # one strategy
#   ASSETS=/tmp/tuned scripts/balance-report.sh    # a copy of assets/ with other tables
#   JOBS=2 scripts/balance-report.sh               # runs side by side (default 4)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build/release}"
out="${2:-$here/build/balance}"
taps="${3:-3000}"
seeds="${SEEDS:-$(seq 1 20)}"
strategies="${STRATEGIES:-climb jump}"
assets="${ASSETS:-$here/assets}"
jobs="${JOBS:-4}"
[[ "$build" = /* ]] || build="$here/$build"
if [[ ! -x "$build/xiuxian" ]]; then
  cmake --build "$build" --target xiuxian
fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="print_suppressions=0"
rm -rf "$out"
mkdir -p "$out"

# The seeds run side by side, each in a data directory of its own.
for strategy in $strategies; do
  mkdir -p "$out/$strategy"
  for seed in $seeds; do echo "$strategy $seed"; done
done |
  xargs -P "$jobs" -L 1 sh -c \
    'd="$2/$5"; "$1" --headless --strict --assets "$4" --data-dir "$d/seed-$6" --seed "$6" --now "2024-03-01 09:00:00" \
       --autoplay "$3" --autoplay-strategy "$5" >"$d/seed-$6.json" 2>/dev/null ||
       echo "$5 seed $6: xiuxian ended with status $?" >&2' \
    _ "$build/xiuxian" "$out" "$taps" "$assets"

# shellcheck disable=SC2086
python3 "$here/scripts/balance/summary.py" "$taps" "$out" $strategies
echo "report: $out/report.md"
