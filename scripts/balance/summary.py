"""The balance report over the bot's runs: reads, for each strategy folder, seed-N.json (the
bot's last line) and seed-N/xiuxian.log (its "autoplay: ..." lines), prints per seed the lives
and the stones over the taps, then the realm quantiles, how the lives ended and the median
actions of a life, checks the goals the tables are tuned for, and draws the plots as PNGs.

    python3 summary.py TAPS OUT climb jump     # folders OUT/climb and OUT/jump, seeds found there
"""
import json
import os
import re
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png import line_plot  # noqa: E402

LIFE = re.compile(r"autoplay: life (\d+) (ended|open|left) at tap (\d+): realm (\d+), (\d+) months, (-?\d+) stones, "
                  r"(\d+) taps, (\d+) bought, (\d+) maps chosen")
ACTIONS = re.compile(r"autoplay: life (\d+) actions: equip (\d+), upgrade (\d+), pill (\d+), forge (\d+), sale (\d+), "
                     r"mount (\d+), gift (\d+), advert (\d+), lifespan (\d+); end (.+)$", re.M)
SAMPLE = re.compile(r"autoplay: tap (\d+): month \d+, life (\d+) month (\d+), realm (\d+), stones (-?\d+)")
KINDS = ["equip", "upgrade", "pill", "forge", "sale", "mount", "gift", "advert", "lifespan"]
# What the median life must have used at least once (forge stands for forging or brewing).
NEEDED = ["equip", "upgrade", "pill", "forge", "sale", "mount", "gift"]


def quantiles(values):
    if not values:
        return {}
    v = sorted(values)
    at = lambda q: v[min(len(v) - 1, round(q * (len(v) - 1)))]
    return {"min": v[0], "p10": at(0.1), "p25": at(0.25), "median": statistics.median(v), "p75": at(0.75),
            "p90": at(0.9), "max": v[-1]}


def read_strategy(folder, taps):
    seeds = sorted(int(m[1]) for f in os.listdir(folder) if (m := re.fullmatch(r"seed-(\d+)\.json", f)))
    lives, samples, lines = [], {}, []
    marks = list(range(500, taps + 1, 500))
    for seed in seeds:
        try:
            report = json.loads(open(f"{folder}/seed-{seed}.json").read().strip().splitlines()[-1])
            log = open(f"{folder}/seed-{seed}/xiuxian.log", encoding="utf-8").read()
        except (OSError, ValueError, IndexError) as e:
            lines.append(f"seed {seed:2}: no report ({e})")
            continue
        acts = {int(m[1]): m for m in ACTIONS.finditer(log)}
        these = []
        for m in LIFE.finditer(log):
            a = acts.get(int(m[1]))
            life = {"seed": seed, "life": int(m[1]), "how": m[2], "realm": int(m[4]), "months": int(m[5]),
                    "end": a[11] if a else m[2]}
            for k, kind in enumerate(KINDS):
                life[kind] = int(a[k + 2]) if a else 0
            these.append(life)
        lives += these
        stones, path = {}, []
        for m in SAMPLE.finditer(log):
            tap, _, _, _, st = map(int, m.groups())
            stones[tap] = st
            path.append((tap, st))
        samples[seed] = path
        shown = "  ".join(f"{l['realm']}/{l['months']}{'*' if l['how'] == 'open' else ''}" for l in these)
        lines.append(f"seed {seed:2}: lives {shown:<34} stones {' '.join(str(stones.get(t, '-')) for t in marks)}"
                     f"  errors {report['errors']}")
    return seeds, lives, samples, lines


def table(rows, head):
    out = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    out += ["| " + " | ".join(str(c) for c in r) + " |" for r in rows]
    return "\n".join(out)


