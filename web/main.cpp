// xiuxian in a browser: the same game over the window presentation (SDL's canvas), with the
// frame loop driven by the page, the assets and fonts in the page's preloaded file system and
// the data directory in the browser's IndexedDB, mounted by web/pre.js before main() runs.
#include <cstdio>
#include <memory>

#include "ads/安装广告服务.h"
#include "data/安装数据服务.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Loop.h"
#include "engine/sdl/Browser.h"
#include "engine/sdl/SdlUrlOpener.h"
#include "engine/sdl/WindowPresentation.h"
#include "framework/修仙游戏.h"
#include "screens/安装界面.h"
#include "web/PageHooks.h"

int main() {
  engine::browser::install_storage_sync();

  base::Result<std::unique_ptr<engine::WindowPresentation>> window = engine::WindowPresentation::open({});
  if (!window) {
    std::fprintf(stderr, "xiuxian: %s\n", window.error().c_str());
    return 1;
  }
  engine::EngineOptions options;
  options.presentation = std::move(window.value());
  options.url_opener = std::make_unique<engine::SdlUrlOpener>();
  options.assets = "/assets";
  options.data_directory = engine::browser::kDataDirectory;
  options.version = XIUXIAN_VERSION;

  base::Result<std::unique_ptr<engine::Engine>> created = engine::Engine::create(std::move(options));
  if (!created) {
    std::fprintf(stderr, "xiuxian: %s\n", created.error().c_str());
    return 1;
  }
  // The page keeps running after main() returns: what the frames use lives as long as it.
  engine::Engine* engine = created.value().release();
  auto* loop = new engine::Loop(*engine);
  auto* game = new 修仙游戏();
  game->安装([](engine::Engine& e) { 安装数据服务(e); });
  game->安装([](engine::Engine& e) { 安装广告服务(e, SimulatedAdMode::Fill); });
  game->安装([](engine::Engine& e) { 安装界面(e); });
  try {
    game->start(*engine);
  } catch (const std::exception& e) {
    engine->log().error(std::string("the start-up failed: ") + e.what());
    return 1;
  }
  install_page_hooks(*engine);
  engine::browser::run_frames([loop] { loop->step(); });
  return 0;
}
