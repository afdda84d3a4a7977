#include "engine/ui/Button.h"

namespace engine {

void Button::pointer_down(const PointerEvent& event, PointerInput& input) {
  Selectable::pointer_down(event, input);
  if (interactable_now()) click();
}

}  // namespace engine
