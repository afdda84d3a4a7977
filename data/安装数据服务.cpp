#include "data/安装数据服务.h"

#include <string>

#include "data/存档.h"
#include "data/资源.h"
#include "framework/框架挂钩.h"

void 安装数据服务(engine::Engine&) {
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
  挂钩.启动提示 = [] { return 存档::单例().读取提示(); };
}
