/*
 * Both lookups search one scene object for toolkit widgets; the text one returns a string of its
 * own, the pressable one a pointer to the widget itself.
 */
#include "app/driver/WidgetAccess.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace app {

std::optional<std::string> shown_text(const engine::SceneObject& object) {
  if (const engine::Text* text = engine::find_widget<engine::Text>(object)) return text->text();
  return std::nullopt;
}

engine::Selectable* pressable_widget(const engine::SceneObject& object) {
  // A button wins over a toggle.
  if (engine::Button* button = engine::find_widget<engine::Button>(object)) return button;
  if (engine::Toggle* toggle = engine::find_widget<engine::Toggle>(object)) return toggle;
  return nullptr;
}

}  // namespace app
