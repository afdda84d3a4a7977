// The demo's one piece of behaviour: "按钮" counts its presses into "计数", and the first press
// makes "稍后" appear half a second later, so that a script can see a press wait for its button.
// Pressing "稍后" says so in "计数".
//
//   DemoCounter        (on the root of the demo template)
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace app {

class DemoCounter final : public engine::Component {
 public:
  std::string_view kind() const override { return "DemoCounter"; }
  int presses() const { return m_presses; }

 protected:
  void awake() override;

 private:
  engine::Routine reveal_later();
  void show(std::string_view text);

  int m_presses = 0;
  engine::ObjectRef m_count;
  engine::ObjectRef m_later;
};

}  // namespace app
