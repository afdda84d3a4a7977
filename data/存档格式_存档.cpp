// The save codec's registrations of 存档数据, 地图, 单位, 修为 (see 存档格式_注册.h).
#include "data/存档格式_注册.h"

#include "data/存档数据.h"

void 注册存档数据类(base::nrbf::ClassRegistry& registry) { registry.add_class<存档数据>("存档数据"); }

void 注册地图类(base::nrbf::ClassRegistry& registry) { registry.add_class<地图>("地图"); }

void 注册单位类(base::nrbf::ClassRegistry& registry) { registry.add_class<单位>("单位"); }

void 注册修为类(base::nrbf::ClassRegistry& registry) { registry.add_class<修为>("修为"); }
