// The system's fonts for the tests that lay out or draw text: opened once per test process
// (fontconfig's lookup is slow), and a failure to open them stops the process with the reason.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/sdl/FontLibrary.h"

namespace engine::test {

inline FontLibrary& system_fonts() {
  static std::unique_ptr<FontLibrary> fonts = [] {
    auto opened = FontLibrary::open_system();
    if (!opened) {
      ADD_FAILURE() << opened.error();
      std::abort();
    }
    return std::move(*opened);
  }();
  return *fonts;
}

}  // namespace engine::test
