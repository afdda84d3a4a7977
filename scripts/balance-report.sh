#!/usr/bin/env bash
# The balance report: the autoplay bot plays seeds 1 to 20 for 3,000 taps each, and the report
# tells per seed the realm each life reached, the months it lived and the stones over the taps,
# then the spread over all lives. It draws the realm reached against the months lived, one line
# per life, into a PNG: with gnuplot when it is installed, else with a small writer of its own.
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
export LSAN_OPTIONS="print_suppressions=0"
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
lives, plot, ends = [], [], {}
print(f"{taps} taps a seed; lives: realm reached / months lived (* still open at the end); stones at taps {', '.join(map(str, marks))}")
for seed in seeds:
    try:
        report = json.loads(open(f"{out}/seed-{seed}.json").read().strip().splitlines()[-1])
        log = open(f"{out}/seed-{seed}/xiuxian.log", encoding="utf-8").read()
    except (OSError, ValueError, IndexError) as e:
        print(f"seed {seed:2}: no report ({e})")
        continue
    found = list(life_re.finditer(log))
    for m in found:
        ends[(seed, int(m[1]))] = (int(m[5]), int(m[4]))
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
    # Each life from its start to where it ended (or stood at the last tap).
    by_life = {}
    for seed, life, month, realm in plot:
        by_life.setdefault((seed, life), [(0, 0)]).append((month, realm))
    for key, end in ends.items():
        by_life.setdefault(key, [(0, 0)]).append(end)
    for (seed, life), points in sorted(by_life.items()):
        f.write("".join(f"{seed} {life} {month} {realm}\n" for month, realm in points) + "\n\n")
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
  # Without gnuplot the same picture comes from a small PNG writer of the standard library.
  python3 - "$out/realm-by-month.dat" "$out/realm-by-month.png" <<'PY'
import struct, zlib, sys
# Draws realm-by-month.dat as a PNG with nothing but the standard library: axes, a grid,
# tick numbers, two axis words and one coloured line per life.
GLYPHS = {  # 5 x 7, rows top to bottom
    "0": "01110 10001 10011 10101 11001 10001 01110", "1": "00100 01100 00100 00100 00100 00100 01110",
    "2": "01110 10001 00001 00010 00100 01000 11111", "3": "11110 00001 00001 01110 00001 00001 11110",
    "4": "00010 00110 01010 10010 11111 00010 00010", "5": "11111 10000 11110 00001 00001 10001 01110",
    "6": "00110 01000 10000 11110 10001 10001 01110", "7": "11111 00001 00010 00100 01000 01000 01000",
    "8": "01110 10001 10001 01110 10001 10001 01110", "9": "01110 10001 10001 01111 00001 00010 01100",
    "a": "00000 00000 01110 00001 01111 10001 01111", "d": "00001 00001 01101 10011 10001 10001 01111",
    "e": "00000 00000 01110 10001 11111 10000 01110", "h": "10000 10000 10110 11001 10001 10001 10001",
    "i": "00100 00000 01100 00100 00100 00100 01110", "l": "01100 00100 00100 00100 00100 00100 01110",
    "m": "00000 00000 11010 10101 10101 10001 10001", "n": "00000 00000 10110 11001 10001 10001 10001",
    "o": "00000 00000 01110 10001 10001 10001 01110", "r": "00000 00000 10110 11001 10000 10000 10000",
    "s": "00000 00000 01111 10000 01110 00001 11110", "t": "01000 01000 11100 01000 01000 01001 00110",
    "v": "00000 00000 10001 10001 10001 01010 00100", " ": "00000 00000 00000 00000 00000 00000 00000",
}
def main(dat, png):
    lives, cur = [], []
    for line in open(dat):
        if line.startswith("#"):
            continue
        if not line.strip():
            if cur: lives.append(cur); cur = []
            continue
        _, _, m, r = map(int, line.split())
        cur.append((m, r))
    if cur: lives.append(cur)
    W, H, L, R, T, B = 1000, 640, 80, 30, 30, 70
    px = bytearray(b"\xff" * (W * H * 3))
    def dot(x, y, c):
        if 0 <= x < W and 0 <= y < H:
            i = (y * W + x) * 3; px[i:i + 3] = bytes(c)
    def line(x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for k in range(n + 1):
            dot(round(x0 + (x1 - x0) * k / n), round(y0 + (y1 - y0) * k / n), c)
    def text(s, x, y, scale=2, c=(0, 0, 0)):
        for ch in s:
            for row, bits in enumerate(GLYPHS.get(ch, GLYPHS[" "]).split()):
                for col, b in enumerate(bits):
                    if b == "1":
                        for dy in range(scale):
                            for dx in range(scale): dot(x + col * scale + dx, y + row * scale + dy, c)
            x += 6 * scale
    mmax = max([m for l in lives for m, _ in l] + [100])
    mmax = ((mmax + 499) // 500) * 500
    rmax = 90
    X = lambda m: L + round((W - L - R) * m / mmax)
    Y = lambda r: H - B - round((H - T - B) * r / rmax)
    for r in range(0, rmax + 1, 10):
        line(L, Y(r), W - R, Y(r), (225, 225, 225)); text(str(r), L - 12 * len(str(r)) - 8, Y(r) - 7)
    for m in range(0, mmax + 1, 500):
        line(X(m), T, X(m), H - B, (225, 225, 225)); text(str(m), X(m) - 6 * len(str(m)), H - B + 10)
    line(L, T, L, H - B, (0, 0, 0)); line(L, H - B, W - R, H - B, (0, 0, 0))
    text("months lived", (W - 12 * 12) // 2, H - 28); text("realm", 8, 8)
    colours = [(31, 119, 180), (255, 127, 14), (44, 160, 44), (214, 39, 40), (148, 103, 189), (140, 86, 75),
               (227, 119, 194), (127, 127, 127), (188, 189, 34), (23, 190, 207)]
    for k, pts in enumerate(lives):
        c = colours[k % len(colours)]
        for (m0, r0), (m1, r1) in zip(pts, pts[1:]):
            line(X(m0), Y(r0), X(m1), Y(r1), c)
    raw = b"".join(b"\x00" + bytes(px[y * W * 3:(y + 1) * W * 3]) for y in range(H))
    chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
    with open(png, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
main(sys.argv[1], sys.argv[2])
PY
  echo "plot: $out/realm-by-month.png (gnuplot is not installed; drawn without it)"
fi
