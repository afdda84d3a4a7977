"""Rough Monte-Carlo of the main loop over the authored tables (scratch, for tuning).

Not the game: it follows the rules closely enough to see the curve of realm against
months, the qi income per month on each map, deaths and stones.
"""
import math, random, sys, json, statistics, collections
import xml.etree.ElementTree as ET
from model import *

D = sys.argv[1] if len(sys.argv) > 1 and not sys.argv[1].startswith("-") else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "xml")
ARGS = set(a for a in sys.argv[1:] if a.startswith("-"))
INV = "--inv" in ARGS          # the player uses the inventory (equip, pills, alchemy, merchant)

def load(name):
    return ET.parse(f"{D}/{name}.xml").getroot()

MAPS = []
for m in load("地图"):
    a = m.attrib
    lo, hi = map(int, a["怪物战斗力"].split("-"))
    probs = [float(a[k]) for k in "药草概率 矿石概率 天地灵气概率 功法概率 秘境概率 商人概率 中立怪概率 敌对怪概率".split()]
    lords = [(l.attrib["名称"], int(l.attrib["战斗力"]), int(l.attrib["天地灵气"]), int(l.attrib["灵石"])) for l in m] if a["领主"] == "1" else []
    MAPS.append(dict(i=int(a["索引"]), level=int(a["参考等级"]), lo=lo, hi=hi, probs=probs, lords=lords))
MON = []
for m in load("怪物"):
    a = m.attrib
    lo, hi = map(int, a["战斗力范围"].split("-"))
    MON.append(dict(lo=lo, hi=hi, qi=int(a["天地灵气"]), st=int(a["灵石"])))
REALM = [dict(q=int(r.attrib["天地灵气"]), p=int(r.attrib["战斗力"]), y=int(r.attrib["年龄"])) for r in load("修为")]
ITEMS = {}
BYKIND = collections.defaultdict(list)
for cat in load("道具"):
    kind = int(cat.attrib["索引"])
    for it in cat:
        a = it.attrib
        d = dict(kind=kind, idx=int(a["索引"]), level=int(a["等级"]), power=int(a.get("战斗力", 0)),
                 value=int(a["价值"]), sub=int(a.get("类型", 0)), qi=int(a.get("天地灵气", 0)))
        ITEMS[d["idx"]] = d
        BYKIND[kind].append(d)
MOUNTS = [(m.attrib["名称"], int(m.attrib["价格"]), float(m.attrib["逃跑概率"])) for m in load("坐骑")]

LV_P = [0.5, 0.25, 0.15, 0.07, 0.02, 0.007, 0.002, 0.0006, 0.0002, 0.0001]
LV_M = [1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 7.0, 10.0]
LV_R = [1, 2, 4, 6, 10, 15, 20, 30, 50, 100]
CRIT_P = [0.001, 0.004, 0.015, 0.08, 0.15, 0.25]
CRIT_N = [100, 20, 10, 5, 3, 2]
CRACK = [0.10, 0.09, 0.08, 0.07, 0.06, 0.05, 0.04, 0.03, 0.02, 0.01]
FORT_L = [0.1, 0.2, 0.5, 0.15, 0.035, 0.01, 0.003, 0.0015, 0.0004, 0.0001]
FORT_N = QI_CARD

R = random.Random()

def level_step(v):
    r = R.random()
    for lim, d in ((0.5, 0), (0.75, 1), (0.9, 2), (0.98, 3), (0.995, 4), (0.999, 5)):
        if r <= lim:
            return v + d
    return v + 6

def pick_ladder(ps):
    x, s = R.random(), 0.0
    for i, p in enumerate(ps):
        s += p
        if x <= s:
            return i
    return None

def blow(p):
    return int(math.ceil(max(0, p) * 0.1))


