// Holds a subtree back from the screen while what drawing it needs is made: the subtree is laid
// out as usual, but it is neither drawn nor pressable (every graphic below lets presses through
// and every selectable is inert) while the renderer makes its text pictures and the copies of
// its pictures, a share of a frame at a time. The renderer says so once a frame has found
// nothing left to make, and the subtree shows from the next frame: a screen's first frame on
// screen then costs what its later frames do. A renderer that makes nothing ahead never says
// it, so after kMostFrames frames the subtree shows anyway.
//
//   object.add_component<engine::Preparing>();   // as a screen arrives
#pragma once

#include <cstdint>

#include "engine/ui/Widget.h"

namespace engine {

class Preparing final : public Widget {
 public:
  static constexpr uint32_t kRole = kRolePreparing;
  using RoleClass = Preparing;
  // Half a second at 60 frames a second.
  static constexpr int kMostFrames = 30;

  Preparing();
  std::string_view kind() const override { return "Preparing"; }

  // From the renderer: everything below was made in the frame drawn last. Drawing state, so
  // it is set on a const tree.
  void mark_ready() const { m_ready = true; }
  bool ready() const { return m_ready; }

 protected:
  // Lets the subtree show (the component switches itself off) once the renderer said it is
  // ready or kMostFrames frames have passed.
  void update() override;

 private:
  mutable bool m_ready = false;
  int m_frames = 0;
};

// Whether `object` is held back by an enabled Preparing on it or an ancestor.
bool is_preparing(const SceneObject& object);

}  // namespace engine
