/*
 * Activating a button just clicks it; the pointer input and position are ignored.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::activate(PointerInput&, std::optional<Vec2>) { click(); }

}  // namespace engine
