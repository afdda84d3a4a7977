#include "framework/修仙游戏.h"

#include <string>

#include "base/Error.h"
#include "base/Format.h"
#include "framework/初始化游戏.h"
#include "framework/场景1.h"
#include "framework/键盘操作.h"

namespace {

void 添加场景(engine::Engine& e, std::string_view 名称) {
  std::string 模板 = "场景/" + std::string(名称);
  e.scenes().add(std::string(名称), [模板](engine::Engine& engine) {
    if (!engine.assets().instantiate(engine.world(), 模板))
      throw base::DataError(base::format("no scene template \"{0}\"", 模板));
  });
}

}  // namespace

void 注册框架(engine::Engine& e) {
  e.kinds().add<初始化游戏>("初始化游戏");
  e.kinds().add<场景1>("场景1");
  添加场景(e, 协议场景);
  添加场景(e, 首页场景);
}

void 修仙游戏::start(engine::Engine& e) {
  注册框架(e);
  for (const 安装步骤& 步骤 : _安装) 步骤(e);
  // A player who agreed once is not asked again on this data directory.
  e.scenes().load_now(已同意协议(e.preferences()) ? 首页场景 : 协议场景);
  // From the first scene on, so that the consent can be given with the keyboard too.
  e.world().guard("键盘操作", [] { 键盘操作::单例(); });
}
