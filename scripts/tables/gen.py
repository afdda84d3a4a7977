"""Writes the five XML tables from the balance model (run it after changing the model; it rewrites assets/xml)."""
import math, os, sys, json
from model import *

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "xml")
os.makedirs(OUT, exist_ok=True)

# ---------------------------------------------------------------- realms
MAJORS = ["练气", "筑基", "金丹", "元婴", "化神", "炼虚", "合体", "大乘", "渡劫", "真仙"]
NUM = "一二三四五六七八九"

def realm_name(r):
    if r == 0:
        return "凡人"
    m, s = (r - 1) // 9, (r - 1) % 9
    return MAJORS[m] + NUM[s] + ("层" if m == 0 else "重")

# lifespan (years) a life has in total at the end of each major realm
LIFE_END = [80, 120, 200, 320, 500, 800, 1200, 1800, 2700, 4000, 6000]

def realm_years(r):
    if r == 0:
        return LIFE_END[0]
    m, s = (r - 1) // 9, (r - 1) % 9
    span = LIFE_END[m + 1] - LIFE_END[m]
    # the breakthrough into a major realm gives the largest share
    return nice(span * 0.28) if s == 0 else nice(span * 0.72 / 8)

# months of play a realm should take at talent 100 on its home map; the top of the ladder
# slows down sharply so that it stays out of reach of a normal life. Measured with the
# autoplay bot (scripts/balance-report.sh); assets/xml/README.md tells the history. With the
# whole economy played (gear, pills, forging, mounts, gifts) and the harder maps below, the
# qi need is 0.6 of what the board alone needed (9 * 1.03**r), and the extra slowing starts
# above realm 66 instead of 60, so the lives that survive the middle maps still reach the 70s.
def months_for(r):
    m = 5.4 * 1.03 ** r
    if r > 66:
        m *= 1.06 ** (r - 66)
    return m

def home_map(r):
    """Map on which realm r is normally played: 练气 on map 0, 筑基 on map 1, ..."""
    return 0 if r == 0 else min(9, (r - 1) // 9)

# measured qi income per month on each map (level = map + 1), written by sim.py --income
INCOME = json.load(open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "income.json"))) if os.path.exists(os.path.join(os.path.dirname(os.path.abspath(__file__)), "income.json")) else None

def income(level):
    """Qi per month on a map of this level: about 0.3 of the mean qi card there
    (qi cards are a quarter of the cards and a month each; monsters, lords and
    fortune add the rest, hostile and lord boards take some months away)."""
    return 0.3 * qi_card_mean(level)

def realm_qi(r):
    return nice(income(home_map(min(r, 89)) + 1) * months_for(r), 2)

def realm_power(r):
    if r == 0:
        return 120
    c = lambda k: 120.0 * 1.12 ** k
    g = c(r) - c(r - 1)
    if (r - 1) % 9 == 0 and r > 1:
        g *= 2.5          # a major breakthrough is the big jump
    else:
        g *= 0.85
    return nice(g, 2)

realms = []
for r in range(91):
    realms.append(dict(索引=r, 名称=realm_name(r), 天地灵气=realm_qi(r), 战斗力=realm_power(r), 年龄=realm_years(r)))

cum = []
s = 0
for row in realms:
    s += row["战斗力"]
    cum.append(s)

def realm_full(r):
    """Full power at realm r from the realm alone, with constitution 55."""
    return cum[r] * 0.55

def full_power(r):
    """Typical full power at realm r with gear of the realm's band."""
    return realm_full(r) + 2 * gear_power(home_map(r) + 1, 4)

# ---------------------------------------------------------------- items
def gear_anchor(L):
    """Realm whose typical power sizes the gear of level L (middle of its band)."""
    return 9 * (L - 1) + 4

def gear_power(L, j):
    base = 120.0 * 1.12 ** gear_anchor(L) * 0.55 * 0.16
    return nice(base * (0.84 + 0.04 * j), 2)

TECH_Q = ["黄阶下品", "黄阶上品", "玄阶下品", "玄阶上品", "地阶下品", "地阶上品", "天阶下品", "天阶上品", "仙阶", "神阶"]
TECH_RARE_Q = ["黄阶极品", "黄阶极品", "玄阶极品", "玄阶极品", "地阶极品", "地阶极品", "天阶极品", "天阶极品", "仙阶极品", "神阶极品"]
WEAP_Q = ["凡器", "下品法器", "中品法器", "上品法器", "下品灵器", "上品灵器", "宝器", "道器", "仙器", "神器"]
WEAP_RARE_Q = ["凡器", "极品法器", "极品法器", "极品法器", "极品灵器", "极品灵器", "极品宝器", "极品道器", "极品仙器", "极品神器"]

