// A 2-D affine transform: how a widget's own space (origin at its pivot, y up) maps into layout
// space. Layout composes one per object from its rectangle's position, rotation and scale; the
// renderer draws through it and hit testing inverts it, so a rotated or scaled widget is drawn
// and pressed in the same place.
//
//   engine::Transform2D t = engine::Transform2D::trs({540, 960}, 90, {2, 2});
//   engine::Vec2 p = t.apply({10, 0});          // (540, 980)
//   engine::Vec2 back = t.inverse().apply(p);   // (10, 0)
#pragma once

#include <cmath>
#include <numbers>

#include "engine/core/Geometry.h"

namespace engine {

struct Transform2D {
  // x' = a·x + c·y + tx, y' = b·x + d·y + ty
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Transform2D translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  // Scale, then rotate counter-clockwise by `degrees`, then translate.
  static Transform2D trs(Vec2 t, float degrees, Vec2 scale) {
    if (degrees == 0) return {scale.x, 0, 0, scale.y, t.x, t.y};
    const double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const float cos = static_cast<float>(std::cos(radians));
    const float sin = static_cast<float>(std::sin(radians));
    return {cos * scale.x, sin * scale.x, -sin * scale.y, cos * scale.y, t.x, t.y};
  }

  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // A direction: the linear part only.
  Vec2 apply_vector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

  float determinant() const { return a * d - b * c; }
  // False when a scale of zero has flattened the space, which then has no inverse.
  bool invertible() const { return std::abs(determinant()) > 1e-12f; }
  Transform2D inverse() const {
    const float det = determinant();
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }

  // Counter-clockwise angle of the x axis, in degrees.
  float rotation_degrees() const {
    return static_cast<float>(std::atan2(static_cast<double>(b), static_cast<double>(a)) * 180.0 / std::numbers::pi);
  }

  // this ∘ other: apply `other` first.
  friend Transform2D operator*(const Transform2D& m, const Transform2D& n) {
    return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b, m.a * n.c + m.c * n.d,
            m.b * n.c + m.d * n.d, m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
  }
  friend bool operator==(const Transform2D&, const Transform2D&) = default;
};

}  // namespace engine
