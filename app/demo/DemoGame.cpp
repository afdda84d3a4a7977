/*
 * Adds the counter's kind before the scene loads, because loading instantiates the template; a
 * template that cannot be instantiated is logged as an error.
 */
#include "app/demo/DemoGame.h"

#include "app/demo/DemoCounter.h"
#include "engine/runtime/Engine.h"

namespace app {

void DemoGame::start(engine::Engine& engine) {
  engine.kinds().add<DemoCounter>("DemoCounter");
  engine.scenes().add(kScene, [](engine::Engine& e) {
    if (!e.assets().instantiate(e.world(), kTemplate)) e.log().error(std::string("the demo needs the template ") + kTemplate);
  });
  engine.scenes().load_now(kScene);
}

}  // namespace app
