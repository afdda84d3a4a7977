// The monster record's power bounds and its power draw.
#include "data/怪物.h"
#include "framework/方法.h"

void 怪物::处理战力范围() {
  方法::范围 r = 方法::解析范围(战斗力范围.view());
  战斗力最小值 = r.下限;
  战斗力最大值 = r.上限;
}

int32_t 怪物::战斗力() const { return 方法::单例().随机数(战斗力最小值, 战斗力最大值); }
