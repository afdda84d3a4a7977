// The key code that the keyboard service passes with "按下" and "抬起": the engine's own key
// enumeration, which the window fills from the real keyboard.
#pragma once

#include <string>

#include "engine/runtime/Keyboard.h"
#include "framework/事件名.h"

using 键码 = engine::Key;

template <>
struct 参数类型名<键码> {
  static std::string 值() { return "key code"; }
};
