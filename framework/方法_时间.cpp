// The clock helpers of the utility service. They read the engine's clock, so `--now` fixes them
// for tests, in the process's time zone.
#include <chrono>

#include "base/CivilTime.h"
#include "engine/runtime/Engine.h"
#include "framework/方法.h"

namespace {

int64_t 毫秒(const base::CivilTime& t) {
  return static_cast<int64_t>(base::to_time_t(t)) * 1000 + t.millisecond;
}

}  // namespace

std::string 方法::当前时间(std::string_view 时间) {
  return base::format_time(时间, engine::Engine::current().clock().local_now());
}

方法::时间间隔 方法::计算当前时间与参数时间的差(const base::CivilTime& dt) {
  int64_t 差 = 毫秒(dt) - 毫秒(engine::Engine::current().clock().local_now());
  if (差 < 0) 差 = -差;
  return 时间间隔(差 * (base::kTicksPerSecond / 1000));
}

base::CivilTime 方法::修改下次触发某时间的时分秒(int 时, int 分, int 秒) {
  base::CivilTime 现在 = engine::Engine::current().clock().local_now();
  return base::local_time(base::next_time_of_day(base::to_time_t(现在), 时, 分, 秒));
}
