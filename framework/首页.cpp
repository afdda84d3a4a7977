#include "framework/首页.h"

#include "engine/ui/Text.h"
#include "framework/事件.h"
#include "framework/方法.h"
#include "framework/框架挂钩.h"
#include "framework/声音名.h"
#include "framework/音效.h"

namespace {

// What the data store has to say at start-up: a table that failed (no life may begin) and a
// damaged save that was moved aside.
std::string 数据提示() {
  std::string 阻碍 = 框架挂钩::单例().开局阻碍();
  std::string 提示 = 框架挂钩::单例().启动提示();
  if (阻碍.empty()) return 提示;
  return 提示.empty() || 提示 == 阻碍 ? 阻碍 : 阻碍 + "\n" + 提示;
}

}  // namespace

void 首页::start() {
  set_wants_update(false);
  事件::单例().清空事件中心();
  显示提示(数据提示());
  音效::配乐(声音名::首页);
}

void 首页::显示提示(const std::string& 文本) {
  if (!UI组件.contains("提示")) return;
  if (auto* 文字 = 获取组件<engine::Text>("提示")) 文字->set_text(文本);
}

void 首页::点击(const std::string& 名称) {
  // A half-loaded data store is never played or saved.
  if (名称 == "0" || 名称 == "1") {
    if (!框架挂钩::单例().开局阻碍().empty()) {
      显示提示(数据提示());
      return;
    }
  }
  if (名称 == "0") {
    框架挂钩::单例().打开开局();
  } else if (名称 == "1") {
    框架挂钩::单例().打开转世();
  } else if (名称 == "2") {
    if (!方法::单例().一键加群()) 方法::单例().提示(获取对象("2").g, std::string(方法::加群失败提示));
  } else if (名称 == "3") {
    方法::单例().退出游戏();
  }
}
