/*
 * Builds sample saves that come out the same on each run. One set of tables is made first, then
 * each life is filled from those rows and from a generator seeded for that life. The life code
 * relies on the rows' order and index numbers, so the two must change together. Adding, removing
 * or moving one random draw changes the values drawn after it in that life.
 */
#include "tests/data/SampleSaves.h"

#include <random>

#include "base/Format.h"
#include "data/存档格式.h"

namespace {

// Derives a row's numbers from its level, with extra fields by kind and subtype. Kind 3, subtype
// 3, level 4 gives a 价值 of 200, a 天地灵气 of 400 and a 战斗力 of 0.
std::shared_ptr<道具> make_item(int32_t kind, const char* kind_name, int32_t index, std::string name,
                                int64_t level, int32_t subtype) {
  auto item = std::make_shared<道具>();
  item->种类 = kind;
  item->种类名称 = kind_name;
  item->索引 = index;
  item->名称 = std::move(name);
  item->等级 = level;
  item->战斗力 = kind <= 1 ? 20 * level : 0;
  item->价值(50 * level);
  item->基础价值 = item->价值();
  item->类型 = subtype;
  if (kind == 0) item->功法品质 = level < 4 ? "黄阶下品" : level < 8 ? "玄阶中品" : "地阶上品";
  if (kind == 1) item->道具品质 = level < 5 ? "凡品" : "灵品";
  if (kind == 3 && subtype == 3) item->天地灵气 = 100 * level;
  if (kind == 3 && subtype == 4) item->寿命年 = level;
  return item;
}

}  // namespace

样本表 make_sample_tables() {
  样本表 tables;
  const char* map_names[] = {"青云山", "落霞谷", "幽冥泽", "天剑峰", "万妖林", "紫霄宫", "东海", "昆仑墟"};
  for (int32_t i = 0; i < 8; ++i) {
    auto map = std::make_shared<地图>();
    map->索引 = i;
    map->名称 = map_names[i];
    map->领主 = i % 2;
    map->参考等级 = 1 + i;
    map->怪物战斗力 = base::format("{0}-{1}", 50 * (i + 1), 400 * (i + 1));
    map->药草概率 = 0.22f;
    map->矿石概率 = 0.2f;
    map->天地灵气概率 = 0.2f;
    map->功法概率 = 0.1f;
    map->秘境概率 = 0.05f;
    map->商人概率 = 0.05f;
    map->中立怪概率 = 0.12f;
    map->敌对怪概率 = 0.02f;
    // Maps at odd positions have 领主 set to 1 and get three lords. Map 1 with k = 2 gives 1000 * 2
    // * 3 = 6000, then 900 and 1500.
    if (map->领主 == 1)
      for (int32_t k = 0; k < 3; ++k)
        map->领主字典->add(k, 领主信息{base::format("{0}领主{1}", map_names[i], k), 1000 * (i + 1) * (k + 1),
                                       300 * (k + 1), 500 * (k + 1)});
    tables.地图表.push_back(map);
  }
  for (int32_t i = 0; i < 10; ++i) {
    auto monster = std::make_shared<怪物>();
    monster->索引 = i;
    monster->名称 = base::format("妖兽{0}", i);
    monster->战斗力最小值 = 50 * (i + 1);
    monster->战斗力最大值 = 400 * (i + 1);
    monster->战斗力范围 = base::format("{0}-{1}", monster->战斗力最小值, monster->战斗力最大值);
    monster->天地灵气 = 5 * (i + 1);
    monster->灵石 = 10 * (i + 1);
    tables.怪物表.push_back(monster);
  }
  for (int32_t i = 0; i <= 90; ++i) {
    auto realm = std::make_shared<修为>();
    realm->索引 = i;
    realm->名称 = base::format("炼气{0}层", i);
    realm->天地灵气 = 100 * (i + 1);
    realm->战斗力 = 50 + 10 * i;
    realm->年龄 = 60 + i;
    tables.修为表.push_back(realm);
  }
  // These seven rows must stay first in 道具表: make_sample_life takes a card's technique by
  // position, with pick(7).
  int32_t index = 0;
  for (; index < 7; ++index)
    tables.道具表.push_back(make_item(0, "功法", index, base::format("功法{0}", index), 1 + index, 0));
  // Seven rows a level bring the table to 77 rows. Each series has its own index range, such as 11
  // to 20 or 201 to 210, so no index occurs twice.
  for (int32_t level = 1; level <= 10; ++level) {
    tables.道具表.push_back(make_item(0, "功法", 10 + level, base::format("秘传心法{0}", level), level, 0));
    tables.道具表.push_back(make_item(2, "材料", 200 + level, base::format("{0}品灵草", level), level, 0));
    tables.道具表.push_back(make_item(2, "材料", 300 + level, base::format("{0}品灵矿", level), level, 1));
    tables.道具表.push_back(make_item(3, "丹药", 400 + level, base::format("{0}品培元丹", level), level, 2));
    tables.道具表.push_back(make_item(3, "丹药", 500 + level, base::format("{0}品聚气丹", level), level, 3));
    tables.道具表.push_back(make_item(3, "丹药", 600 + level, base::format("{0}品延寿丹", level), level, 4));
    tables.道具表.push_back(make_item(1, "武器", 100 + level, base::format("{0}品飞剑", level), level, 0));
  }
  const char* mount_names[] = {"白鹤", "青牛", "赤兔", "玄龟", "云豹", "火麟", "冰凤", "雷鹰", "金蛟", "紫电", "踏雪", "乘黄"};
  for (int32_t i = 0; i < 12; ++i) tables.坐骑表.push_back(坐骑信息{mount_names[i], 500 * i, 0.05f * static_cast<float>(i)});
  return tables;
}

