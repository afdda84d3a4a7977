// The life being played, as the rules reach it: a unit's full power looks into this player's
// backpack and a card's yields read this player's attributes, whichever record asks. Before a
// life is begun or resumed there is none, and asking throws base::DataError rather than
// following an empty pointer.
//
//   float 种植 = base::f32(当前玩家属性("种植")) / 100.0f;
#pragma once

#include <cstdint>
#include <string_view>

#include "data/玩家.h"

玩家& 当前玩家();

// One attribute of the current player's cultivator; a missing one throws base::DataError.
int32_t 当前玩家属性(std::string_view 名称);
