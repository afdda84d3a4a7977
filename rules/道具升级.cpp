// Techniques and weapons grow by experience: a full bar adds a layer (technique) or a star
// (weapon), spends the bar, and grows the power by a tenth and the next bar by a fifth. When the
// experience covers several bars, the nested upgrades all spend the old bar first, and the
// growth steps follow as they unwind: 11 experience on a bar of 5 ends two layers up with
// power 100 → 110 → 121 and the bar 5 → 6 → 8.
#include "base/Error.h"
#include "base/Format.h"
#include "base/Numeric.h"
#include "data/道具.h"

namespace {

constexpr int32_t 功法种类 = 0;
constexpr int32_t 武器种类 = 1;

// Each rounded up in single precision and saturating at the int32 range.
void 成长(道具& 物) {
  物.战斗力 = base::ceil_to_int32(base::f32(物.战斗力) * 1.1f);
  物.经验上限 = base::ceil_to_int32(base::f32(物.经验上限) * 1.2f);
}

}  // namespace

void 道具::判断功法升级() {
  if (_经验 < 经验上限) return;
  // A bar that is not positive would be "full" forever: the upgrade would never end.
  if (经验上限 <= 0 && (种类 == 功法种类 || 种类 == 武器种类))
    throw base::DataError(base::format("item {0} ({1}) has an experience bar of {2}", 索引, 名称, 经验上限));
  if (种类 == 功法种类) 功法升级(0);
  if (种类 == 武器种类) 武器升级();
}

void 道具::功法升级(int32_t v) {
  数量 = base::wrap_add(数量, 1);
  if (v == 0) {
    _经验 = base::wrap_sub(_经验, 经验上限);
    判断功法升级();
  }
  成长(*this);
  判断功法升级();
}

void 道具::武器升级() {
  武器星级 = base::wrap_add(武器星级, 1);
  _经验 = base::wrap_sub(_经验, 经验上限);
  判断功法升级();
  成长(*this);
  判断功法升级();
}
