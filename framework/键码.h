// The key code that the keyboard service passes with "按下" and "抬起". The service decides which
// keys it watches and gives them their names here; until then the type only fixes the kind of
// those two events.
#pragma once

#include <cstdint>
#include <string>

#include "framework/事件名.h"

enum class 键码 : int32_t { 无 = 0 };

template <>
struct 参数类型名<键码> {
  static std::string 值() { return "key code"; }
};
