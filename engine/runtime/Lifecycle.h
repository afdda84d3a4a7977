// The app's life as the platform reports it, and as the game hears of it (Engine::platform_event,
// Engine::on_lifecycle). A platform that never goes to the background only ever closes.
#pragma once

namespace engine {

// What the platform says about the app's life: the window's close button, the process's quit
// signals, and the mobile platforms' "going to the background" and "about to be killed".
enum class PlatformEvent { CloseRequested, WillEnterBackground, Terminating };
// What the game hears of it: Background when whatever it holds must be on disk now (the
// platform may end the process without another word), Ending once when the run ends, however
// it ends, while the game's state is still all there.
enum class Lifecycle { Background, Ending };

}  // namespace engine
