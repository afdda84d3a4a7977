// The copy of the save data that the writer thread encodes: it must give the very bytes the save
// data gives (so the file, its dump and what the reference formatter reads are unchanged),
// after any edit to the life being played, while copying only that life, and an earlier copy
// must stay as it was while the game goes on.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "data/存档快照.h"
#include "data/存档格式.h"
#include "tests/data/SampleSaves.h"
#include "tests/data/TestFiles.h"

namespace {

struct Save {
  std::string name;
  std::shared_ptr<存档数据> data;
};

std::vector<Save> every_test_save() {
  std::vector<Save> saves;
  for (const char* name : {"empty", "one-life", "three-lives", "rich-life", "edge-values", "shared-records"}) {
    const std::vector<uint8_t> bytes = read_byte_file(reference_path(std::string(name) + ".bin"));
    auto decoded = 解码存档(bytes);
    EXPECT_TRUE(decoded) << name << ": " << decoded.error();
    if (decoded) saves.push_back({name, decoded.value()});
  }
  for (int lives : {1, 3, 20}) saves.push_back({"sample of " + std::to_string(lives), make_sample_save(lives)});
  return saves;
}

std::vector<std::shared_ptr<玩家>> lives_of(const 存档数据& save) {
  std::vector<std::shared_ptr<玩家>> lives;
  for (auto [key, life] : *save.存档字典)
    if (life) lives.push_back(life);
  return lives;
}

void expect_same_file(const 存档数据& live, const 存档数据& copy, bool dumps = true) {
  const std::vector<uint8_t> expected = 编码存档(live);
  const std::vector<uint8_t> got = 编码存档(copy);
  EXPECT_TRUE(got == expected) << "the copy writes " << got.size() << " bytes, the save data " << expected.size();
  if (dumps) {
    EXPECT_EQ(存档转JSON(copy).value(), 存档转JSON(live).value());
  }
  auto back = 解码存档(got);
  ASSERT_TRUE(back) << back.error();
  释放存档(back.value());
}

// Edits a player makes to the life being played: stones, the unit, the realm, the backpack,
// the board, gift state. Shared rows (maps, realms) are pointed at, never changed.
void edit(玩家& life, const std::vector<std::shared_ptr<玩家>>& all, std::mt19937& random) {
  auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
  switch (pick(7)) {
    case 0:
      life.灵石(static_cast<int64_t>(pick(1000000)));
      break;
    case 1:
      if (life.单位) {
        life.单位->当前寿命 = static_cast<int64_t>(pick(1200));
        life.单位->基础战斗力 = static_cast<int64_t>(pick(50000));
      }
      break;
    case 2:
      if (life.单位) {
        const auto& other = all[pick(all.size())];
        if (other->单位) life.单位->修为 = other->单位->修为;
      }
      break;
    case 3:
      if (life.背包 && !life.背包->empty()) {
        // Moved under another key, or a copy added: nothing is orphaned (an item of the edge
        // values refers to itself and would never be freed).
        auto first = *life.背包->begin();
        std::shared_ptr<道具> item = first.value;
        if (pick(2) == 0 && item) {
          life.背包->set(90000 + static_cast<int32_t>(pick(100)), 复制记录(*item));
        } else {
          life.背包->remove(first.key);
          life.背包->set(80000 + static_cast<int32_t>(pick(100)), item);
        }
      }
      break;
    case 4:
      if (!life.场景交互单位数组.is_null() && life.场景交互单位数组.size() > 1) {
        const auto k = static_cast<int64_t>(pick(life.场景交互单位数组.size()));
        const auto j = static_cast<int64_t>(pick(life.场景交互单位数组.size()));
        if (pick(2) == 0 && life.场景交互单位数组[k]) {
          life.场景交互单位数组[k]->已交互 = !life.场景交互单位数组[k]->已交互;
        } else {
          std::swap(life.场景交互单位数组[k], life.场景交互单位数组[j]);
        }
      }
      break;
    case 5:
      if (life.礼包领取状态) life.礼包领取状态->set("每日礼包" + std::to_string(pick(5)), static_cast<int32_t>(pick(3)));
      break;
    default:
      life.保存时间 = base::NullableString("2025/01/0" + std::to_string(1 + pick(9)));
      break;
  }
}

}  // namespace

TEST(SaveSnapshot, ACopyOfEveryTestSaveWritesTheSameBytes) {
  for (Save& save : every_test_save()) {
    SCOPED_TRACE(save.name);
    存档快照 snapshot;
    expect_same_file(*save.data, *snapshot.更新(save.data, nullptr).组装());
    snapshot.释放();
    释放存档(save.data);
  }
}

