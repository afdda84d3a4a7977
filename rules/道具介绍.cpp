// The item's own description for the inventory and the merchant, by kind (and for pills by
// subtype); the wide gaps are ideographic spaces.
#include "base/Format.h"
#include "data/道具.h"

std::string 道具::道具介绍() const {
  switch (种类) {
    case 0:
      return base::format("{0}({1}层)\u3000{2}\u3000战斗力+{3}\n", 名称, 数量, 功法品质, 战斗力) +
             base::format("经验：{0}/{1}\n", 经验(), 经验上限) + base::format("升级需要{0}灵石", 升级所需灵石());
    case 1:
      return base::format("{0}{1}星\u3000{2}\u3000战斗力+{3}\n", 名称, 武器星级, 道具品质, 战斗力) +
             base::format("经验：{0}/{1}\n", 经验(), 经验上限) + base::format("价格：{0}灵石", 价值());
    case 2:
      return 名称.str() + "\n" + base::format("数量：{0}\n", 数量) + base::format("价值：{0}灵石", 价值());
    case 3: {
      std::string 首行;
      switch (类型) {
        case 4:
          首行 = base::format("{0}\u3000寿命+{1}年{2}月\n", 名称, 寿命年, 寿命月);
          break;
        case 3:
          首行 = base::format("{0}\u3000天地灵气+{1}\n", 名称, 天地灵气);
          break;
        case 2:
          首行 = base::format("{0}\u3000战斗力+{1}\n", 名称, 战斗力);
          break;
        default:
          return "";
      }
      return 首行 + base::format("数量：{0}\n", 数量) + base::format("价格：{0}灵石", 价值());
    }
    default:
      return "";
  }
}
