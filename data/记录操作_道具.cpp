// The item record's experience property and upgrade cost. The upgrade check itself belongs to
// the item rules.
#include "base/Numeric.h"
#include "data/道具.h"

void 道具::经验(int64_t value) {
  _经验 = value;
  判断功法升级();
}

int64_t 道具::升级所需灵石() const {
  return base::read_saturated(base::wrap_mul(价值(), base::wrap_sub(经验上限, _经验)));
}
