#include "data/存档校验.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "base/Format.h"

namespace {

// The highest realm of the rules.
constexpr int32_t 最高境界 = 90;
// A board and a sealed secret realm have fifteen places each.
constexpr size_t 牌位数 = 15;
// The portrait is four layers.
constexpr size_t 头像层数 = 4;

class 校验 {
 public:
  // The first fault found, or empty.
  std::string 问题;

  bool 好() const { return 问题.empty(); }

  void 存档(const 存档数据& 存) {
    if (!存.存档字典) return 失败("存档字典", "is null");
    for (auto [键, 生] : *存.存档字典) {
      const std::string 位置 = base::format("存档字典[{0}]", 键);
      if (!生) return 失败(位置, "is null");
      玩家(*生, 键, 位置);
      if (!好()) return;
    }
  }

 private:
  void 失败(const std::string& 位置, const std::string& 什么) {
    if (好()) 问题 = 位置 + " " + 什么;
  }

  template <class T>
  bool 有(const std::shared_ptr<T>& 指针, const std::string& 位置) {
    if (!指针) 失败(位置, "is null");
    return 好();
  }

  // Records may be shared (a life's current map is one of its maps) and an edited save may make
  // them circular: each is checked once.
  bool 初见(const void* 记录) { return 已见.insert(记录).second; }

  void 玩家(const ::玩家& 生, const std::string& 键, const std::string& 位置) {
    // The slot is deleted by its life's start time: a key that is not would never go.
    if (生.开档时间.is_null() || 生.开档时间.str() != 键) return 失败(位置 + ".开档时间", "is not the slot's key");
    if (!有(生.单位, 位置 + ".单位")) return;
    单位(*生.单位, 位置 + ".单位", true);
    if (!好()) return;
    if (!有(生.地图, 位置 + ".地图")) return;
    地图(*生.地图, 位置 + ".地图");
    if (!有(生.地图字典, 位置 + ".地图字典")) return;
    for (auto [索引, 图] : *生.地图字典) {
      const std::string 这里 = base::format("{0}.地图字典[{1}]", 位置, 索引);
      if (!有(图, 这里)) return;
      地图(*图, 这里);
      if (!好()) return;
    }
    if (!有(生.坐骑字典, 位置 + ".坐骑字典")) return;
    if (!生.坐骑字典->contains(生.当前坐骑))
      return 失败(位置 + ".当前坐骑", base::format("is {0}, which is not one of the life's mounts", 生.当前坐骑));
    if (生.解锁坐骑数量 < 0 || int64_t{生.解锁坐骑数量} > int64_t{生.坐骑字典->size()})
      return 失败(位置 + ".解锁坐骑数量", base::format("is {0} of {1} mounts", 生.解锁坐骑数量, 生.坐骑字典->size()));
    if (!有(生.背包, 位置 + ".背包")) return;
    for (auto [索引, 物] : *生.背包) {
      const std::string 这里 = base::format("{0}.背包[{1}]", 位置, 索引);
      if (!有(物, 这里)) return;
      道具(*物, 这里);
      if (!好()) return;
    }
    if (!有(生.礼包领取状态, 位置 + ".礼包领取状态")) return;
    if (!有(生.礼包领取时间, 位置 + ".礼包领取时间")) return;
    牌组(生.场景交互单位数组, 位置 + ".场景交互单位数组");
    牌组(生.破解秘境交互数组, 位置 + ".破解秘境交互数组");
  }

  void 单位(const ::单位& 者, const std::string& 位置, bool 是玩家) {
    if (!初见(&者)) return;
    if (!有(者.属性, 位置 + ".属性")) return;
    if (!是玩家) return;
    if (!有(者.修为, 位置 + ".修为")) return;
    if (者.修为->索引 < 0 || 者.修为->索引 > 最高境界)
      return 失败(位置 + ".修为.索引", base::format("is {0}, not a realm from 0 to {1}", 者.修为->索引, 最高境界));
    if (!者.属性->contains("性别")) return 失败(位置 + ".属性", "has no 性别");
    if (者.头像.size() < 头像层数)
      return 失败(位置 + ".头像", base::format("has {0} layers, not {1}", 者.头像.size(), 头像层数));
  }

  void 地图(const ::地图& 图, const std::string& 位置) {
    if (!初见(&图)) return;
    if (图.领主 == 1 && !图.领主字典) 失败(位置 + ".领主字典", "is null on a map with lords");
  }

  void 牌组(const base::Array<std::shared_ptr<场景交互单位>>& 牌, const std::string& 位置) {
    if (!好() || 牌.is_null()) return;
    if (牌.size() != 牌位数) return 失败(位置, base::format("has {0} places, not {1}", 牌.size(), 牌位数));
    for (size_t i = 0; i < 牌.size() && 好(); ++i) {
      const std::shared_ptr<场景交互单位>& 张 = 牌[static_cast<int64_t>(i)];
      if (!张 || !初见(张.get())) continue;
      const std::string 这里 = base::format("{0}[{1}]", 位置, i);
      if (张->单位) 单位(*张->单位, 这里 + ".单位", false);
      if (张->道具 && 好()) 道具(*张->道具, 这里 + ".道具");
      if (张->商人背包 && 好()) {
        int i2 = 0;
        for (const std::shared_ptr<::道具>& 物 : *张->商人背包) {
          const std::string 货 = base::format("{0}.商人背包[{1}]", 这里, i2++);
          if (!有(物, 货)) return;
          道具(*物, 货);
          if (!好()) return;
        }
      }
    }
  }

  // An item and the pills and weapons it leads to, as a worklist: a chain of them in an edited
  // save can be as long as the file.
  void 道具(const ::道具& 起点, const std::string& 位置) {
    std::vector<const ::道具*> 待查{&起点};
    while (!待查.empty() && 好()) {
      const ::道具* 物 = 待查.back();
      待查.pop_back();
      if (!初见(物)) continue;
      if ((物->种类 == 0 || 物->种类 == 1) && 物->经验上限 <= 0)
        return 失败(位置, base::format("holds item {0} with an experience bar of {1}", 物->索引, 物->经验上限));
      if (物->丹药) 待查.push_back(物->丹药.get());
      if (物->武器) 待查.push_back(物->武器.get());
    }
  }

  std::unordered_set<const void*> 已见;
};

}  // namespace

base::Result<void> 校验存档(const 存档数据& 存档) {
  校验 查;
  查.存档(存档);
  if (!查.好()) return base::fail(查.问题);
  return {};
}
