/*
 * Starts a new map with an empty, non-null lord dictionary.
 */
#include "data/地图.h"

地图::地图() : 领主字典(std::make_shared<base::Dictionary<int32_t, 领主信息>>()) {}
