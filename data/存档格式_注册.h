// The registration of each record class with the save codec, one function per class. Each
// instantiates the codec's descriptions of its members' types, which is most of the save
// format's compile time; they are spread over two files (存档格式_存档.cpp, 存档格式_玩家.cpp)
// that build in parallel. 注册存档类 calls them in its one fixed order.
#pragma once

#include "base/nrbf/ClassRegistry.h"

void 注册存档数据类(base::nrbf::ClassRegistry& registry);
void 注册玩家类(base::nrbf::ClassRegistry& registry);
void 注册单位类(base::nrbf::ClassRegistry& registry);
void 注册修为类(base::nrbf::ClassRegistry& registry);
void 注册地图类(base::nrbf::ClassRegistry& registry);
void 注册场景交互单位类(base::nrbf::ClassRegistry& registry);
void 注册怪物类(base::nrbf::ClassRegistry& registry);
void 注册道具类(base::nrbf::ClassRegistry& registry);
