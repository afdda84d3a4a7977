// What the browser build needs of the page around it. The frame loop is driven by the browser
// (one frame per animation frame, never sleeping); the data directory is the page's IndexedDB
// (IDBFS) mounted by the page before the game starts, and every durable write, every change of
// the preferences and the page being hidden copy the file system back to it.
//
//   engine::browser::install_storage_sync();      // once, before the first write
//   engine::browser::run_frames([&] { loop.step(); });   // returns at once; frames follow
//
// Elsewhere these do nothing: the desktop's loop and files need none of it.
#pragma once

#include <functional>
#include <string>

namespace engine::browser {

// The data directory the page mounts IndexedDB at.
inline constexpr const char* kDataDirectory = "/save";

// Lets every durable write schedule a copy of the file system to IndexedDB (done once per frame
// at most, after the frame's writes).
void install_storage_sync();

// Runs `frame` once per animation frame of the page, for ever. Returns at once; the objects the
// frame uses must outlive main().
void run_frames(std::function<void()> frame);

// Brings up the phone's on-screen keyboard while a text field has the focus (a hidden text box
// of the page takes the typing and hands it to SDL as text and key events); nothing elsewhere.
void show_text_keyboard(bool shown);

// Opens a web page in a new tab of the browser; false when the browser refused (a pop-up
// blocker) and, outside a browser, always. The new page gets no handle on the game's page.
bool open_page(const std::string& url);

// True when built for the browser.
constexpr bool is_browser() {
#if defined(__EMSCRIPTEN__)
  return true;
#else
  return false;
#endif
}

}  // namespace engine::browser
