/*
 * Words the kind-mismatch error from the event name and both argument lists.
 */
#include "framework/事件.h"

std::string 事件::类型错误说明(std::string_view 名称, const std::string& 已有, const std::string& 使用) {
  return "event \"" + std::string(名称) + "\" holds listeners taking " + 已有 + ", used here with " + 使用;
}
