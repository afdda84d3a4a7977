// Hands SDK callbacks over to the game's main thread. The advert service changes game state,
// raises events and writes the save from its callbacks, none of which may happen on an SDK's own
// thread; wrapping the callbacks here means they reach the service only from the main-thread
// queue, at the start of a frame, whichever thread the SDK fires them on. A callback fired on the
// main thread itself is queued as well, so the order of callbacks is always the order they fired.
//
//   sdk.register_callbacks(on_main_thread(callbacks, [&queue](std::function<void()> job) {
//     queue.post(std::move(job));  // thread-safe; runs at the start of the next frame
//   }));
#pragma once

#include <functional>

#include "ads/RewardedVideoSdk.h"

// Puts a job on the main-thread queue. Must be callable from any thread.
using AdMainThreadPost = std::function<void(std::function<void()>)>;

// Callbacks that copy their arguments and post the call of `target`'s callback. Empty callbacks
// of `target` stay empty.
RewardedVideoCallbacks on_main_thread(RewardedVideoCallbacks target, AdMainThreadPost post);
