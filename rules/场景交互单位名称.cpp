// The texts of a card: its face in the rich-text markup of the board (colour by level, a
// monster's power above its name) and the label that flies to the status bar after a flip.
#include "base/Format.h"
#include "data/场景交互单位.h"
#include "rules/必有.h"

std::string 场景交互单位::名称() const {
  switch (类型) {
    case 牌类::药草:
    case 牌类::矿石:
    case 牌类::灵气:
    case 牌类::秘境:
    case 牌类::商人:
      return base::format("<color=#{0}>{1}级{2}</color>", 药草和矿石颜色[int64_t{等级} - 1], 等级, 单位名称[类型]);
    case 牌类::功法:
      return "<color=#" + 药草和矿石颜色[int64_t{等级} - 1].str() + ">" + 必有(道具, "场景交互单位.道具").名称.str() +
             "</color>";
    case 牌类::中立单位:
    case 牌类::敌对单位:
    case 牌类::领主: {
      const ::单位& 怪 = 必有(单位, "场景交互单位.单位");
      return base::format("<color=#{0}><size=20>战斗力{1}</size>\n{2}</color>", 怪物颜色[int64_t{等级} - 1],
                          怪.当前战斗力(), 怪.名称);
    }
    default:
      return "";
  }
}

std::string 场景交互单位::飞行道具名称() const {
  if (类型 == 牌类::功法) return base::format("{0}×{1}", 必有(道具, "场景交互单位.道具").名称, 数量);
  return base::format("{0}级{1}×{2}", 等级, 单位名称[类型], 数量);
}

std::string 场景交互单位::交互结果名称() const { return 飞行道具名称(); }