class Life:
    def __init__(self, stats):
        self.t = stats
        self.talent = R.randint(10, 80) + 11
        self.con = R.randint(10, 80) + 10
        self.luck = R.randint(10, 80)
        self.sk = {k: R.randint(10, 80) for k in ("智慧", "阵法", "种植", "采矿", "炼丹", "炼器")}
        self.realm = 0
        self.base = REALM[0]["p"]
        self.qi = 0
        self.stones = 0
        self.fortune = 0
        self.cap = int(10000 / self.luck)
        self.age = 1
        self.map = 0
        self.revived = False
        self.dead = False
        self.mount = 0
        self.bag = collections.Counter()
        self.gear = {}  # idx -> [power, exp, bar]
        t = R.randint(0, 6)
        self.put(100, 1)
        self.put(t, 1)
        self.wep, self.tec = 100, t
        self.cur = self.full()
        self.lords = {i: list(m["lords"]) for i, m in enumerate(MAPS)}

    # ---- inventory
    def put(self, idx, n):
        it = ITEMS[idx]
        if it["kind"] <= 1:
            g = self.gear.get(idx)
            if g is None:
                g = self.gear[idx] = [it["power"], -1, 5]
            g[1] += n
            while g[1] >= g[2]:
                g[1] -= g[2]
                g[0] = math.ceil(g[0] * 1.1)
                g[2] = math.ceil(g[2] * 1.2)
        else:
            self.bag[idx] += n

    def full(self):
        w = self.gear[self.wep][0] if self.wep in self.gear else 0
        t = self.gear[self.tec][0] if self.tec in self.gear else 0
        return w + t + math.ceil(self.base * self.con / 100)

    def need(self):
        return int(math.floor(REALM[self.realm]["q"] * 100.0 / self.talent))

    def gain_qi(self, q):
        self.t["qi_map%d" % self.map] += q
        self.qi += q
        while self.realm < 90 and self.qi >= self.need():
            self.qi -= self.need()
            self.realm += 1
            self.cur = min(self.cur, self.full()) + REALM[self.realm]["p"]
            self.base += REALM[self.realm]["p"]
            self.t["realm_month"].append((self.age, self.realm))

    def month(self):
        self.age += 1
        self.t["months"] += 1
        self.t["m_map%d" % self.map] += 1
        self.fortune = min(self.fortune, self.cap) + 1
        if self.fortune >= self.cap:
            self.fortune = 0
            for _ in range(10):
                ty = pick_ladder([0.4, 0.3, 0.3])
                lv = pick_ladder(FORT_L)
                lv = 9 if lv is None else lv
                n = FORT_N[lv]
                if ty == 2:
                    self.stones += n
                    self.t['st_map%d' % self.map] += n
                elif ty == 1:
                    self.gain_qi(n)
                    self.t["qi_fortune"] += n
                else:
                    cands = [it for it in ITEMS.values() if it["level"] == lv + 1]
                    self.put(R.choice(cands)["idx"], 1)
        if INV:
            self.manage()

    def manage(self):
        # equip the strongest gear, refine materials, eat qi pills, heal when hurt
        ws = [i for i in self.gear if ITEMS[i]["kind"] == 1]
        ts = [i for i in self.gear if ITEMS[i]["kind"] == 0]
        self.wep = max(ws, key=lambda i: self.gear[i][0])
        self.tec = max(ts, key=lambda i: self.gear[i][0])
        for idx in list(self.bag):
            it = ITEMS[idx]
            if it["kind"] == 2:
                while self.bag[idx] >= 10:
                    self.bag[idx] -= 10
                    s = self.sk["炼丹" if it["sub"] == 0 else "炼器"] / 100.0
                    x = R.random()
                    L = it["level"]
                    if x <= 0.001 * s: L += 5
                    elif x <= 0.005 * s: L += 4
                    elif x <= 0.02 * s: L += 3
                    elif x <= 0.25 * s: L += 1
                    elif x <= 0.5 * s or L == 1: pass
                    else: L -= 1
                    L = max(1, min(10, L))
                    kind = 3 if it["sub"] == 0 else 1
                    prod = R.choice([c for c in BYKIND[kind] if c["level"] == L])
                    self.put(prod["idx"], 1)
            elif it["kind"] == 3 and it["sub"] == 3:
                while self.bag[idx] > 0:
                    self.bag[idx] -= 1
                    self.t["qi_pill"] += it["qi"]
                    self.gain_qi(it["qi"])
        self.heal(0.6)

    def heal(self, frac):
        if not INV:
            return
        full = self.full()
        pills = sorted([i for i in self.bag if self.bag[i] > 0 and ITEMS[i]["kind"] == 3 and ITEMS[i]["sub"] == 2],
                       key=lambda i: ITEMS[i]["power"])
        while self.cur < frac * full and pills:
            i = pills[0]
            self.cur = min(self.cur, full) + ITEMS[i]["power"]
            self.bag[i] -= 1
            if self.bag[i] == 0:
                pills.pop(0)

    # ---- fights
    def predict(self, m):
        p, q = min(self.cur, self.full()), m
        n = 0
        while True:
            n += 1
            q -= blow(p)
            if q <= 0:
                return p, n
            p -= blow(q)
            if p <= 0:
                return 0, n

    def fight(self, m):
        """Returns True when the monster is beaten; may end the life."""
        while True:
            self.month()
            self.t["fight_taps"] += 1
            self.cur = min(self.cur, self.full())
            m -= blow(self.cur)
            if m <= 0:
                return True
            self.cur -= blow(m)
            if self.cur <= 0:
                if self.revived:
                    self.dead = True
                    self.t["death_" + self.ctx] += 1
                    return False
                self.revived = True
                self.cur = self.full()

    def worth(self, m, keep):
        left, n = self.predict(m)
        return left >= keep * min(self.cur, self.full())

    def flee_or_fight(self, m, keep):
        if self.worth(m, keep):
            return self.fight(m)
        esc = MOUNTS[self.mount][2]
        while True:
            self.month()
            self.t["flee_taps"] += 1
            if R.random() <= esc:
                return None
            self.cur = min(self.cur, self.full()) - blow(m)
            if self.cur <= 0:
                if self.revived:
                    self.dead = True
                    self.t["death_" + self.ctx] += 1
                    return False
                self.revived = True
                self.cur = self.full()
            if self.worth(m, keep):
                return self.fight(m)

    def monster(self, mp):
        p = R.randrange(mp["lo"], mp["hi"]) if mp["hi"] > mp["lo"] else mp["lo"]
        c = [m for m in MON if m["lo"] <= p <= m["hi"]]
        m = R.choice(c) if c else MON[0]
        k = pick_ladder(LV_P)
        mult, rew = (LV_M[k], LV_R[k]) if k is not None else (0, 0)
        return int(mult * R.randint(m["lo"], m["hi"])), m["qi"] * rew, m["st"] * rew

    # ---- one board
    def choose_map(self, ratio):
        f = self.full()
        best = self.map
        for i, mp in enumerate(MAPS):
            if i > best and mp["hi"] <= f * ratio:
                best = i
        self.map = best

    def yield_n(self, skill):
        x = R.random()
        s = self.sk[skill] / 100.0
        for p, n in zip(CRIT_P, CRIT_N):
            if x <= s * p:
                return n
        return 1

    def card(self, kind, lv, mp, in_realm=False):
        if not in_realm:
            self.month()
        if kind == 0 or kind == 1:
            sub = kind
            it = next(i for i in BYKIND[2] if i["level"] == lv and i["sub"] == sub)
            self.put(it["idx"], self.yield_n("种植" if kind == 0 else "采矿"))
        elif kind == 2:
            self.t["qi_cards"] += QI_CARD[lv - 1]
            self.gain_qi(QI_CARD[lv - 1])
        elif kind == 3:
            it = R.choice([i for i in BYKIND[0] if i["level"] == lv])
            self.put(it["idx"], self.yield_n("智慧"))

    def secret(self, lv, mp):
        self.month()
        if R.random() <= self.sk["阵法"] / 100.0 * CRACK[lv - 1]:
            kind = R.randint(0, 3)
            for _ in range(15):
                self.card(kind, lv, mp, in_realm=True)

    def explore(self, ratio):
        self.choose_map(ratio)
        mp = MAPS[self.map]
        self.month()
        if self.dead:
            return
        lords = self.lords[self.map]
        if lords and R.random() <= 0.5:
            k = R.randrange(len(lords))
            name, p, q, s = lords[k]
            self.t["lord_boards"] += 1
            self.ctx = "lord"
            r = self.flee_or_fight(p, 0.35)
            if r:
                lords.pop(k)
                self.gain_qi(q)
                self.stones += s
                self.t['st_map%d' % self.map] += s
                self.t["qi_lords"] += q
            return
        board = []
        for i in range(15):
            kind = pick_ladder(mp["probs"])
            kind = 0 if kind is None else kind
            lv = mp["level"]
            if kind in (0, 1, 2, 4):
                lv = min(level_step(lv), 10)
            if kind == 7:
                self.t["hostile_boards"] += 1
                m, q, s = self.monster(mp)
                self.ctx = "hostile"
                r = self.flee_or_fight(m, 0.3)
                if r:
                    self.gain_qi(q)
                    self.stones += s
                    self.t['st_map%d' % self.map] += s
                    self.t["qi_monsters"] += q
                return
            board.append((kind, lv))
        # neutral monsters: beat those that are cheap, the rest keep their column locked
        locked = [False] * 15
        for i in range(14, -1, -1):
            if board[i][0] == 6:
                m, q, s = self.monster(mp)
                self.ctx = "neutral"
                won = self.worth(m, 0.75) and self.fight(m)
                if self.dead:
                    return
                if won:
                    self.gain_qi(q)
                    self.stones += s
                    self.t['st_map%d' % self.map] += s
                    self.t["qi_monsters"] += q
                else:
                    j = i - 3
                    while j >= 0:
                        locked[j] = True
                        j -= 3
        for i, (kind, lv) in enumerate(board):
            if locked[i] or kind in (6,):
                continue
            if kind == 4:
                self.secret(lv, mp)
            elif kind == 5:
                if INV:
                    self.merchant(lv)
            else:
                self.card(kind, lv, mp)
            if self.dead:
                return

    def merchant(self, lv):
        cands = [i for i in ITEMS.values() if i["level"] <= lv]
        stock = R.sample(cands, min(5, len(cands)))
        for it in sorted(stock, key=lambda i: -i["level"]):
            useful = it["kind"] == 3 and it["sub"] in (2, 3)
            if useful and self.stones >= it["value"]:
                self.stones -= it["value"]
                self.put(it["idx"], 1)
                self.t["bought"] += 1


