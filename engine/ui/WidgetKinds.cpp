/*
 * Fills the registry with the widget kinds that templates can name. Most are registered by type
 * alone, while images get a factory that hands them the sprite loader.
 */
#include "engine/ui/WidgetKinds.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

void register_widget_kinds(ComponentRegistry& registry, WidgetServices services) {
  registry.add<Text>("Text");
  registry.add<Outline>("Outline");
  // Image needs the loader when it is constructed, so it gets a factory instead of the plain typed
  // form. The lambda owns the loader, moved out of the by-value services, and so does not depend
  // on the caller's copy.
  registry.add("Image", [loader = std::move(services.load_sprite)](SceneObject& object) -> Component* {
    return object.add_component<Image>(loader);
  });
  registry.add<Button>("Button");
  registry.add<Toggle>("Toggle");
  registry.add<ToggleGroup>("ToggleGroup");
  registry.add<Slider>("Slider");
  registry.add<InputField>("InputField");
  registry.add<ScrollView>("ScrollView");
  registry.add<RectMask>("RectMask");
  registry.add<CanvasGroup>("CanvasGroup");
  registry.add<ContentSizeFitter>("ContentSizeFitter");
  registry.add<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  registry.add<VerticalLayoutGroup>("VerticalLayoutGroup");
  registry.add<GridLayoutGroup>("GridLayoutGroup");
  registry.add<LayoutElement>("LayoutElement");
}

}  // namespace engine
