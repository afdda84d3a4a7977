// The save codec's registrations of 玩家, 场景交互单位, 怪物, 道具 (see 存档格式_注册.h).
#include "data/存档格式_注册.h"

#include "data/存档数据.h"

void 注册玩家类(base::nrbf::ClassRegistry& registry) { registry.add_class<玩家>("玩家"); }

void 注册场景交互单位类(base::nrbf::ClassRegistry& registry) { registry.add_class<场景交互单位>("场景交互单位"); }

void 注册怪物类(base::nrbf::ClassRegistry& registry) { registry.add_class<怪物>("怪物"); }

void 注册道具类(base::nrbf::ClassRegistry& registry) { registry.add_class<道具>("道具"); }
