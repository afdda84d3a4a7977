// A whole life through the rules alone, headless, on the real tables: a new life explores a few
// hundred boards across the maps, and every card is flipped the way the home board does it
// (ageing, yields, crack rolls and the realm behind them, merchant purchases, fights to the end
// with rewards and unlocking), with realm advances bound to their event. The save written at the
// end reads back to the same graph.
#include <gtest/gtest.h>

#include <set>

#include "base/DurableFile.h"
#include "data/场景交互单位.h"
#include "data/存档格式.h"
#include "data/地图.h"
#include "tests/rules/RulesFixture.h"

namespace {

class WholeLife : public RulesFixture {
 protected:
  // One blow: a tenth of the attacker's current power, rounded up in single precision.
  static int64_t 伤害(const 单位& 攻方) { return base::ceil_to_int32(base::f32(攻方.当前战斗力()) * 0.1f); }

  void 战斗(场景交互单位& 牌, int32_t 位置) {
    单位& 我 = *人->单位;
    单位& 怪 = *牌.单位;
    for (int 回合 = 0; 回合 < 100000; ++回合) {
      我.寿命增加(1);
      怪.当前战斗力(怪.当前战斗力() - 伤害(我));
      if (怪.当前战斗力() <= 0) {
        人->可探索 = true;
        我.天地灵气(我.天地灵气() + 牌.灵气奖励());
        人->灵石(人->灵石() + 牌.灵石奖励());
        if (牌.类型 == 牌类::中立单位) 解锁(位置 - 3);
        if (牌.类型 == 牌类::领主) 人->地图->领主字典->remove(牌.领主索引);
        牌.已交互 = true;
        ++胜;
        return;
      }
      我.当前战斗力(我.当前战斗力() - 伤害(怪));
      if (我.当前战斗力() <= 0) {
        ++败;
        我.更新战力();  // revived, as an advert would
      }
    }
    FAIL() << "a fight that never ends";
  }

  void 解锁(int32_t k) {
    for (; k >= 0; k -= 3) {
      const auto& 牌 = 人->场景交互单位数组[k];
      if (!牌) return;
      牌->可交互 = true;
      if (k < 3 || 牌->类型 == 牌类::中立单位) return;
    }
  }

  void 翻(场景交互单位& 牌, int32_t 位置, bool 秘境中) {
    ++翻过[牌.类型];
    单位& 我 = *人->单位;
    if (牌.类型 != 牌类::商人 && !牌类::持有单位(牌.类型) && !秘境中) 我.寿命增加(1);
    switch (牌.类型) {
      case 牌类::药草:
      case 牌类::矿石:
        if (牌.类型 == 牌类::药草) 牌.计算药草产量(); else 牌.计算矿石产量();
        牌.已交互 = true;
        人->道具出入背包(0, 牌.道具->索引, 牌.数量);
        break;
      case 牌类::灵气:
        牌.计算灵气数量();
        牌.已交互 = true;
        我.天地灵气(我.天地灵气() + 牌.数量);
        break;
      case 牌类::功法:
        牌.计算功法数量();
        人->道具出入背包(0, 牌.道具->索引, 牌.数量);
        牌.已交互 = true;
        break;
      case 牌类::秘境:
        牌.计算破解几率();
        if (牌.阵法破解 && !秘境中) {
          人->在秘境 = true;
          for (int32_t i = 0; i < 15; ++i) 翻(*人->破解秘境交互数组[i], i, true);
        }
        break;
      case 牌类::商人:
        for (const auto& 物 : *牌.商人背包) {
          EXPECT_FALSE(物->道具介绍().empty());
          if (人->灵石() < 物->价值()) continue;
          人->灵石(人->灵石() - 物->价值());
          人->道具出入背包(0, 物->索引, 1);
        }
        break;
      default:
        战斗(牌, 位置);
        break;
    }
    EXPECT_FALSE(牌.名称().empty());
    EXPECT_FALSE(牌.飞行道具名称().empty());
  }

