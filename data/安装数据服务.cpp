#include "data/安装数据服务.h"

#include <memory>
#include <string>

#include "data/存档.h"
#include "data/资源.h"
#include "engine/runtime/Engine.h"
#include "framework/存档横幅.h"
#include "framework/框架挂钩.h"

namespace {

// The life being played, when there is one still kept in the save data (a life just ended has
// left it).
bool 有当前存档() {
  const 资源& 数据 = 资源::单例();
  if (!数据.玩家 || !数据.玩家存档 || !数据.玩家存档->存档字典) return false;
  const auto& 字典 = *数据.玩家存档->存档字典;
  const std::shared_ptr<玩家>* 槽 = 字典.find(数据.玩家->开档时间.str());
  return 槽 && *槽 == 数据.玩家;
}

// Months, fortune, purchases and map choices made since the last card are kept when the run
// ends or the platform may end it: the save of the current life is asked for then (the app's
// flush handler and its end of run see it written).
void 保存此生(engine::Lifecycle) {
  if (!有当前存档() || !存档::单例().写入阻碍().empty()) return;
  存档::单例().存储数据存档();
}

}  // namespace

void 安装数据服务(engine::Engine& e) {
  e.on_lifecycle(保存此生);
  框架挂钩& 挂钩 = 框架挂钩::单例();
  挂钩.资源初始化 = [] { 资源::单例().初始化(); };
  挂钩.开局阻碍 = []() -> std::string {
    const 资源& 数据 = 资源::单例();
    // A life that cannot be saved is never begun: the title says why instead.
    if (!存档::单例().写入阻碍().empty()) return 存档::单例().读取提示();
    if (数据.可以开始()) return {};
    if (!数据.加载错误().empty()) return "数据加载失败，无法开始：" + 数据.加载错误();
    return "数据尚未加载，无法开始";
  };
  挂钩.启动提示 = [] {
    // Told on the title until a life is begun or resumed in this run; after that it is old news.
    if (资源::单例().玩家) return std::string();
    std::string 提示 = 存档::单例().读取提示();
    if (!engine::Engine::has_current()) return 提示;
    const std::string& 修复 = engine::Engine::current().preferences().repair_note();
    if (!修复.empty()) 提示 += (提示.empty() ? "" : "\n") + std::string("设置文件有误，已修复（") + 修复 + "）";
    return 提示;
  };
  // A failed save is told on every screen until one succeeds; the reason is the system's word
  // for it (the part after the file name).
  存档::单例().设置状态监听([](const 存档状态& 状态) {
    if (状态.失败.empty()) return 存档横幅::单例().显示("");
    const size_t 冒号 = 状态.失败.rfind(": ");
    存档横幅::单例().显示("存档失败：" + (冒号 == std::string::npos ? 状态.失败 : 状态.失败.substr(冒号 + 2)));
  });
}
