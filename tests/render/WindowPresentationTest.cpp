/*
 * Runs the engine through its Loop with a small scene, once drawing to an SDL window and once
 * offscreen, and judges the result by screenshots, timing and button clicks. GameRun writes the
 * scene to a temporary folder, hands the presentation to a new engine and instantiates the scene.
 * Each test then steps a Loop over that engine. Input reaches the engine as events pushed on SDL's
 * queue, which have to be there before the step meant to handle them.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>

#include "../runtime/TempDir.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Loop.h"
#include "engine/sdl/OffscreenPresentation.h"
#include "engine/sdl/WindowPresentation.h"
#include "engine/ui/Button.h"

namespace engine {
namespace {

// A red square in the lower left quarter with a button on it.
constexpr const char* kScene = R"(object 根
  rect stretch
  Image color=#203040
  object 块
    rect anchor=0,0 pivot=0,0 pos=0,0 size=540,960
    Image color=#ff0000
    Button
)";

// Members are destroyed in reverse order, so the engine goes before the folder that holds its
// assets and data.
struct GameRun {
  testing_support::TempDir dir;
  std::unique_ptr<Engine> engine;

  explicit GameRun(std::unique_ptr<Presentation> presentation) {
    dir.write("assets/测试/场景.ui", kScene);
    EngineOptions options;
    options.assets = dir.path() / "assets";
    options.data_directory = dir.path() / "data";
    options.log_echo = LogEcho::Quiet;
    options.presentation = std::move(presentation);
    auto created = Engine::create(std::move(options));
    if (!created) ADD_FAILURE() << created.error();
    engine = std::move(created.value());
    engine->assets().instantiate(engine->world(), "测试/场景");
  }
};

// Returns null if loading or conversion fails; otherwise the caller owns the surface and must free
// it. The fixed ARGB8888 format is what lets rgb_at read pixels as 32-bit values.
SDL_Surface* load_png(const std::filesystem::path& file) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  return argb;
}

uint32_t rgb_at(SDL_Surface* s, int x, int y) {
  // The pitch is in bytes and may include padding, so the row is found by bytes before x counts
  // whole pixels.
  const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
  return reinterpret_cast<const uint32_t*>(row)[x] & 0xffffff;
}

TEST(WindowPresentation, DrawsPacesQuitsAndShootsTheWholeCanvas) {
  auto window = WindowPresentation::open({});
  ASSERT_TRUE(window) << window.error();
  // Taken before the move below, which leaves the unique_ptr empty; the engine then owns the
  // presentation.
  WindowPresentation* presentation = window.value().get();
  GameRun run(std::move(window.value()));
  Engine& engine = *run.engine;
  Loop loop(engine);

  const OutputSize size = presentation->window().output_size();
  EXPECT_GT(size.width, 0);
  EXPECT_NEAR(static_cast<double>(size.height) / size.width, 960.0 / 540, 0.02) << "portrait by default";

  // Thirty frames at the target rate take about half a second, sleeping in between.
  engine.display().set_target_frame_rate(60);
  const auto start = std::chrono::steady_clock::now();
  const std::clock_t cpu_start = std::clock();
  loop.run(30);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpu = static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
  EXPECT_GT(wall, 0.4);
  EXPECT_LT(cpu, wall) << "the loop sleeps between frames";
  EXPECT_EQ(engine.display().screen_size().width, size.width);

  // `shot` draws the design canvas at its own size, whatever the window's.
  const std::filesystem::path file = run.dir.path() / "窗口.png";
  ASSERT_TRUE(presentation->screenshot(engine, file));
  SDL_Surface* picture = load_png(file);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->w, 1080);
  EXPECT_EQ(picture->h, 1920);
  // Picture rows count down from the top, so the 540 by 960 square at the lower left covers x 0 to
  // 539 and y 960 to 1919.
  EXPECT_EQ(rgb_at(picture, 10, 1910), 0xff0000u) << "the lower left quarter";
  EXPECT_EQ(rgb_at(picture, 600, 100), 0x203040u);
  SDL_FreeSurface(picture);

  // Closing the window ends the run after the frame.
  SDL_Event quit;
  SDL_zero(quit);
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(loop.run(100), 0);
  EXPECT_TRUE(engine.quit_requested());
  // Far short of the 100 frames asked for, even with the 30 from the first run counted in.
  EXPECT_LT(loop.frames_run(), 40u);
}

TEST(WindowPresentation, AMouseClickInTheWindowPressesTheButtonUnderIt) {
  auto window = WindowPresentation::open({});
  ASSERT_TRUE(window) << window.error();
  WindowPresentation* presentation = window.value().get();
  GameRun run(std::move(window.value()));
  Engine& engine = *run.engine;
  Loop loop(engine);
  int clicks = 0;
  engine.world().visit(engine.world().scene_objects().front(), [&](SceneObject& o) {
    if (auto* b = o.get_component<Button>()) b->on_click().add([&] { ++clicks; });
  });
  loop.step();
  // A quarter of the way across and three quarters down the window: inside the red square.
  int w = 0, h = 0;
  // SDL mouse positions are in window units, which can differ from output pixels on high-density
  // displays.
  SDL_GetWindowSize(presentation->window().sdl_window(), &w, &h);
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    e.button.windowID = presentation->window().id();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = w / 4;
    e.button.y = h * 3 / 4;
    SDL_PushEvent(&e);
  }
  // Press and release are both queued by now, so this one step has to turn them into exactly one
  // click.
  loop.step();
  EXPECT_EQ(clicks, 1);
}

TEST(OffscreenPresentation, HeadlessRunsShootWithoutADisplay) {
  GameRun run(std::make_unique<OffscreenPresentation>());
  Engine& engine = *run.engine;
  Loop loop(engine);
  loop.run(3);
  EXPECT_DOUBLE_EQ(engine.last_frame_duration(), 1.0 / 60);
  const std::filesystem::path file = run.dir.path() / "无窗.png";
  ASSERT_TRUE(engine.presentation().screenshot(engine, file));
  SDL_Surface* picture = load_png(file);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->w, 1080);
  EXPECT_EQ(picture->h, 1920);
  // These two points straddle the square's corner at (540, 960): 530 and 1000 lie inside, 550 and
  // 900 outside.
  EXPECT_EQ(rgb_at(picture, 530, 1000), 0xff0000u);
  EXPECT_EQ(rgb_at(picture, 550, 900), 0x203040u);
  SDL_FreeSurface(picture);
  EXPECT_FALSE(engine.presentation().screenshot(engine, run.dir.path() / "没有" / "目录.png"))
      << "a folder that does not exist fails with the file's name";
}

}  // namespace
}  // namespace engine
