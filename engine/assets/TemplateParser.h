// Reads the template text format (engine/assets/TEMPLATES.md) into a Template. The text is data,
// so every failure is a result that names the asset path and the line: a line that does not
// parse, a kind the registry does not know, a rect value that is not a number.
//
//   base::Result<engine::Template> t = engine::parse_template(text, "demo/首页", &registry);
//   if (!t) log.error(t.error());   // "demo/首页:7: unknown component kind \"Buton\""
#pragma once

#include <string_view>

#include "base/Result.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Template.h"

namespace engine {

// Objects may nest this deep; deeper text is refused rather than risk the stack of whoever
// walks the tree.
constexpr int kMaxTemplateDepth = 64;

// `kinds` null: component kinds are not checked here (the instantiation still checks them).
base::Result<Template> parse_template(std::string_view text, std::string_view path,
                                      const ComponentRegistry* kinds);

}  // namespace engine
