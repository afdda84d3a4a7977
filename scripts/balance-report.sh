#!/usr/bin/env bash
# The balance report: the autoplay bot plays seeds 1 to 20 for 3,000 taps each, and the report
# tells per seed the realm each life reached, the months it lived and the stones over the taps,
# then the spread over all lives. With gnuplot installed it also draws the realm reached against
# the months lived, one line per life, into a PNG; without it the data file for the plot stays.
#
#   scripts/balance-report.sh                      # the release build, into build/balance
#   scripts/balance-report.sh build/asan out 3000  # another build, folder and number of taps
#   SEEDS="1 2 3" scripts/balance-report.sh        # fewer seeds
#   ASSETS=/tmp/tuned scripts/balance-report.sh    # a copy of assets/ with other tables
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build/release}"
out="${2:-$here/build/balance}"
taps="${3:-3000}"
seeds="${SEEDS:-$(seq 1 20)}"
assets="${ASSETS:-$here/assets}"
[[ "$build" = /* ]] || build="$here/$build"
if [[ ! -x "$build/xiuxian" ]]; then
  cmake --build "$build" --target xiuxian
fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="suppressions=$here/tests/lsan.supp:print_suppressions=0"
rm -rf "$out"
mkdir -p "$out"

# The seeds run side by side, each in a data directory of its own.
for seed in $seeds; do echo "$seed"; done |
  xargs -P "$(nproc)" -I{} sh -c \
    '"$1" --headless --strict --assets "$4" --data-dir "$2/seed-{}" --seed {} --now "2024-03-01 09:00:00" \
       --autoplay "$3" >"$2/seed-{}.json" 2>/dev/null || echo "seed {}: xiuxian ended with status $?" >&2' \
    _ "$build/xiuxian" "$out" "$taps" "$assets"

python3 - "$out" "$taps" $seeds <<'PY'
import json, re, statistics, sys
out, taps, seeds = sys.argv[1], int(sys.argv[2]), [int(s) for s in sys.argv[3:]]
life_re = re.compile(r"autoplay: life (\d+) (ended|open|left) at tap (\d+): realm (\d+), (\d+) months, (-?\d+) stones, "
                     r"\d+ taps, (\d+) bought, (\d+) maps chosen")
sample_re = re.compile(r"autoplay: tap (\d+): month \d+, life (\d+) month (\d+), realm (\d+), stones (-?\d+)")
marks = [t for t in range(500, taps + 1, 500)]
lives, plot = [], []
print(f"{taps} taps a seed; lives: realm reached / months lived (* still open at the end); stones at taps {', '.join(map(str, marks))}")
for seed in seeds:
    try:
        report = json.loads(open(f"{out}/seed-{seed}.json").read().strip().splitlines()[-1])
        log = open(f"{out}/seed-{seed}/xiuxian.log", encoding="utf-8").read()
    except (OSError, ValueError, IndexError) as e:
        print(f"seed {seed:2}: no report ({e})")
        continue
    found = list(life_re.finditer(log))
    these = [(int(m[4]), int(m[5]), m[2] == "open") for m in found]
    lives += [(seed,) + l for l in these]
    bought, maps = sum(int(m[7]) for m in found), sum(int(m[8]) for m in found)
    stones = {}
    for m in sample_re.finditer(log):
        tap, life, month, realm, st = map(int, m.groups())
        stones[tap] = st
        plot.append((seed, life, month, realm))
    shown = "  ".join(f"{r}/{mo}{'*' if o else ''}" for r, mo, o in these)
    print(f"seed {seed:2}: lives {shown:<40} stones {' '.join(str(stones.get(t, '-')) for t in marks)}"
          f"  bought {bought}, maps chosen {maps}, errors {report['errors']}")
if lives:
    realms = [r for _, r, _, _ in lives]
    ended = [r for _, r, _, o in lives if not o]
    months = [m for _, _, m, o in lives if not o]
    print(f"lives: {len(lives)} ({len(ended)} ended); realm reached: median {statistics.median(realms)}, "
          f"lowest {min(realms)}, highest {max(realms)}; lives reaching 30: {sum(r >= 30 for r in realms)}, "
          f"60: {sum(r >= 60 for r in realms)}")
    if ended:
        print(f"ended lives: median realm {statistics.median(ended)}, median months lived {statistics.median(months)}")
with open(f"{out}/realm-by-month.dat", "w") as f:
    f.write("# seed life month_of_life realm, one block per life\n")
    last = None
    for seed, life, month, realm in plot:
        if last and last != (seed, life):
            f.write("\n\n")
        last = (seed, life)
        f.write(f"{seed} {life} {month} {realm}\n")
PY

if command -v gnuplot >/dev/null; then
  gnuplot <<GP
set terminal pngcairo size 1200,800
set output "$out/realm-by-month.png"
set title "Realm reached against months lived (one line per life, $taps taps a seed)"
set xlabel "months lived"
set ylabel "realm"
set key off
set grid
plot "$out/realm-by-month.dat" using 3:4 with lines lw 1
GP
  echo "plot: $out/realm-by-month.png"
else
  echo "no gnuplot here: the plot's data is in $out/realm-by-month.dat"
fi