TECH = [
    "吐纳术 长春功 引气诀 铁布衫 基础剑诀 五禽戏 清心诀 灵蛇步 碎石掌",
    "青木诀 烈火掌 流云剑法 金刚拳 寒冰指 踏雪无痕 玄龟功 疾风刀法 落叶掌",
    "紫霞神功 天罡剑诀 混元功 赤焰诀 玄水诀 裂地拳 追魂步 惊雷掌 星辰诀",
    "太乙玄功 九阳心法 玄冥神掌 天雷诀 青莲剑歌 不动明王身 血河诀 风雷引 万象功",
    "太虚剑意 紫府玄经 龙象般若功 冰魄寒光诀 离火焚天诀 金乌神诀 幽冥鬼爪 乾坤挪移 八荒掌",
    "大日焚天掌 天魔解体诀 玄黄不灭体 九霄雷诀 太清剑经 北冥玄功 碧海潮生诀 星河剑阵 五行归元功",
    "周天星斗诀 万剑归宗 九转玄功 天罡三十六变 太阴炼形诀 混沌剑诀 焚天煮海诀 轮回诀 逍遥游",
    "太上忘情诀 大衍神诀 诛邪剑诀 万古长青诀 九幽噬魂诀 不灭金身 天地同寿诀 乾坤一气功 斗转星移",
    "鸿蒙紫气诀 九天玄女经 混元无极功 太初剑典 造化天书 大罗天经 玄天宝录 开天神诀 元始真经",
    "盘古开天诀 大道归一经 太极玄清道 三清归一诀 大道无极经 万法归宗 诸天生死轮 混沌青莲诀 不朽神王经",
]
TECH_RARE = [("惊鸿剑诀", 2), ("玄天掌", 4), ("紫电青霜诀", 2), ("太虚神行步", 3), ("龙吟九霄诀", 5),
             ("天机神算诀", 6), ("碎星神拳", 7), ("永恒剑心", 8), ("太古神魔诀", 9), ("仙帝心经", 10)]
WEAP = [
    "木剑 铁剑 柴刀 短匕 铁枪 竹杖 青铜剑 铁锤 猎弓",
    "精钢剑 寒铁刀 青锋剑 铁骨扇 乌金棍 追风枪 玄铁匕 赤铜锤 柳叶飞刀",
    "紫电剑 赤焰刀 碧水剑 白骨鞭 玄铁重剑 飞云枪 冰魄针 雷火锤 青竹杖",
    "青霜剑 烈阳刀 玄冰枪 紫金钵 幻影扇 血纹刀 星陨锤 摄魂铃 碧玉箫",
    "龙泉剑 破军刀 赤霄剑 七星剑 镇妖塔 风火轮 缚龙索 五行旗 白虹枪",
    "斩龙剑 紫金葫芦 乾坤圈 混天绫 火尖枪 阴阳镜 降魔杵 玲珑宝塔 定风珠",
    "太阿剑 湛卢剑 承影剑 纯钧剑 赤霄神弓 雷神锤 九龙戟 天罡印 吞天葫芦",
    "诛魔剑 天罡神斧 星辰战戟 九幽魔刀 太极图 乾坤鼎 昊天镜 离火神扇 紫霄神雷鞭",
    "斩仙飞刀 捆仙绳 落魂钟 翻天印 九天玄剑 混元金斗 定海神针 太虚仙剑 诛仙剑",
    "开天神斧 混沌钟 轩辕神剑 盘古幡 东皇钟 造化神鼎 鸿蒙神剑 太初神枪 万古神弓",
]
WEAP_RARE = [("青鸾剑", 3), ("幽影匕", 2), ("霜华剑", 4), ("赤龙枪", 5), ("天雷锤", 6),
             ("玄武战锤", 7), ("凤羽扇", 8), ("星河剑", 9), ("天帝剑", 10), ("混沌魔刀", 10)]