  // What the inventory does with enough material: alchemy and forging, and equipping the
  // strongest technique and weapon.
  void 整理背包() {
    std::vector<int32_t> 材料;
    for (auto [索引, 物] : *人->背包) {
      EXPECT_FALSE(物->道具介绍().empty() && 物->种类 <= 2) << 索引;
      if (物->种类 == 2 && 物->数量 >= 10) 材料.push_back(索引);
    }
    for (int32_t 索引 : 材料) {
      auto 物 = 人->背包->at(索引);
      物->数量 -= 10;
      if (物->数量 < 1) 人->背包->remove(索引);
      std::shared_ptr<道具> 成品;
      if (物->类型 != 0) {
        物->炼器();
        成品 = 物->武器;
      } else {
        物->炼丹();
        成品 = 物->丹药;
      }
      人->道具出入背包(0, 成品->索引, 1);
      ++炼制;
    }
    for (auto [索引, 物] : *人->背包) {
      if (物->种类 == 0 && 物->战斗力 > 人->背包->at(人->单位->功法)->战斗力) 人->单位->功法 = 索引;
      if (物->种类 == 1 && 物->战斗力 > 人->背包->at(人->单位->武器)->战斗力) 人->单位->武器 = 索引;
    }
  }

  std::shared_ptr<玩家> 人;
  std::map<int32_t, int> 翻过;
  int 胜 = 0, 败 = 0, 炼制 = 0;
};

TEST_F(WholeLife, ExploresHundredsOfBoardsFlipsEveryKindAndSavesWhatItReadsBack) {
  人 = 新人生(60);
  事件::单例().添加监听事件(事件目录::判断灵气升级, 监听器(人->单位, &单位::判断是否可升级));
  const int32_t 地图数 = 人->地图字典->size();
  const int 局数 = 360;
  for (int 局 = 0; 局 < 局数; ++局) {
    // A tour of the maps, a stretch on each.
    人->地图 = 人->地图字典->at((局 / 30) % 地图数);
    人->单位->寿命增加(1);
    人->刷新场景交互单位();
    人->在秘境 = false;
    for (int32_t i = 0; i < 15; ++i) {
      const auto 牌 = 人->场景交互单位数组[i];
      if (!牌 || 牌->已交互 || !牌->可交互) continue;
      翻(*牌, i, false);
    }
    整理背包();
    if (局 % 20 == 0) 存档::单例().存储数据存档();
  }
  for (int32_t 类型 = 牌类::药草; 类型 <= 牌类::领主; ++类型) EXPECT_GT(翻过[类型], 0) << "kind " << 类型;
  EXPECT_GT(人->单位->修为->索引, 0);
  EXPECT_GT(胜, 0);
  EXPECT_GT(炼制, 0);
  EXPECT_GT(人->背包->size(), 10);
  // The table's own maps still hold every lord.
  for (auto [索引, 表中] : 库().地图字典) {
    if (表中->领主 == 1) {
      EXPECT_GT(表中->领主字典->size(), 0);
    }
  }

  存档::单例().存储数据存档();
  const auto 写前 = 存档转JSON(*资源::单例().玩家存档);
  ASSERT_TRUE(写前.ok()) << 写前.error();
  auto 读回 = 存档::单例().读取数据存档();
  ASSERT_TRUE(存档::单例().读取提示().empty()) << 存档::单例().读取提示();
  const auto 读后 = 存档转JSON(*读回);
  ASSERT_TRUE(读后.ok()) << 读后.error();
  EXPECT_EQ(写前.value(), 读后.value());
  const auto 文件 = base::read_file(存档::单例().文件路径().string());
  ASSERT_TRUE(文件.ok());
  const std::vector<uint8_t> 再写 = 编码存档(*读回);
  EXPECT_EQ(std::string(再写.begin(), 再写.end()), 文件.value());

  // The life read back plays on.
  资源::单例().玩家 = 读回->存档字典->at(人->开档时间.str());
  const auto& 续 = 资源::单例().玩家;
  EXPECT_EQ(续->单位->当前战斗力(), 人->单位->当前战斗力());
  续->刷新场景交互单位();
  续->单位->寿命增加(1);
  EXPECT_EQ(续->单位->当前寿命, 人->单位->当前寿命 + 1);
}

}  // namespace
