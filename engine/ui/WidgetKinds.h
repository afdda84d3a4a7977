// Registers every widget of the toolkit as a template component kind, under the names
// templates use: Text, Outline, Image, Button, Toggle, ToggleGroup, Slider, InputField,
// ScrollView, RectMask, CanvasGroup, ContentSizeFitter, HorizontalLayoutGroup,
// VerticalLayoutGroup, GridLayoutGroup and LayoutElement. The engine calls it once at start-up
// (no static initialisers); `services` lets images resolve their sprites while a template is
// built.
//
//   engine::register_widget_kinds(kinds, {[&assets](std::string_view path) {
//     return assets.load_as<engine::ImageAsset>(path);
//   }});
#pragma once

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Image.h"

namespace engine {

struct WidgetServices {
  SpriteLoader load_sprite;  // may be empty: images then keep their sprite's path only
};

void register_widget_kinds(ComponentRegistry& registry, WidgetServices services = {});

}  // namespace engine