def run(seed, taps, ratio):
    global R
    R = random.Random(seed)
    stats = collections.Counter()
    stats["realm_month"] = []
    lives = []
    while stats["months"] < taps:
        life = Life(stats)
        start = stats["months"]
        stats["realm_month"] = []
        while not life.dead and stats["months"] - start < 200000 and stats["months"] < taps:
            life.explore(ratio)
        lives.append(dict(realm=life.realm, months=stats["months"] - start, talent=life.talent, dead=life.dead,
                          map=life.map, stones=life.stones, rm=list(stats["realm_month"])))
    return lives, stats


if __name__ == "__main__":
    taps = 3000
    ratio = 0.35
    for a in ARGS:
        if a.startswith("--taps="): taps = int(a[7:])
        if a.startswith("--ratio="): ratio = float(a[8:])
    all_lives = []
    tot = collections.Counter()
    nseeds = next((int(a[8:]) for a in ARGS if a.startswith("--seeds=")), 20)
    for seed in range(1, nseeds + 1):
        lives, st = run(seed, taps, ratio)
        all_lives += lives
        for k, v in st.items():
            if k != "realm_month":
                tot[k] += v
        print(seed, " ".join(f"r{l['realm']}/{l['months']}m/t{l['talent']}/map{l['map']}/s{l['stones']}" for l in lives))
    rs = [l["realm"] for l in all_lives]
    print("lives", len(all_lives), "median realm", statistics.median(rs), "max", max(rs))
    print({k: v for k, v in tot.items()})
    inc = {}
    for i in range(10):
        m = tot["m_map%d" % i]
        if m:
            inc[i + 1] = tot["qi_map%d" % i] / m
            print("map", i, "months", m, "qi/month %.1f" % inc[i + 1], "stones/month %.1f" % (tot["st_map%d" % i] / m), "U-rate %.2f" % (tot["st_map%d" % i] / m / 3 ** i))
    if "--income" in ARGS:
        json.dump({str(k): v for k, v in inc.items()}, open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "income_measured.json"), "w"))
