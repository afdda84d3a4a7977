/*
 * Closes the panel under its object's name, which UI sets to the path it was opened with.
 */
#include "framework/代用面板.h"

#include "framework/UI.h"

void 代用面板::点击(const std::string& 名称) {
  if (名称 == "返回") UI::单例().关闭(object().name());
}
