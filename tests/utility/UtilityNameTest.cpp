#include <gtest/gtest.h>

#include <set>
#include <string>

#include "framework/方法.h"
#include "framework/随机名字表.h"
#include "tests/utility/EngineFixture.h"

namespace {

namespace 表 = 随机名字表;

// The name the service must give for the generator's state in r, spending r the same way.
std::string 预期名字(engine::Random& r) {
  std::string a(表::姓氏[r.uniform_int(0, 470)]);
  a += 表::名字(r.uniform_int(0, 527));
  a += 表::名字(r.uniform_int(0, 526));
  std::string b(表::姓氏[r.uniform_int(0, 470)]);
  b += 表::名字(r.uniform_int(0, 527));
  return r.uniform_float(0.0f, 1.0f) <= 0.5f ? a : b;
}

class UtilityNameTest : public EngineFixture {
 protected:
  void SetUp() override { start(); }
};

TEST_F(UtilityNameTest, TablesAreTheAuthoredOnes) {
  ASSERT_EQ(表::姓氏.size(), 470u);
  EXPECT_EQ(std::set<std::string_view>(表::姓氏.begin(), 表::姓氏.end()).size(), 250u);
  struct 项 {
    size_t i;
    const char* 姓;
  };
  for (项 c : {项{0, "赵"}, {49, "韦"}, {50, "昌"}, {72, "赵"}, {233, "沉"}, {299, "任"}, {300, "袁"}, {449, "艾"},
               {450, "向"}, {469, "敬"}})
    EXPECT_EQ(表::姓氏[c.i], c.姓) << c.i;

  ASSERT_EQ(表::名字池.size(), 527u * 3);
  std::set<std::string_view> 字;
  for (int i = 0; i < 表::名字数; ++i) 字.insert(表::名字(i));
  EXPECT_EQ(字.size(), 156u);
  EXPECT_EQ(表::名字(0), "震");
  EXPECT_EQ(表::名字(16), "技");
  EXPECT_EQ(表::名字(162), "幼");
  EXPECT_EQ(表::名字(525), "玉");
  EXPECT_EQ(表::名字(526), "幼");
}

TEST_F(UtilityNameTest, EveryCallSpendsAllDrawsAndReturnsOneOfTheTwoNames) {
  std::set<size_t> 长度;
  for (int i = 0; i < 2000; ++i) {
    engine::Random twin = e->random();
    std::string 名 = 方法::单例().随机名字();
    ASSERT_EQ(名, 预期名字(twin)) << i;
    ASSERT_EQ(e->random().next_u32(), twin.next_u32()) << i;  // both have spent the same draws
    长度.insert(名.size());
    // A surname of the table, then pool characters only.
    ASSERT_NE(std::find(表::姓氏.begin(), 表::姓氏.end(), std::string_view(名).substr(0, 3)), 表::姓氏.end());
    for (size_t k = 3; k < 名.size(); k += 3)
      ASSERT_NE(表::名字池.find(std::string_view(名).substr(k, 3)), std::string_view::npos) << 名;
  }
  EXPECT_EQ(长度, (std::set<size_t>{6, 9}));
}

TEST_F(UtilityNameTest, TheSecondGivenCharacterNeverComesFromThePoolsLastPlace) {
  // Find a seed at which a draw over the whole pool would land on its last place for the
  // second given character, and the three-character name is the one returned.
  for (uint64_t seed = 1; seed < 200000; ++seed) {
    engine::Random probe(seed);
    probe.uniform_int(0, 470);
    probe.uniform_int(0, 527);
    if (engine::Random whole = probe; whole.uniform_int(0, 527) != 526) continue;
    engine::Random rest = probe;
    rest.uniform_int(0, 526);
    rest.uniform_int(0, 470);
    rest.uniform_int(0, 527);
    if (rest.uniform_float(0.0f, 1.0f) > 0.5f) continue;

    e->random().reseed(seed);
    std::string 名 = 方法::单例().随机名字();
    ASSERT_EQ(名.size(), 9u);
    engine::Random 同 = probe;
    EXPECT_EQ(std::string_view(名).substr(6), 表::名字(同.uniform_int(0, 526)));
    EXPECT_NE(std::string_view(名).substr(6), "幼") << "seed " << seed;
    return;
  }
  FAIL() << "no seed reaches the pool's last place";
}

}  // namespace
