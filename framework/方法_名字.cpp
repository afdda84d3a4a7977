// The random name: a surname from a table in which common surnames stand several times (so they
// come that much more often) and one or two given-name characters from a pool weighted the same
// way. Both candidate names are built and every draw is made on each call, whichever name is
// returned, so a seeded run spends the generator the same way every time.
#include <string>
#include <string_view>

#include "engine/runtime/Engine.h"
#include "framework/方法.h"
#include "framework/随机名字表.h"

std::string 方法::随机名字() {
  engine::Random& r = engine::Engine::current().random();
  const auto 姓 = [&] { return 随机名字表::姓氏[static_cast<size_t>(r.uniform_int(0, 随机名字表::姓氏数))]; };
  const auto 字 = [&](int32_t n) { return 随机名字表::名字(r.uniform_int(0, n)); };

  std::string 三字 = std::string(姓());
  三字 += 字(随机名字表::名字数);
  // One short of the pool: its last character never ends a three-character name.
  三字 += 字(随机名字表::名字数 - 1);
  std::string 两字 = std::string(姓());
  两字 += 字(随机名字表::名字数);
  return r.uniform_float(0.0f, 1.0f) <= 0.5f ? 三字 : 两字;
}
