// A template: a widget tree written as text (engine/assets/TEMPLATES.md), parsed once and
// instantiated as often as the game wants (a panel, a row of a list, a card). The parsed form
// keeps each line number so that an error found while instantiating still names its place.
//
//   base::Result<Template> t = engine::parse_template(text, "UI/主页/牌子/普通牌子", &registry);
//   engine::ObjectRef card = engine::instantiate(world, *t, registry, slot);  // named "普通牌子"
#pragma once

#include <string>
#include <vector>

#include "engine/core/LayoutRect.h"

namespace engine {

struct TemplateProperty {
  std::string name;
  std::string value;  // escapes already resolved
  int line = 0;
};

struct TemplateComponent {
  std::string kind;
  std::vector<TemplateProperty> properties;
  int line = 0;
};

struct TemplateObject {
  std::string name;
  bool active = true;
  LayoutRect rect;
  std::vector<TemplateComponent> components;
  std::vector<TemplateObject> children;
  int line = 0;
};

struct Template {
  std::string path;  // the asset path, for messages and for the instance's name
  TemplateObject root;
};

}  // namespace engine
