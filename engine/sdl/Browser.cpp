#include "engine/sdl/Browser.h"

#include <atomic>
#include <string>

#include "base/DurableFile.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// Opens a new tab with no handle back on the game's page; 0 when the browser refused. A named
// parameter rather than EM_ASM's $0, which the compiler warns about as an identifier.
EM_JS(int, xiuxian_open_page, (const char* url), {
  var tab = window.open(UTF8ToString(url), '_blank');
  if (!tab) return 0;
  try {
    tab.opener = null;
  } catch (e) {
  }
  return 1;
});
#endif

namespace engine::browser {

#if defined(__EMSCRIPTEN__)

namespace {

std::atomic<bool> g_dirty{false};
std::function<void()>* g_frame = nullptr;

void mark_dirty(const std::string&) { g_dirty = true; }

// One copy to IndexedDB after the frame that wrote; the page also copies when it is hidden.
void sync_if_dirty() {
  if (!g_dirty.exchange(false)) return;
  EM_ASM({
    if (typeof xiuxianPersist === 'function') xiuxianPersist();
  });
}

void frame_callback(void*) {
  (*g_frame)();
  sync_if_dirty();
}

}  // namespace

void install_storage_sync() { base::set_durable_write_listener(&mark_dirty); }

void show_text_keyboard(bool shown) {
  EM_ASM({
    if (typeof xiuxianTextKeyboard === 'function') xiuxianTextKeyboard($0);
  }, shown ? 1 : 0);
}

bool open_page(const std::string& url) { return xiuxian_open_page(url.c_str()) != 0; }

void run_frames(std::function<void()> frame) {
  g_frame = new std::function<void()>(std::move(frame));  // lives as long as the page
  emscripten_set_main_loop_arg(&frame_callback, nullptr, 0, 0);
}

#else

void install_storage_sync() {}
void show_text_keyboard(bool) {}
bool open_page(const std::string&) { return false; }
void run_frames(std::function<void()> frame) {
  for (;;) frame();
}

#endif

}  // namespace engine::browser
