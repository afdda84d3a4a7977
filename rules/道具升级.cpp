// Techniques and weapons grow by experience: a full bar adds a layer (technique) or a star
// (weapon), spends the bar, and grows the power by a tenth and the next bar by a fifth. When the
// experience covers several bars, the nested upgrades all spend the old bar first, and the
// growth steps follow as they unwind: 11 experience on a bar of 5 ends two layers up with
// power 100 → 110 → 121 and the bar 5 → 6 → 8.
//
// The nesting is run as a loop, because an edited save can hold experience for billions of
// bars (one call per bar overflowed the stack). An upgrade that nests spends the bar and waits
// for its growth step; the bars spent in a row are one division, and once a growth step changes
// nothing (power and bar saturated) every waiting one is skipped. The result is the nesting's,
// step for step.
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

void 道具::判断功法升级() { 逐级升级(0); }

void 道具::逐级升级(uint64_t 待成长) {
  // Only techniques and weapons upgrade; a paid layer of anything else still grows once.
  const bool 可升级 = 种类 == 功法种类 || 种类 == 武器种类;
  int64_t& 级数 = 种类 == 武器种类 ? 武器星级 : 数量;
  for (;;) {
    if (可升级 && _经验 >= 经验上限) {
      // A bar that is not positive would be "full" forever: the upgrade would never end.
      if (经验上限 <= 0)
        throw base::DataError(base::format("item {0} ({1}) has an experience bar of {2}", 索引, 名称, 经验上限));
      // Each nested upgrade spends the same bar before any growth: as many as the experience
      // covers, at once.
      const int64_t 次数 = _经验 / 经验上限;
      级数 = base::wrap_add(级数, 次数);
      _经验 -= 次数 * 经验上限;
      待成长 += static_cast<uint64_t>(次数);
      continue;
    }
    if (待成长 == 0) return;
    // The innermost waiting upgrade grows, then checks again.
    const int64_t 原战斗力 = 战斗力, 原上限 = 经验上限;
    成长(*this);
    if (战斗力 == 原战斗力 && 经验上限 == 原上限) return;  // every later growth changes nothing either
    --待成长;
  }
}

void 道具::功法升级(int32_t v) {
  数量 = base::wrap_add(数量, 1);
  if (v == 0) {
    _经验 = base::wrap_sub(_经验, 经验上限);
    逐级升级(1);
    return;
  }
  成长(*this);
  判断功法升级();
}

void 道具::武器升级() {
  武器星级 = base::wrap_add(武器星级, 1);
  _经验 = base::wrap_sub(_经验, 经验上限);
  逐级升级(1);
}
