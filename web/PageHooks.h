// The page's read-only view of the running game (web/PageHooks.cpp): xiuxian_tree() and
// xiuxian_press_point(target), called from JavaScript with Module.ccall.
#pragma once

#include "engine/runtime/Engine.h"

void install_page_hooks(engine::Engine& engine);
