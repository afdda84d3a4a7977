// How a fresh unit becomes the player's cultivator, a monster or a lord, and the two whole-unit
// changes the gifts and revivals make.
#include "base/Error.h"
#include "base/Numeric.h"
#include "data/单位.h"
#include "data/怪物.h"
#include "data/资源.h"
#include "framework/方法.h"
#include "rules/当前玩家.h"
#include "rules/必有.h"

namespace {

const std::string& 属性名(const base::NullableString& 名称) {
  if (名称.is_null()) throw base::DataError("an attribute name is null");
  return 名称.str();
}

}  // namespace

void 单位::初始化玩家单位(int32_t 性别, base::Array<int32_t> 头像, const base::Array<base::NullableString>& 基本属性名称,
                          const base::Dictionary<std::string, int32_t>& 基本属性数值) {
  a = 0;
  玩家 = true;
  // One of the seven starter techniques, with the starter weapon.
  const int32_t 起始功法 = 方法::单例().随机数(0, 6);
  ::玩家& 主人 = 当前玩家();
  主人.道具出入背包(0, 100, 1);
  主人.道具出入背包(0, 起始功法, 1);
  武器 = 100;
  功法 = 起始功法;
  修为 = 资源::单例().修为字典.at(0);
  const ::修为& 起点 = 必有(修为, "修为字典");
  基础战斗力 = 起点.战斗力;
  // The attributes are not in yet: this is the equipment's power alone.
  _当前战斗力 = 满状态战斗力();
  当前寿命 = 1;
  寿命上限 = base::wrap_mul(起点.年龄, 12);
  天地灵气(0);
  base::Dictionary<std::string, int32_t>& 表 = 必有(属性, "单位.属性");
  表.set("性别", 性别);
  for (const base::NullableString& 名称 : 基本属性名称) 表.set(属性名(名称), 基本属性数值.at(属性名(名称)));
  this->头像 = std::move(头像);
  鸿运进度(0);
  _当前战斗力 = 满状态战斗力();
}

void 单位::初始化怪物单位(const 怪物& gw, int64_t 战斗力) {
  a = 1;
  名称 = gw.名称;
  _当前战斗力 = 战斗力;
  基础战斗力 = 战斗力;
}

void 单位::初始化领主单位(const std::pair<int32_t, 领主信息>& 领主) {
  a = 1;
  名称 = 领主.second.Item1;
  基础战斗力 = 领主.second.Item2;
  _当前战斗力 = 领主.second.Item2;
  领主属性 = 领主.second;
}

void 单位::全属性增加() {
  base::Dictionary<std::string, int32_t>& 表 = 必有(属性, "单位.属性");
  for (const base::NullableString& 名称 : 基本属性名称) {
    const std::string& 键 = 属性名(名称);
    表.set(键, base::wrap_add32(表.at(键), 10));
  }
}

void 单位::更新战力() { _当前战斗力 = 满状态战斗力(); }