HERBS = [("青灵草", "露水草"), ("凝血草", "黄精"), ("紫云芝", "何首乌"), ("火灵芝", "七叶一枝花"),
         ("雪莲花", "天山雪参"), ("龙血草", "朱果"), ("九叶灵芝", "千年人参"), ("万年血参", "菩提果"),
         ("九转还魂草", "蟠桃"), ("九转仙莲", "不死草")]
ORES = [("铁矿石", "铜矿石"), ("寒铁", "赤铜"), ("玄铁", "精金"), ("秘银", "紫金"), ("星辰砂", "陨铁"),
        ("赤炎晶", "冰魄晶"), ("星辰铁", "龙鳞石"), ("玄黄石", "太阴神铁"), ("九天神金", "混元石"),
        ("混沌神石", "鸿蒙神铁")]
PILL_POWER = "回春丹 活血丹 培元丹 大还丹 回元丹 凝血丹 归元丹 固本丹 养神丹 补天丹".split()
PILL_POWER2 = "生肌丹 续骨丹 玉露丹 紫金丹 九转还魂丹 玉髓丹 龙虎金丹 太乙金丹 九转金丹 混元仙丹".split()
PILL_QI = "聚气丹 凝气丹 筑基丹 凝元丹 聚灵丹 化神丹 破虚丹 合道丹 大乘丹 渡劫仙丹".split()
PILL_LIFE = "延年丹 益寿丹 驻颜丹 百岁丹 千秋丹 长生丹 万寿丹 不老丹 永生丹 不死仙丹".split()
LIFE_PILL = [(1, 6), (3, 0), (5, 0), (10, 0), (20, 0), (30, 0), (50, 0), (80, 0), (120, 0), (200, 0)]

def tech_value(L, j):
    return nice(30 * U(L) * (0.9 + 0.05 * j), 2)

def weap_value(L, j):
    return nice(40 * U(L) * (0.9 + 0.05 * j), 2)

techs, weaps, mats, pills = [], [], [], []
for L in range(1, 11):
    for j, name in enumerate(TECH[L - 1].split()):
        techs.append(dict(索引=9 * (L - 1) + j, 名称=name, 等级=L, 战斗力=gear_power(L, j),
                          功法品质=TECH_Q[L - 1], 价值=tech_value(L, j)))
for k, (name, L) in enumerate(TECH_RARE):
    techs.append(dict(索引=90 + k, 名称=name, 等级=L, 战斗力=nice(gear_power(L, 8) * 1.35, 2),
                      功法品质=TECH_RARE_Q[L - 1], 价值=nice(tech_value(L, 8) * 3, 2)))
for L in range(1, 11):
    for j, name in enumerate(WEAP[L - 1].split()):
        weaps.append(dict(索引=100 + 9 * (L - 1) + j, 名称=name, 等级=L, 战斗力=gear_power(L, j),
                          道具品质=WEAP_Q[L - 1], 价值=weap_value(L, j)))
for k, (name, L) in enumerate(WEAP_RARE):
    weaps.append(dict(索引=190 + k, 名称=name, 等级=L, 战斗力=nice(gear_power(L, 8) * 1.35, 2),
                      道具品质=WEAP_RARE_Q[L - 1], 价值=nice(weap_value(L, 8) * 3, 2)))
# materials: herbs 200-209 and ores 210-219 for levels 1-5, herbs 220-229 and ores 230-239
# for levels 6-10; two per level, the first of each pair is what cards yield
for L in range(1, 11):
    hb = 200 if L <= 5 else 220
    ob = 210 if L <= 5 else 230
    off = 2 * ((L - 1) % 5)
    for j in range(2):
        mats.append(dict(索引=hb + off + j, 名称=HERBS[L - 1][j], 等级=L, 类型=0, 价值=nice(2 * U(L) * (1 + j), 2)))
        mats.append(dict(索引=ob + off + j, 名称=ORES[L - 1][j], 等级=L, 类型=1, 价值=nice(3 * U(L) * (1 + j), 2)))
mats.sort(key=lambda d: d["索引"])
# pills: 300-309 small heals, 310-319 lifespan, 320-329 great heals, 330-339 qi. The gift
# pills (303, 304, 318, 328) are heals and lifespan so that no gift skips realms.
for L in range(1, 11):
    heal = nice(full_power(gear_anchor(L)) * 0.25, 2)
    pills.append(dict(索引=299 + L, 名称=PILL_POWER[L - 1], 等级=L, 类型=2, 战斗力=heal, 价值=nice(8 * U(L), 2)))
