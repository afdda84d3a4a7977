// The check a decoded save passes before anything uses it. Decoding only says the file holds a
// graph of the game's classes; the game also relies on the references between them and on a
// few values being in range (a slot's key is its life's start time, a realm is 0 to 90, the
// mount in use is one of the life's mounts). A save that fails is handled like one that does
// not decode: moved aside, told on the title. The fault is named by its path in the graph.
//
//   base::Result<void> ok = 校验存档(*save);
//   if (!ok) refuse(ok.error());   // "存档字典[2024-03-03-02:05:09].单位.修为 is null"
#pragma once

#include "base/Result.h"
#include "data/存档数据.h"

base::Result<void> 校验存档(const 存档数据& 存档);
