/*
 * Turns key changes into events; 检测键盘按下 itself ignores the detection switch, which gates only the
 * per-frame pass.
 */
#include "framework/输入.h"

#include "engine/runtime/Engine.h"
#include "framework/事件.h"
#include "framework/事件目录.h"

void 输入::检测键盘按下(键码 键) {
  const engine::Keyboard& 键盘 = engine::Engine::current().keyboard();
  if (键盘.went_down(键)) 事件::单例().触发事件(事件目录::按下, 键);
  if (键盘.went_up(键)) 事件::单例().触发事件(事件目录::抬起, 键);
}

void 输入::update() {
  if (!_开启) return;
  for (键码 键 : 使用的键) 检测键盘按下(键);
}