TEST(SaveSnapshot, TheWritersKeptTablesGiveEverySaveTheBytesOfAFreshEncode) {
  // One scratch through every test save, largest last and then smaller again: nothing of one
  // encode (ids, strings, class records, a longer output) shows in the next.
  std::vector<Save> saves = every_test_save();
  base::nrbf::EncodeScratch scratch;
  for (int pass = 0; pass < 2; ++pass)
    for (Save& save : saves) {
      SCOPED_TRACE(save.name);
      const std::span<const uint8_t> kept = 编码存档(*save.data, scratch);
      EXPECT_TRUE(std::vector<uint8_t>(kept.begin(), kept.end()) == 编码存档(*save.data));
    }
  for (Save& save : saves) 释放存档(save.data);
}

TEST(SaveSnapshot, AfterRandomEditsToTheLifeBeingPlayedOnlyThatLifeIsCopiedAgainAndTheBytesStayTheSame) {
  std::mt19937 random(20261225);
  for (Save& save : every_test_save()) {
    SCOPED_TRACE(save.name);
    const std::vector<std::shared_ptr<玩家>> lives = lives_of(*save.data);
    // An item of the edge values refers to itself: each copy replaced would keep its memory
    // (only a crafted file holds a cycle; the game never makes one).
    if (lives.empty() || save.name == "edge-values") {
      释放存档(save.data);
      continue;
    }
    存档快照 snapshot;
    snapshot.更新(save.data, nullptr);
    std::shared_ptr<玩家> previous;
    for (int round = 0; round < 16; ++round) {
      // The player moves to another life now and then, as from the list of lives.
      const std::shared_ptr<玩家>& current = lives[round / 4 % lives.size()];
      for (int n = 0; n < 3; ++n) edit(*current, lives, random);
      auto copy = snapshot.更新(save.data, current).组装();
      EXPECT_LE(snapshot.上次复制(), previous && previous != current ? 2u : 1u);
      previous = current;
      expect_same_file(*save.data, *copy, round % 4 == 3);
    }
    snapshot.释放();
    释放存档(save.data);
  }
}

TEST(SaveSnapshot, AnEarlierCopyStaysAsItWasAndLivesComeAndGo) {
  auto save = make_sample_save(5);
  std::vector<std::shared_ptr<玩家>> lives = lives_of(*save);
  存档快照 snapshot;
  auto first = snapshot.更新(save, lives[0]).组装();
  const std::vector<uint8_t> first_bytes = 编码存档(*first);

  lives[0]->灵石(123456789);
  lives[0]->背包->clear();
  auto born = 复制记录(*lives[1]);
  born->开档时间 = base::NullableString("2030-01-01-00:00:00");
  save->存档字典->add(born->开档时间.str(), born);
  save->存档字典->remove(lives[2]->开档时间.str());
  auto second = snapshot.更新(save, lives[0]).组装();
  EXPECT_EQ(snapshot.上次复制(), 2u);  // the life played and the one born; the one deleted goes
  expect_same_file(*save, *second);
  EXPECT_TRUE(编码存档(*first) == first_bytes);

  // The life ends (none is played now): the one played last is copied once more, no other.
  lives[0]->灵石(7);
  expect_same_file(*save, *snapshot.更新(save, nullptr).组装());
  EXPECT_EQ(snapshot.上次复制(), 1u);

  // A slot given another life under the same key: the newcomer is copied (with the one played
  // last), and the life it replaced is written no more.
  auto stand_in = 复制记录(*lives[3]);
  stand_in->灵石(31);
  save->存档字典->set(lives[3]->开档时间.str(), stand_in);
  expect_same_file(*save, *snapshot.更新(save, nullptr).组装());
  EXPECT_EQ(snapshot.上次复制(), 2u);
  // A life being played that no slot holds yet (just begun) is not copied; once the one played
  // before it is copied again, a save with the same slots copies nothing.
  auto unsaved = 复制记录(*lives[4]);
  EXPECT_EQ(编码存档(*snapshot.更新(save, unsaved).组装()), 编码存档(*save));
  EXPECT_EQ(snapshot.上次复制(), 1u);
  lives[4]->灵石(41);  // a change no save was asked for: not in the copy
  EXPECT_NE(编码存档(*snapshot.更新(save, unsaved).组装()), 编码存档(*save));
  EXPECT_EQ(snapshot.上次复制(), 0u);
  expect_same_file(*save, *snapshot.更新(save, unsaved, {lives[4]}).组装());
  EXPECT_EQ(snapshot.上次复制(), 1u);

  // A new root (another file read) starts again with every life.
  auto other = make_sample_save(3);
  expect_same_file(*other, *snapshot.更新(other, nullptr).组装());
  EXPECT_EQ(snapshot.上次复制(), 3u);
}
