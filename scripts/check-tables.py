#!/usr/bin/env python3
"""Checks the five game tables in assets/xml before the game ever loads them.

It reads the files the way the game's loader does (root "数据", one row per child,
attributes named after record fields, numbers as plain decimal text) and then checks
what the rules silently rely on: every map's monster power range is covered, every item
level 1-10 has the herbs, ores, techniques, weapons and pills that cards, merchants,
fortune, alchemy and forging pick from, the starter and gift items exist with the right
kind, the mounts run 0, 1, 2, ... and the numbers stay inside the integer widths the
rules compute in.

    python3 scripts/check-tables.py              # checks assets/xml next to this script
    python3 scripts/check-tables.py path/to/xml  # checks another copy

Prints one line per violation and exits with 1 when there is any, else prints a short
summary and exits with 0.  Standard library only.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

INT32_MAX = 2**31 - 1
INT32_MIN = -(2**31)
INT64_MAX = 2**63 - 1
INT64_MIN = -(2**63)

# The largest monster reward multiplier; a monster's qi times it is formed in 32 bits.
MAX_REWARD_MULTIPLIER = 100
# The largest monster power multiplier; power draws are floored into 32 bits.
MAX_POWER_MULTIPLIER = 10
# Attributes are rolled at 10 or more, so a realm's qi need is at most ten times its base.
LOWEST_TALENT = 10
# Constitution reaches a few hundred at most in play; keep a wide margin below int32.
CONSTITUTION_MARGIN = 10

# Public fields a row may set, with the type their text converts to.
MAP_FIELDS = {
    "索引": "int32", "名称": "string", "领主": "int32", "参考等级": "int32", "怪物战斗力": "string",
    "药草概率": "float32", "矿石概率": "float32", "天地灵气概率": "float32", "功法概率": "float32",
    "秘境概率": "float32", "商人概率": "float32", "中立怪概率": "float32", "敌对怪概率": "float32",
}
CHANCES = ["药草概率", "矿石概率", "天地灵气概率", "功法概率", "秘境概率", "商人概率", "中立怪概率", "敌对怪概率"]
LORD_FIELDS = {"索引": "int32", "名称": "string", "战斗力": "int64", "天地灵气": "int64", "灵石": "int64"}
MONSTER_FIELDS = {
    "索引": "int32", "名称": "string", "战斗力范围": "string", "天地灵气": "int32", "灵石": "int64",
    "战斗力最小值": "int32", "战斗力最大值": "int32",
}
REALM_FIELDS = {"索引": "int32", "名称": "string", "天地灵气": "int64", "战斗力": "int64", "年龄": "int64"}
ITEM_FIELDS = {
    "种类": "int32", "种类名称": "string", "索引": "int32", "名称": "string", "等级": "int64",
    "战斗力": "int64", "基础价值": "int64", "功法品质": "string", "道具品质": "string", "类型": "int32",
    "天地灵气": "int64", "寿命年": "int64", "寿命月": "int64", "经验上限": "int64", "数量": "int64",
    "武器星级": "int64", "价值": "int32",
}
MOUNT_FIELDS = {"索引": "int32", "名称": "string", "价格": "int32", "逃跑概率": "float32"}

KIND_NAMES = {0: "technique", 1: "weapon", 2: "material", 3: "pill"}
KIND_RANGES = {0: range(0, 100), 1: range(100, 200), 2: range(200, 300), 3: range(300, 400)}
STARTER_TECHNIQUES = range(0, 7)
STARTER_WEAPON = 100
# index -> (kind, subtype or None): the gift screens and codes hand these out
GIFTS = {
    90: (0, None), 92: (0, None), 93: (0, None), 190: (1, None),
    204: (2, 0), 214: (2, 1), 208: (2, None), 218: (2, None),
    303: (3, None), 304: (3, None), 318: (3, None), 328: (3, None),
}
LEVELS = range(1, 11)

INT_RE = re.compile(r"-?[0-9]+\Z")
FLOAT_RE = re.compile(r"-?[0-9]+(\.[0-9]+)?\Z")


class Checker:
    def __init__(self, folder):
        self.folder = folder
        self.problems = []
        self.rows = 0

    def bad(self, where, message):
        self.problems.append(f"{where}: {message}")

    # ------------------------------------------------------------ reading
    def load(self, table):
        """Parses one table; returns its root or None. Flags anything the loader refuses."""
        path = os.path.join(self.folder, table + ".xml")
        try:
            raw = open(path, "rb").read()
        except OSError as e:
            self.bad(table, f"cannot read {path}: {e.strerror}")
            return None
        if raw.startswith(b"\xef\xbb\xbf"):
            self.bad(table, "starts with a byte-order mark; write plain UTF-8")
        try:
            raw.decode("utf-8")
        except UnicodeDecodeError as e:
            self.bad(table, f"not UTF-8 at byte {e.start}")
            return None
        parser = ET.XMLParser(target=ET.TreeBuilder(insert_comments=True, insert_pis=True))
        try:
            root = ET.fromstring(raw, parser=parser)
        except ET.ParseError as e:
            self.bad(table, f"not well-formed XML: {e}")
            return None
        if root.tag != "数据":
            self.bad(table, f'root element is "{root.tag}", not "数据"')
            return None
        self.stray_nodes(table, root)
        return root

    def stray_nodes(self, table, root):
        # The loader walks child nodes, and comments, processing instructions and text
        # count as nodes: any of them among rows or lords is a row that fails to load.
        def walk(el, where):
            if el.text and el.text.strip():
                self.bad(where, f'text "{el.text.strip()[:20]}" inside the element')
            for i, child in enumerate(el):
                if child.tag is ET.Comment:
                    self.bad(where, f"comment at child {i + 1}; comments are read as rows")
                    continue
                if child.tag is ET.PI:
                    self.bad(where, f"processing instruction at child {i + 1}")
                    continue
                if child.tail and child.tail.strip():
                    self.bad(where, f'text "{child.tail.strip()[:20]}" after child {i + 1}')
                walk(child, f"{where} > {child.tag}[{i + 1}]")
        walk(root, table)

    def elements(self, el):
        return [c for c in el if isinstance(c.tag, str)]

    def convert(self, where, name, text, kind):
        if kind == "string":
            return text
        if kind in ("int32", "int64"):
            if not INT_RE.match(text):
                self.bad(where, f'{name}="{text}" is not a decimal integer')
                return None
            v = int(text)
            lo, hi = (INT32_MIN, INT32_MAX) if kind == "int32" else (INT64_MIN, INT64_MAX)
            if not lo <= v <= hi:
                self.bad(where, f'{name}="{text}" is outside {kind}')
                return None
            return v
        if not FLOAT_RE.match(text):
            self.bad(where, f'{name}="{text}" is not a decimal number with a point')
            return None
        return float(text)

    def read_row(self, where, el, fields, required=()):
        """Converts a row's attributes in document order, like the loader does."""
        if "索引" in el.attrib:
            where = f"{where} (索引 {el.attrib['索引']})"
        out = {}
        for name, text in el.attrib.items():
            if name not in fields:
                self.bad(where, f'attribute "{name}" is not a settable field')
                continue
            v = self.convert(where, name, text, fields[name])
            if v is not None:
                out[name] = v
        for name in required:
            if name not in el.attrib:
                self.bad(where, f'missing attribute "{name}"')
        self.rows += 1
        return out

    @staticmethod
    def where(table, pos, row):
        key = row.get("索引")
        return f"{table} row {pos}" + (f" (索引 {key})" if key is not None else "")

    def parse_range(self, where, name, text):
        parts = text.split("-")
        if len(parts) != 2 or not all(INT_RE.match(p) for p in parts):
            self.bad(where, f'{name}="{text}" is not "min-max" with two decimal integers')
            return None
        lo, hi = int(parts[0]), int(parts[1])
        if not (INT32_MIN <= lo <= INT32_MAX and INT32_MIN <= hi <= INT32_MAX):
            self.bad(where, f'{name}="{text}" is outside int32')
            return None
        if lo > hi or lo < 0:
            self.bad(where, f'{name}="{text}" needs 0 <= min <= max')
            return None
        return lo, hi

    def unique(self, table, seen, key, where):
        if key in seen:
            self.bad(where, f"duplicate 索引 {key} (first at {seen[key]})")
        else:
            seen[key] = where

    # ------------------------------------------------------------ tables
    def maps(self):
        root = self.load("地图")
        if root is None:
            return None
        maps, seen = [], {}
        for pos, el in enumerate(self.elements(root), 1):
            row = self.read_row(f"地图 row {pos}", el, MAP_FIELDS, ("索引", "名称", "参考等级", "怪物战斗力"))
            w = self.where("地图", pos, row)
            self.unique("地图", seen, row.get("索引"), w)
            row["_where"] = w
            row["_lords"] = []
            lords = self.elements(el)
            if row.get("领主") == 1:
                lseen = {}
                for lpos, lel in enumerate(lords, 1):
                    lw = f"{w} lord {lpos}"
                    lord = self.read_row(lw, lel, LORD_FIELDS, tuple(LORD_FIELDS))
                    if "索引" in lord:
                        lw = f"{w} lord {lpos} (索引 {lord['索引']})"
                    self.unique("地图", lseen, lord.get("索引"), lw)
                    if not lord.get("名称"):
                        self.bad(lw, "lord without a name")
                    if lord.get("战斗力", 1) <= 0:
                        self.bad(lw, "lord power must be positive")
                    for k in ("天地灵气", "灵石"):
                        if lord.get(k, 0) < 0:
                            self.bad(lw, f"{k} reward is negative")
                    row["_lords"].append(lord)
            elif lords:
                self.bad(w, f"{len(lords)} lord rows under a map whose 领主 is not 1 (they are ignored)")
            if "怪物战斗力" in row:
                row["_range"] = self.parse_range(w, "怪物战斗力", row["怪物战斗力"])
            lvl = row.get("参考等级")
            if lvl is not None and lvl not in LEVELS:
                self.bad(w, f"参考等级 {lvl} is outside 1-10 (card levels index 10-entry tables)")
            total = 0.0
            for c in CHANCES:
                p = row.get(c, 0.0)
                if not 0.0 <= p <= 1.0:
                    self.bad(w, f"{c}={p} is outside [0, 1]")
                total += p
            if total > 1.0 + 1e-6:
                self.bad(w, f"the eight chances add up to {total:.4f}, more than 1")
            if not row.get("名称"):
                self.bad(w, "map without a name")
            maps.append(row)

        if len(maps) < 8:
            self.bad("地图", f"{len(maps)} maps; at least 8 are wanted")
        by_key = {m.get("索引"): m for m in maps}
        if 0 not in by_key:
            self.bad("地图", "map 0 (where every life begins) is missing")
        else:
            m0 = by_key[0]
            if m0.get("领主") == 1 or m0["_lords"]:
                self.bad(m0["_where"], "map 0 must have no lords")
            if m0.get("敌对怪概率", 0.0) != 0.0:
                self.bad(m0["_where"], "map 0 must have no hostile monsters (敌对怪概率 0)")
        levels = [m.get("参考等级") for m in maps if m.get("参考等级") is not None]
        if levels:
            if min(levels) != 1 or max(levels) != 10:
                self.bad("地图", f"reference levels run {min(levels)}-{max(levels)}; they should rise from 1 to 10")
            if levels != sorted(levels):
                self.bad("地图", "reference levels do not rise in table order")
        if not any(m["_lords"] for m in maps):
            self.bad("地图", "no map has lords")
        return maps

    def monsters(self):
        root = self.load("怪物")
        if root is None:
            return None
        mons, seen = [], {}
        for pos, el in enumerate(self.elements(root), 1):
            row = self.read_row(f"怪物 row {pos}", el, MONSTER_FIELDS, ("索引", "名称", "战斗力范围"))
            w = self.where("怪物", pos, row)
            self.unique("怪物", seen, row.get("索引"), w)
            if not row.get("名称"):
                self.bad(w, "monster without a name")
            qi = row.get("天地灵气", 0)
            if qi < 0 or qi * MAX_REWARD_MULTIPLIER > INT32_MAX:
                self.bad(w, f"天地灵气 {qi}: times the reward multiplier {MAX_REWARD_MULTIPLIER} it must stay "
                            f"within int32 (at most {INT32_MAX // MAX_REWARD_MULTIPLIER})")
            if row.get("灵石", 0) < 0:
                self.bad(w, "灵石 is negative")
            if "战斗力范围" in row:
                rng = self.parse_range(w, "战斗力范围", row["战斗力范围"])
                if rng:
                    row["_range"] = rng
                    if rng[1] * MAX_POWER_MULTIPLIER > INT32_MAX:
                        self.bad(w, f"max power {rng[1]} times {MAX_POWER_MULTIPLIER} leaves int32")
            row["_where"] = w
            mons.append(row)
        if not any(m.get("索引") == 0 for m in mons):
            self.bad("怪物", "monster 0 (the fallback) is missing")
        return mons

    def coverage(self, maps, mons):
        spans = sorted(m["_range"] for m in mons if m.get("_range"))
        for m in maps:
            rng = m.get("_range")
            if not rng:
                continue
            lo, hi = rng
            # the map draw never yields hi itself, unless lo == hi
            want_lo, want_hi = lo, (hi - 1 if hi > lo else lo)
            at = want_lo
            for a, b in spans:
                if a > at:
                    break
                at = max(at, b + 1)
                if at > want_hi:
                    break
            if at <= want_hi:
                self.bad(m["_where"], f"monster power {at} of the range {lo}-{hi} is covered by no monster")

    def realms(self):
        root = self.load("修为")
        if root is None:
            return None
        rows, seen = [], {}
        for pos, el in enumerate(self.elements(root), 1):
            row = self.read_row(f"修为 row {pos}", el, REALM_FIELDS, ("索引", "名称", "天地灵气", "战斗力", "年龄"))
            w = self.where("修为", pos, row)
            self.unique("修为", seen, row.get("索引"), w)
            row["_where"] = w
            rows.append(row)
        by_key = {r.get("索引"): r for r in rows}
        missing = [i for i in range(91) if i not in by_key]
        if missing:
            self.bad("修为", f"realms missing: {missing[:10]}{' ...' if len(missing) > 10 else ''}")
        extra = sorted(k for k in by_key if k is not None and not 0 <= k <= 90)
        if extra:
            self.bad("修为", f"realms outside 0-90: {extra}")
        power = 0
        last_qi = None
        for i in range(91):
            r = by_key.get(i)
            if r is None:
                continue
            w = r["_where"]
            if not r.get("名称"):
                self.bad(w, "realm without a name")
            qi, grant, years = r.get("天地灵气", 0), r.get("战斗力", 0), r.get("年龄", 0)
            if i < 90:
                if qi <= 0:
                    self.bad(w, "天地灵气 (qi to the next realm) must be positive")
                if qi * 100 // LOWEST_TALENT > INT32_MAX:
                    self.bad(w, f"天地灵气 {qi}: the need at talent {LOWEST_TALENT} leaves int32")
                if last_qi is not None and qi < last_qi:
                    self.bad(w, f"天地灵气 {qi} is less than the realm before ({last_qi})")
                last_qi = qi
            if grant <= 0:
                self.bad(w, "战斗力 (power granted) must be positive")
            if years <= 0:
                self.bad(w, "年龄 (years of lifespan granted) must be positive")
            if years * 12 > INT32_MAX:
                self.bad(w, f"年龄 {years} years is too large")
            power += grant
        if power * CONSTITUTION_MARGIN > INT32_MAX:
            self.bad("修为", f"total power {power} leaves too little room below int32")
        return rows

    def items(self):
        root = self.load("道具")
        if root is None:
            return None
        items, seen, kinds = {}, {}, {}
        for cpos, cat in enumerate(self.elements(root), 1):
            cw = f"道具 category {cpos} <{cat.tag}>"
            if "索引" not in cat.attrib:
                self.bad(cw, 'missing attribute "索引" (the kind code)')
                continue
            kind = self.convert(cw, "索引", cat.attrib["索引"], "int32")
            if kind is None:
                continue
            if kind in kinds:
                self.bad(cw, f"duplicate kind {kind} (first at {kinds[kind]})")
            kinds[kind] = cw
            if kind not in KIND_RANGES:
                self.bad(cw, f"kind {kind} is not one of 0 technique, 1 weapon, 2 material, 3 pill")
            for pos, el in enumerate(self.elements(cat), 1):
                row = self.read_row(f"{cw} row {pos}", el, ITEM_FIELDS, ("索引", "名称", "等级", "价值"))
                w = f"{cw} row {pos}" + (f" (索引 {row['索引']})" if "索引" in row else "")
                names = list(el.attrib)
                if kind in (0, 1) and "数量" in names and "价值" in names and names.index("数量") < names.index("价值"):
                    self.bad(w, '"数量" comes before "价值": the base value would be multiplied by it')
                for private in ("种类", "种类名称", "基础价值"):
                    if private in names:
                        self.bad(w, f'"{private}" is set by the loader; leave it out')
                idx = row.get("索引")
                self.unique("道具", seen, idx, w)
                row["_kind"], row["_where"] = kind, w
                if idx is not None:
                    items.setdefault(idx, row)
                    if kind in KIND_RANGES and idx not in KIND_RANGES[kind]:
                        r = KIND_RANGES[kind]
                        self.bad(w, f"a {KIND_NAMES[kind]} needs an index in {r.start}-{r.stop - 1}")
                self.item_values(w, kind, row)
        for k in KIND_RANGES:
            if k not in kinds:
                self.bad("道具", f"no category with 索引 {k} ({KIND_NAMES[k]}s)")
        return items

    def item_values(self, w, kind, row):
        if not row.get("名称"):
            self.bad(w, "item without a name")
        lvl = row.get("等级")
        if lvl is not None and lvl not in LEVELS:
            self.bad(w, f"等级 {lvl} is outside 1-10")
        if row.get("价值", 1) <= 0:
            self.bad(w, "价值 must be positive")
        sub = row.get("类型", 0)
        if kind in (0, 1) and row.get("战斗力", 0) <= 0:
            self.bad(w, "a technique or weapon needs positive 战斗力")
        if kind == 2 and sub not in (0, 1):
            self.bad(w, f"a material needs 类型 0 (herb) or 1 (ore), not {sub}")
        if kind == 3:
            if sub not in (2, 3, 4):
                self.bad(w, f"a pill needs 类型 2 (power), 3 (qi) or 4 (lifespan), not {sub}")
            elif sub == 2 and row.get("战斗力", 0) <= 0:
                self.bad(w, "a power pill needs positive 战斗力")
            elif sub == 3 and row.get("天地灵气", 0) <= 0:
                self.bad(w, "a qi pill needs positive 天地灵气")
            elif sub == 4 and row.get("寿命年", 0) * 12 + row.get("寿命月", 0) <= 0:
                self.bad(w, "a lifespan pill needs 寿命年 or 寿命月")
        if row.get("经验上限", 5) <= 0:
            self.bad(w, "经验上限 must be positive")
        if row.get("战斗力", 0) > INT32_MAX:
            self.bad(w, "战斗力 leaves int32")

    def item_coverage(self, items):
        def have(kind, level, sub=None):
            return any(r["_kind"] == kind and r.get("等级") == level and (sub is None or r.get("类型") == sub)
                       for r in items.values())
        wants = [("herb", 2, 0), ("ore", 2, 1), ("technique", 0, None), ("weapon", 1, None),
                 ("power pill", 3, 2), ("qi pill", 3, 3), ("lifespan pill", 3, 4)]
        for level in LEVELS:
            for label, kind, sub in wants:
                if not have(kind, level, sub):
                    self.bad("道具", f"no {label} of level {level}")

        def expect(idx, kind, sub, why):
            r = items.get(idx)
            if r is None:
                self.bad("道具", f"item {idx} ({why}) is missing")
            elif r["_kind"] != kind:
                self.bad(r["_where"], f"item {idx} ({why}) must be a {KIND_NAMES[kind]}")
            elif sub is not None and r.get("类型") != sub:
                self.bad(r["_where"], f"item {idx} ({why}) must have 类型 {sub}")
        for i in STARTER_TECHNIQUES:
            expect(i, 0, None, "starter technique")
        expect(STARTER_WEAPON, 1, None, "starter weapon")
        for i, (kind, sub) in GIFTS.items():
            expect(i, kind, sub, "gift")

    def mounts(self):
        root = self.load("坐骑")
        if root is None:
            return None
        rows, seen = [], {}
        for pos, el in enumerate(self.elements(root), 1):
            row = self.read_row(f"坐骑 row {pos}", el, MOUNT_FIELDS, tuple(MOUNT_FIELDS))
            w = self.where("坐骑", pos, row)
            self.unique("坐骑", seen, row.get("索引"), w)
            row["_where"] = w
            price, chance = row.get("价格"), row.get("逃跑概率")
            if price is not None and price < -1:
                self.bad(w, f"价格 {price}: a price is stones (0 or more) or -1 for an advert")
            if chance is not None and not 0.0 <= chance <= 1.0:
                self.bad(w, f"逃跑概率 {chance} is outside [0, 1]")
            rows.append(row)
        # In table order: the game lists and unlocks the mounts in the order of the rows.
        keys = [k for k in seen if k is not None]
        if keys != list(range(len(keys))):
            self.bad("坐骑", f"mount keys must run 0, 1, 2, ... in table order without gaps; found {keys}")
        by_key = {r.get("索引"): r for r in rows}
        if 0 not in by_key:
            self.bad("坐骑", "mount 0 (the free starting mount) is missing")
        elif by_key[0].get("价格") != 0:
            self.bad(by_key[0]["_where"], "mount 0 must be free (价格 0)")
        if not any(r.get("价格", 0) > 0 for r in rows):
            self.bad("坐骑", "no mount is bought with stones")
        if not any(r.get("价格") == -1 for r in rows):
            self.bad("坐骑", "no mount is earned by an advert (价格 -1)")
        last = None
        for k in keys:
            c = by_key[k].get("逃跑概率")
            if c is not None and last is not None and c <= last:
                self.bad(by_key[k]["_where"], f"逃跑概率 {c} does not rise above the mount before ({last})")
            if c is not None:
                last = c
        return rows

    def run(self):
        maps = self.maps()
        mons = self.monsters()
        realms = self.realms()
        items = self.items()
        mounts = self.mounts()
        if maps is not None and mons is not None:
            self.coverage(maps, mons)
        if items is not None:
            self.item_coverage(items)
        counts = dict(maps=maps, monsters=mons, realms=realms, items=items, mounts=mounts)
        return {k: (len(v) if v is not None else 0) for k, v in counts.items()}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "xml")
    c = Checker(folder)
    counts = c.run()
    for p in c.problems:
        print(p)
    if c.problems:
        print(f"{len(c.problems)} violation(s)")
        return 1
    print("tables OK: " + ", ".join(f"{n} {k}" for k, n in counts.items()) + f" ({c.rows} rows read)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
