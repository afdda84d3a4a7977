/*
 * Looks the player up in 资源 on every call, so a replaced record is seen at once.
 */
#include "rules/当前玩家.h"

#include "base/Error.h"
#include "data/资源.h"
#include "rules/必有.h"

玩家& 当前玩家() {
  const std::shared_ptr<玩家>& 记录 = 资源::单例().玩家;
  if (!记录) throw base::DataError("no life is being played (资源.玩家 is empty)");
  return *记录;
}

int32_t 当前玩家属性(std::string_view 名称) {
  const 单位& 修士 = 必有(当前玩家().单位, "玩家.单位");
  return 必有(修士.属性, "单位.属性").at(名称);
}
