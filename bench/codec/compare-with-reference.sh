#!/usr/bin/env bash
# The codec's figures beside the reference formatter's on the same files:
#   bench/codec/compare-with-reference.sh [BUILD_DIR]     (default build/release)
# Writes the sample saves of 1, 10 and 50 lives, runs the codec benchmark and the reference
# program's bench-file on each (three runs, median), and prints bytes, MB/s and the ratios. The
# machine's other work moves both sides; run it on a quiet machine and more than once.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/release}"
bench="$build/bench/codec/codec_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target codec_bench)" >&2; exit 1; }
command -v mcs >/dev/null && command -v mono >/dev/null ||
  { echo "mcs and mono are needed for the reference formatter (scripts/deps.sh)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The runtime's own formatter over our C# record classes; the assembly must be named xiuxian.
reference="$work/xiuxian.exe"
mcs -nologo -r:System.Numerics.dll "-out:$reference" "$root"/tests/formatter/*.cs
"$bench" --write-samples "$work" >/dev/null
for lives in 1 10 50; do
  for run in 1 2 3; do mono "$reference" bench-file "$work/lives-$lives.bin" 5; done > "$work/reference-$lives.json"
done
"$bench" --benchmark_format=json --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  > "$work/codec.json"

python3 - "$work" <<'PY'
import json, statistics, sys
work = sys.argv[1]
codec = {b["run_name"]: b for b in json.load(open(f"{work}/codec.json"))["benchmarks"]
         if b.get("aggregate_name") == "median"}
def ms(name):
    b = codec[name]
    return b["real_time"] * {"ms": 1, "us": 1e-3, "ns": 1e-6}[b["time_unit"]]
print(f"{'lives':>5} {'bytes':>10} | {'decode ms':>9} {'MB/s':>6} {'ref ms':>7} {'x':>5} | "
      f"{'encode ms':>9} {'MB/s':>6} {'ref ms':>7} {'x':>5}")
for lives in (1, 10, 50):
    runs = [json.loads(line) for line in open(f"{work}/reference-{lives}.json")]
    size = runs[0]["bytes"]
    ref_decode = statistics.median(r["decode_ms"] for r in runs)
    ref_encode = statistics.median(r["encode_ms"] for r in runs)
    decode, encode = ms(f"Decode/{lives}"), ms(f"Encode/{lives}")
    mbps = lambda t: size / t / 1e3
    print(f"{lives:>5} {size:>10} | {decode:9.3f} {mbps(decode):6.0f} {ref_decode:7.2f} {ref_decode / decode:5.1f} | "
          f"{encode:9.3f} {mbps(encode):6.0f} {ref_encode:7.2f} {ref_encode / encode:5.1f}")
print()
for lives in (1, 50):
    w = codec[f"Write/{lives}/iterations:40/real_time"]
    print(f"{lives:>2} lives: durable {w['durable_ms']:.2f} ms, raw {w['raw_ms']:.2f} ms "
          f"(durable/raw {w['durable_ms'] / w['raw_ms']:.2f}), overwrite in place {w['overwrite_ms']:.2f} ms")
PY