for L in range(1, 11):
    y, m = LIFE_PILL[L - 1]
    pills.append(dict(索引=309 + L, 名称=PILL_LIFE[L - 1], 等级=L, 类型=4, 寿命年=y, 寿命月=m, 价值=nice(8 * U(L), 2)))
for L in range(1, 11):
    heal = nice(full_power(gear_anchor(L)) * 0.6, 2)
    pills.append(dict(索引=319 + L, 名称=PILL_POWER2[L - 1], 等级=L, 类型=2, 战斗力=heal, 价值=nice(16 * U(L), 2)))
for L in range(1, 11):
    qi = nice(income(L) * 20, 2)
    pills.append(dict(索引=329 + L, 名称=PILL_QI[L - 1], 等级=L, 类型=3, 天地灵气=qi, 价值=nice(18 * U(L), 2)))

# ---------------------------------------------------------------- maps and monsters
MAPS = ["青石村", "落霞山", "黑风林", "迷雾沼泽", "赤炎火山", "寒冰雪原", "万妖谷", "幽冥古战场", "天渊魔域", "九天仙境"]
MONSTERS = [
    "野兔 山鸡精 灰狼 野猪 花斑蛇",
    "山魈 赤狐 铁背熊 血蝙蝠 石猿",
    "黑风狼 树妖 毒蛛 妖狐 黑熊精",
    "沼泽鳄 雾妖 毒蟾 千足蜈蚣 瘴气鬼",
    "火蜥蜴 炎狮 火鸦 赤炎蝎 熔岩巨人",
    "雪狼 寒冰鹰 冰晶蟒 雪怪 冰魄妖灵",
    "蛇妖 狼妖 虎妖 九尾狐妖 金翅大鹏",
    "怨灵 骷髅兵 鬼修 僵尸王 幽冥骑士",
    "噬魂魔 血魔 魔将 天魔 魔龙",
    "雷兽 仙鹤 天兵 天将 麒麟兽",
]
LORDS = {
    1: ["山魈王"],
    2: ["黑风老妖", "千年树妖"],
    3: ["沼泽鳄王", "万毒蟾皇"],
    4: ["火麒麟", "熔岩魔君"],
    5: ["冰凤", "雪原狼王", "寒冰巨魔"],
    6: ["白虎妖王", "九尾妖后", "万妖之王"],
    7: ["白骨魔尊", "幽冥鬼帝", "冥河老祖"],
    8: ["血魔老祖", "天魔尊者", "魔帝"],
    9: ["雷部天君", "镇天神将", "太古神龙"],
}
PROBS = {  # herb, ore, qi, technique, secret realm, merchant, neutral, hostile
    0: (0.24, 0.20, 0.26, 0.08, 0.04, 0.06, 0.12, 0.0),
}

def map_range(i):
    """Upper bound: a third of the full power (realm only, starter gear) of one who has
    just broken into the map's major realm, 2.5 times that from map 3 on, where gear, pills
    and mounts carry a player; lower bound: a sixth of the upper."""
    entry = realm_full(9 * i + 1) + 30
    hi = entry / 3.0 * (2.5 if i >= 3 else 1.0)
    return nice(hi / 6.0, 2), nice(hi, 2)

