#include "screens/商人.h"

#include "framework/UI.h"
#include "framework/方法.h"

void 商人::初始化(const std::shared_ptr<场景交互单位>& d) { 方法::单例().清理(获取对象("物品列表").g, 0); }

void 商人::点击(const std::string& 名称) { UI::单例().关闭(object().name()); }
