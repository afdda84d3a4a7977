// A small world with the real widget kinds, asset store, fonts, layout pass and renderer, drawn
// offscreen: the render tests build a template in a fresh asset folder and look at pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../runtime/TempDir.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/TemplateParser.h"
#include "engine/core/World.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/OffscreenCanvas.h"
#include "engine/sdl/WidgetRenderer.h"
#include "engine/text/TextLayoutCache.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/WidgetKinds.h"
#include "tests/support/SystemFonts.h"

namespace engine {

inline std::ostream& operator<<(std::ostream& out, const OffscreenCanvas::Pixel& p) {
  return out << "rgba(" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ", " << int(p.a) << ")";
}

}  // namespace engine

namespace engine::test {

using Pixel = OffscreenCanvas::Pixel;

inline bool near(const Pixel& p, int r, int g, int b, int slack = 3) {
  return std::abs(p.r - r) <= slack && std::abs(p.g - g) <= slack && std::abs(p.b - b) <= slack;
}

class RenderFixture : public testing::Test {
 protected:
  RenderFixture() : assets(dir.path(), kinds), layouts(system_fonts()), layout(&layouts) {
    register_widget_kinds(kinds, {[this](std::string_view path) { return assets.load_as<ImageAsset>(path); }});
    World::set_current(&world);
  }
  ~RenderFixture() override { World::set_current(nullptr); }

  // Writes a file under the asset root.
  void file(const std::string& relative, const std::string& text) { dir.write(relative, text); }

  // Instantiates the template text as a top-level object and lays the world out.
  ObjectRef build(const std::string& text) {
    file("测试/模板.ui", text);
    ObjectRef root = assets.instantiate(world, "测试/模板");
    EXPECT_TRUE(root) << "the template did not build";
    layout.run(world);
    return root;
  }

  // A canvas of that size with a renderer on it (made once per fixture).
  OffscreenCanvas& canvas(int width = 1080, int height = 1920) {
    if (!m_canvas || m_canvas->width() != width || m_canvas->height() != height) {
      m_renderer.reset();
      auto made = OffscreenCanvas::create(width, height);
      EXPECT_TRUE(made) << made.error();
      m_canvas = std::move(made.value());
      m_renderer = std::make_unique<WidgetRenderer>(m_canvas->renderer(), system_fonts(), layouts, &assets,
                                                    [this](std::string_view m) { problems.emplace_back(m); });
      // As the game's offscreen presentation draws: the software renderer's copies write the
      // canvas's pixels themselves.
      m_renderer->painter().set_target_surface(m_canvas->surface());
    }
    return *m_canvas;
  }
  WidgetRenderer& renderer() { return *m_renderer; }

  // Lays out and draws one frame onto the canvas of that size.
  OffscreenCanvas& draw(int width = 1080, int height = 1920) {
    OffscreenCanvas& c = canvas(width, height);
    layout.run(world);
    m_renderer->render(world, Letterbox::fit(width, height));
    layouts.end_frame();
    return c;
  }

  SceneObject& find(ObjectRef root, std::string_view name) {
    SceneObject* found = nullptr;
    world.visit(root, [&](SceneObject& o) {
      if (!found && o.name() == name) found = &o;
    });
    EXPECT_TRUE(found) << "no object " << name;
    return *found;
  }

  testing_support::TempDir dir;
  World world;
  ComponentRegistry kinds;
  AssetStore assets;
  TextLayoutCache layouts;
  LayoutPass layout;
  std::vector<std::string> problems;

 private:
  std::unique_ptr<OffscreenCanvas> m_canvas;
  std::unique_ptr<WidgetRenderer> m_renderer;
};

}  // namespace engine::test