def main():
    taps, out, strategies = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
    medians, text = {}, []
    say = lambda s="": (print(s), text.append(s))
    for strategy in strategies:
        folder = f"{out}/{strategy}"
        seeds, lives, samples, lines = read_strategy(folder, taps)
        say(f"## Strategy {strategy}: seeds {seeds[0] if seeds else '-'}–{seeds[-1] if seeds else '-'}, {taps} taps each")
        say()
        say(f"Per seed: realm reached / months lived of each life (* open at the last tap); stones at taps "
            f"{', '.join(map(str, range(500, taps + 1, 500)))}")
        say()
        say("```")
        for line in lines:
            say(line)
        say("```")
        say()
        ended = [l for l in lives if l["how"] == "ended"]
        rows = []
        for name, group in (("ended lives", ended), ("all lives", lives)):
            q = quantiles([l["realm"] for l in group])
            mo = quantiles([l["months"] for l in group])
            if q:
                rows.append([name, len(group), q["min"], q["p10"], q["p25"], q["median"], q["p75"], q["p90"], q["max"],
                             mo["median"]])
        say(table(rows, ["lives", "n", "min", "p10", "p25", "median", "p75", "p90", "max", "median months"]))
        say()
        ends = {}
        for l in lives:
            key = l["end"] if l["how"] == "ended" else "open at the last tap"
            ends[key] = ends.get(key, 0) + 1
        say(table([[k, v] for k, v in sorted(ends.items(), key=lambda kv: -kv[1])], ["how the life ended", "lives"]))
        say()
        act = [[name] + [statistics.median([l[k] for l in group]) if group else "-" for k in KINDS]
               for name, group in (("ended lives", ended), ("all lives", lives))]
        act.append(["total"] + [sum(l[k] for l in lives) for k in KINDS])
        say("Actions per life (median; forge is forging or brewing; advert the free stones and pills adverts):")
        say()
        say(table(act, [""] + KINDS))
        say()
        realms = [l["realm"] for l in ended]
        med = statistics.median(realms) if realms else 0
        # A life still open at the last tap counts where it stands, so lives that outlast the
        # taps cannot hide behind the few that ended.
        med_all = statistics.median([l["realm"] for l in lives]) if lives else 0
        medians[strategy] = med
        if strategy == strategies[0]:
            checks = [
                (f"median ended life between realm 30 and 60 ({med})", 30 <= med <= 60),
                (f"median life, open ones where they stand, between realm 30 and 60 ({med_all})",
                 30 <= med_all <= 60),
                (f"a life reaches realm 70 (best {max([l['realm'] for l in lives] or [0])})",
                 any(l["realm"] >= 70 for l in lives)),
                ("no life reaches realm 90", not any(l["realm"] >= 90 for l in lives)),
            ]
            for k in NEEDED:
                m = statistics.median([l[k] for l in ended]) if ended else 0
                checks.append((f"the median ended life uses {k} ({m})", m >= 1))
            for what, ok in checks:
                say(f"- [{'x' if ok else ' '}] {what}")
            say()
        # The pictures: realm against months lived per life, stones against taps per seed.
        by_life = {}
        for l in lives:
            by_life[(l["seed"], l["life"])] = [(0, 0)]
        for seed in seeds:
            try:
                log = open(f"{folder}/seed-{seed}/xiuxian.log", encoding="utf-8").read()
            except OSError:
                continue
            for m in SAMPLE.finditer(log):
                _, life, month, realm, _ = map(int, m.groups())
                by_life.setdefault((seed, life), [(0, 0)]).append((month, realm))
        for l in lives:
            by_life[(l["seed"], l["life"])].append((l["months"], l["realm"]))
        line_plot(f"{out}/{strategy}-realm-by-month.png", [p for _, p in sorted(by_life.items())],
                  "months lived", "realm", f"realm by month of life, {strategy}", y_max=90, y_step=10)
        line_plot(f"{out}/{strategy}-stones-by-tap.png", [samples[s] for s in seeds if s in samples],
                  "tap", "stones", f"stones held by tap, one line a seed, {strategy}", x_step=500, log_y=True)
        say(f"Plots: {out}/{strategy}-realm-by-month.png, {out}/{strategy}-stones-by-tap.png")
        say()
    if len(strategies) > 1:
        first = strategies[0]
        for other in strategies[1:]:
            ok = medians[other] < medians[first]
            say(f"- [{'x' if ok else ' '}] {other}'s median ended life ({medians[other]}) lower than {first}'s "
                f"({medians[first]})")
    with open(f"{out}/report.md", "w", encoding="utf-8") as f:
        f.write("\n".join(text) + "\n")


main()