// Needs at least 20 realms, seven leading item rows, materials of both subtypes, and at least one
// map and one monster to pick from.
std::shared_ptr<玩家> make_sample_life(const 样本表& tables, int seed, const std::string& key) {
  std::mt19937 random(static_cast<uint32_t>(seed));
  auto pick = [&](size_t count) { return static_cast<size_t>(random() % count); };
  auto life = std::make_shared<玩家>(base::uninitialized);
  life->保存时间 = key.substr(0, 10);
  life->开档时间 = key;
  life->灵石(static_cast<int64_t>(random() % 100000));
  life->地图字典 = std::make_shared<base::Dictionary<int32_t, std::shared_ptr<地图>>>();
  for (const auto& map : tables.地图表) life->地图字典->add(map->索引, map);
  life->地图 = tables.地图表[pick(tables.地图表.size())];
  life->可探索 = true;

  auto unit = std::make_shared<单位>();
  unit->修为 = tables.修为表[pick(20)];
  unit->属性->add("性别", static_cast<int32_t>(random() % 2));
  for (const char* name : {"体质", "天赋", "魅力", "运气", "智慧", "阵法", "炼丹", "种植", "采矿", "炼器"})
    unit->属性->add(name, 10 + static_cast<int32_t>(random() % 70));
  unit->头像 = base::Array<int32_t>{static_cast<int32_t>(pick(5)), static_cast<int32_t>(pick(5)),
                                    static_cast<int32_t>(pick(5)), static_cast<int32_t>(pick(5))};
  unit->基础战斗力 = 50;
  unit->当前战斗力(82);
  unit->当前寿命 = 1 + static_cast<int64_t>(pick(500));
  unit->寿命上限 = 720;
  // Index 101 is the level 1 weapon in 道具表, and 3 below is the fourth technique.
  unit->武器 = 100 + 1;
  unit->功法 = 3;
  life->单位 = unit;

  life->背包 = std::make_shared<base::Dictionary<int32_t, std::shared_ptr<道具>>>();
  // Steps through the rows 13 at a time. As 13 and 77 share no factor, the first 77 steps hit
  // different rows, so 60 steps fill the backpack; seed 1 starts with rows 1, 14 and 27. The loop
  // ends only if the table has 60 different indexes.
  for (size_t i = 0; life->背包->size() < 60; ++i) {
    const auto& row = tables.道具表[(i * 13 + static_cast<size_t>(seed)) % tables.道具表.size()];
    if (life->背包->contains(row->索引)) continue;
    // A copy, so that setting 数量 leaves the shared row as it was.
    auto copy = 复制记录(*row);
    copy->数量 = 1 + static_cast<int64_t>(pick(20));
    life->背包->add(copy->索引, copy);
  }

  // Draws again until a material of the wanted subtype turns up; ten of the 77 rows fit each
  // subtype. The card gets the shared row, not a copy.
  auto card_item = [&](int32_t subtype) {
    for (;;) {
      const auto& row = tables.道具表[pick(tables.道具表.size())];
      if (row->种类 == 2 && row->类型 == subtype) return row;
    }
  };
  life->场景交互单位数组 = base::Array<std::shared_ptr<场景交互单位>>(15);
  for (int32_t i = 0; i < 15; ++i) {
    // Slots 4, 7 and 10 are fixed so that each life has exactly one card each of kinds 4, 5 and 6;
    // the other slots draw 0 to 3.
    const int32_t kind = i == 4 ? 4 : i == 7 ? 5 : i == 10 ? 6 : static_cast<int32_t>(pick(4));
    auto card = std::make_shared<场景交互单位>(kind, 1 + static_cast<int32_t>(pick(10)));
    // The kind doubles as the subtype: 0 asks for a herb, 1 for an ore.
    if (kind == 0 || kind == 1) card->道具 = card_item(kind);
    if (kind == 3) card->道具 = tables.道具表[pick(7)];
    if (kind == 5) {
      card->商人背包 = std::make_shared<base::List<std::shared_ptr<道具>>>();
      for (int k = 0; k < 5; ++k) card->商人背包->add(复制记录(*tables.道具表[pick(tables.道具表.size())]));
    }
    if (kind == 6) {
      card->怪物 = tables.怪物表[pick(tables.怪物表.size())];
      auto monster = std::make_shared<单位>();
      monster->a = 1;
      monster->名称 = card->怪物->名称;
      monster->基础战斗力 = 300;
      monster->当前战斗力(300);
      card->单位 = monster;
      card->战斗力倍率 = 1.5f;
      card->奖励倍率 = 2;
    }
    if (kind == 4) {
      // The sealed realm: 15 copies of one template card, each holding its own item copy.
      场景交互单位 realm_card(0, card->等级);
      realm_card.道具 = card_item(0);
      life->破解秘境交互数组 = base::Array<std::shared_ptr<场景交互单位>>(15);
      for (auto& slot : life->破解秘境交互数组) slot = 复制记录(realm_card);
    }
    if (i == 13 || i % 3 == 1) card->可交互 = false;
    life->场景交互单位数组[i] = card;
  }

  life->解锁坐骑数量 = 1 + static_cast<int32_t>(pick(12));
  life->当前坐骑 = 0;
  life->坐骑字典 = std::make_shared<base::Dictionary<int32_t, 坐骑信息>>();
  for (size_t i = 0; i < tables.坐骑表.size(); ++i) life->坐骑字典->add(static_cast<int32_t>(i), tables.坐骑表[i]);
  life->礼包领取状态 = std::make_shared<base::Dictionary<std::string, int32_t>>();
  for (int i = 1; i <= 8; ++i) life->礼包领取状态->add("kwpt35" + std::to_string(i), i % 3 == 0 ? 1 : 0);
  life->礼包领取时间 = std::make_shared<base::Dictionary<std::string, int32_t>>();
  for (int day = 1; day <= 3; ++day) life->礼包领取时间->add(base::format("2024/03/0{0}", day), 1);
  life->每日礼包 = true;
  life->新手礼包 = false;
  return life;
}

std::shared_ptr<存档数据> make_sample_save(int lives) {
  const 样本表 tables = make_sample_tables();
  auto save = std::make_shared<存档数据>();
  for (int i = 0; i < lives; ++i) {
    // Rolls over like a clock: 60 minutes, hours 01 to 10, then the next day. For i = 605 the key
    // is 2024-03-02-01:05:09.
    const std::string key = base::format("2024-03-{0:02}-{1:02}:{2:02}:09", 1 + i / 600, 1 + i / 60 % 10, i % 60);
    save->存档字典->add(key, make_sample_life(tables, i + 1, key));
  }
  return save;
}