maps, monsters = [], []
for i in range(10):
    lo, hi = map_range(i)
    if i == 0:
        lo, hi = 5, 30
    if i == 0:
        herb, ore, qi, tech, secret, merchant, neutral, hostile = 0.24, 0.20, 0.26, 0.08, 0.04, 0.06, 0.12, 0.0
    else:
        # the middle maps are the dangerous ones: lives end there, and the few who pass go far
        hostile = [0, 0.03, 0.05, 0.07, 0.08, 0.06, 0.04, 0.04, 0.04, 0.04][i]
        ore, qi, tech, secret, merchant, neutral = 0.16, 0.25, 0.08, 0.05, 0.05, 0.10
        herb = round(0.31 - hostile, 3)
    m = dict(索引=i, 名称=MAPS[i], 领主=1 if i in LORDS else 0, 参考等级=i + 1, 怪物战斗力=f"{lo}-{hi}",
             药草概率=herb, 矿石概率=ore, 天地灵气概率=qi, 功法概率=tech, 秘境概率=secret, 商人概率=merchant,
             中立怪概率=neutral, 敌对怪概率=hostile)
    lords = []
    for k, name in enumerate(LORDS.get(i, [])):
        p = nice((realm_full(9 * i + 1 + 3 * k) + 30) * (0.5 + 0.1 * k), 2)
        L = i + 1
        lords.append(dict(索引=k, 名称=name, 战斗力=p, 天地灵气=nice(income(L) * (25 + 15 * k), 2),
                          灵石=nice(U(L) * (60 + 40 * k), 2)))
    maps.append((m, lords))
    # five monsters whose ranges tile [lo, hi] geometrically
    n = 5
    cuts = [lo * (hi / lo) ** (t / n) for t in range(n + 1)]
    cuts = [nice(c, 2) for c in cuts]
    cuts[0], cuts[-1] = lo, hi
    assert all(x < y for x, y in zip(cuts, cuts[1:])), cuts
    for j, name in enumerate(MONSTERS[i].split()):
        L = i + 1
        monsters.append(dict(索引=5 * i + j, 名称=name, 战斗力范围=f"{cuts[j]}-{cuts[j + 1]}",
                             天地灵气=nice(1.2 * QI_CARD[L - 1] * (1 + 0.25 * j), 2),
                             灵石=nice(2.5 * U(L) * (1 + 0.25 * j), 2)))

MOUNTS = [("毛驴", 0, 0.3), ("青鬃马", 800, 0.35), ("踏雪驹", -1, 0.4), ("白鹿", 8000, 0.45),
          ("赤焰狮", -1, 0.5), ("青鸾", 80000, 0.55), ("碧眼金雕", -1, 0.60), ("玄甲蛟", 800000, 0.66),
          ("九色鹿", -1, 0.72), ("麒麟", 8000000, 0.80), ("应龙", -1, 0.88), ("真龙", 80000000, 0.95)]

# ---------------------------------------------------------------- writing
def attrs(d, order):
    out = []
    for k in order:
        if k in d:
            v = d[k]
            if isinstance(v, float):
                v = ("%.4f" % v).rstrip("0")
                if v.endswith("."):
                    v += "0"
            out.append(f'{k}="{v}"')
    return " ".join(out)

def write(name, body):
    with open(os.path.join(OUT, name + ".xml"), "w", encoding="utf-8", newline="\n") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<数据>\n')
        f.write(body)
        f.write("</数据>\n")

MAP_ORDER = "索引 名称 领主 参考等级 怪物战斗力 药草概率 矿石概率 天地灵气概率 功法概率 秘境概率 商人概率 中立怪概率 敌对怪概率".split()
body = ""
for m, lords in maps:
    if lords:
        body += f"  <地图 {attrs(m, MAP_ORDER)}>\n"
        for l in lords:
            body += f"    <领主 {attrs(l, '索引 名称 战斗力 天地灵气 灵石'.split())}/>\n"
        body += "  </地图>\n"
    else:
        body += f"  <地图 {attrs(m, MAP_ORDER)}/>\n"
write("地图", body)

body = "".join(f"  <怪物 {attrs(m, '索引 名称 战斗力范围 天地灵气 灵石'.split())}/>\n" for m in monsters)
write("怪物", body)

body = "".join(f"  <修为 {attrs(r, '索引 名称 天地灵气 战斗力 年龄'.split())}/>\n" for r in realms)
write("修为", body)

ITEM_ORDER = "索引 名称 等级 类型 战斗力 天地灵气 寿命年 寿命月 功法品质 道具品质 价值".split()
body = ""
for kind, tag, rows in ((0, "功法", techs), (1, "武器", weaps), (2, "材料", mats), (3, "丹药", pills)):
    body += f'  <{tag} 索引="{kind}">\n'
    body += "".join(f"    <道具 {attrs(r, ITEM_ORDER)}/>\n" for r in rows)
    body += f"  </{tag}>\n"
write("道具", body)

body = "".join(f'  <坐骑 索引="{k}" 名称="{n}" 价格="{p}" 逃跑概率="{c!r}"/>\n' for k, (n, p, c) in enumerate(MOUNTS))
write("坐骑", body)
print("written to", OUT)

names = [d["名称"] for d in techs + weaps + mats + pills]
dup = {n for n in names if names.count(n) > 1}
assert not dup, dup
