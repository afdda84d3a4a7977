// One component of a vector by axis number (0: x, 1: y), so that layout code written once
// serves rows and columns alike.
#pragma once

#include "engine/core/Geometry.h"

namespace engine {

inline float along(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
inline float& along(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace engine
