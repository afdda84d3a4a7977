// What the page's tests may ask the running game, through functions the page calls: the widget
// tree as JSON, and where on the design canvas a target of the script driver's naming would be
// pressed; and the page's word that its storage failed. The first two only read; presses come from the page's own touch or mouse events, through the
// same pointer path a player's finger takes.
#include <SDL.h>
#include <emscripten.h>

#include <string>
#include <vector>

#include "app/driver/TargetFinder.h"
#include "app/driver/TreeDump.h"
#include "data/存档.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Placement.h"
#include "web/PageHooks.h"

namespace {
engine::Engine* g_engine = nullptr;
std::string g_answer;
}  // namespace

void install_page_hooks(engine::Engine& engine) { g_engine = &engine; }

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* xiuxian_tree() {
  g_answer = g_engine ? app::tree_json(g_engine->world()) : "[]";
  return g_answer.c_str();
}

// "x y" in design pixels from the top left, or "" when no single pressable object matches.
EMSCRIPTEN_KEEPALIVE const char* xiuxian_press_point(const char* target) {
  g_answer.clear();
  if (!g_engine) return g_answer.c_str();
  std::vector<engine::SceneObject*> found = app::find_pressable(g_engine->world(), g_engine->pointer(), target);
  if (found.size() != 1) return g_answer.c_str();
  const engine::Rect r = engine::to_top_left(engine::screen_rect(*found.front()));
  g_answer = std::to_string(r.x + r.width / 2) + " " + std::to_string(r.y + r.height / 2);
  return g_answer.c_str();
}

// The page could not load the data directory from IndexedDB, or not copy it back: told on every
// screen like a failed save ("存档失败：…") until a save gets through.
EMSCRIPTEN_KEEPALIVE void xiuxian_storage_problem(const char* reason) {
  if (g_engine) 存档::单例().报告存储失败(std::string("浏览器存储：") + reason);
}

// Typing on the phone's keyboard, from the page's hidden text box: text as SDL's text input,
// a deletion as the Backspace key, so the game takes both through its usual event path.
EMSCRIPTEN_KEEPALIVE void xiuxian_typed(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  SDL_strlcpy(event.text.text, text, sizeof event.text.text);
  SDL_PushEvent(&event);
}

EMSCRIPTEN_KEEPALIVE void xiuxian_typed_backspace() {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = SDLK_BACKSPACE;
    event.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
  }
}

}  // extern "C"
