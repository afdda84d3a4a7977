/*
 * Starts a new unit with an empty, non-null attribute dictionary.
 */
#include "data/单位.h"

单位::单位()
    : 属性(std::make_shared<base::Dictionary<std::string, int32_t>>()),
      基本属性名称{"体质", "天赋", "魅力", "运气", "智慧", "阵法", "炼丹", "种植", "采矿", "炼器"},
      头像(4) {}
