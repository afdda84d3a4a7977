// The backpack and the secret realm. An item enters the backpack as a copy of its table row,
// first with no pieces and experience −1, so that the first technique arrives with 0 layers and
// experience 0 and every further copy adds one experience (which may upgrade it); weapons gain
// experience and pieces, everything else stacks by count.
#include "base/Numeric.h"
#include "data/场景交互单位.h"
#include "data/玩家.h"
#include "data/资源.h"
#include "framework/方法.h"
#include "framework/方法_序列化.h"
#include "rules/必有.h"

void 玩家::道具出入背包(int32_t 操作类型, int32_t 道具索引, int32_t v) {
  auto& 表 = 必有(背包, "玩家.背包");
  if (操作类型 == 0) {
    if (!表.contains(道具索引)) {
      auto 副本 = 方法::深拷贝(资源::单例().道具索引字典.at(道具索引));
      副本->数量 = 0;
      副本->经验(-1);
      表.add(道具索引, std::move(副本));
    }
    const std::shared_ptr<道具> 物 = 表.at(道具索引);
    道具& 项 = 必有(物, "玩家.背包");
    switch (项.种类) {
      case 0:
        项.经验(base::wrap_add(项.经验(), v));
        break;
      case 1:
        项.经验(base::wrap_add(项.经验(), v));
        项.数量 = base::wrap_add(项.数量, v);
        break;
      default:
        项.数量 = base::wrap_add(项.数量, v);
        break;
    }
  } else {
    道具& 项 = 必有(表.at(道具索引), "玩家.背包");
    项.数量 = base::wrap_sub(项.数量, 1);
    if (项.数量 == 0) 表.remove(道具索引);
  }
}

void 玩家::初始化秘境副本(int32_t v) {
  破解秘境交互数组 = base::Array<std::shared_ptr<场景交互单位>>(15);
  const int32_t 类型 = 方法::单例().随机数(牌类::药草, 牌类::功法);
  auto 模板 = std::make_shared<场景交互单位>(类型, v);
  if (类型 == 牌类::灵气)
    模板->计算灵气数量();
  else
    模板->确定道具();
  // Fifteen copies, each with its own copy of the held item.
  for (int32_t i = 0; i < 15; ++i) 破解秘境交互数组[i] = 方法::深拷贝(模板);
}
