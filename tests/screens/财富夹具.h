// The wealth screen's tests: the merchant's in-process game with a backpack laid out by the
// test, the panel opened as the status bar opens it, and what its floating texts and events
// carried.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "screens/财富.h"
#include "商人夹具.h"

class 财富夹具 : public 商人夹具 {
 protected:
  void SetUp() override;

  // Empties the backpack; the unit then holds no weapon and no technique.
  void empty_backpack();
  // Puts a copy of the table's item `index` into the backpack under its index, changed by
  // `change` (count, level, values…), and returns the held copy.
  std::shared_ptr<道具> put(int32_t index, const std::function<void(道具&)>& change = {});
  // Distinct table items of a kind (and subtype), as many as asked, not already held.
  std::vector<int32_t> items(int32_t kind, size_t count, int32_t subtype = -1) const;

  财富* open_wealth() { return open<财富>(财富::路径); }
  财富* panel() const { return UI::单例().调用<财富>(财富::路径); }

  // The rows shown, their items and descriptions, and a press on row k's button 1 or 2.
  std::vector<engine::SceneObject*> rows() const { return children_of("物品列表"); }
  std::vector<std::shared_ptr<道具>> row_items() const;
  void press_row(size_t k, int button);
  engine::SceneObject* row_button(size_t k, int button) const;
  std::string label(size_t k, int button) const;
  std::string counter(const char* name) const;

  // The texts handed to the home board ("灵石飞行": text, target) and the item flights.
  struct 记录 {
    engine::World* 世界 = nullptr;
    std::vector<std::pair<std::string, int32_t>> 灵石飞行;
    int 更新战力 = 0;
    void 灵石(engine::ObjectRef o, int32_t v);
    void 战力() { ++更新战力; }
  };
  std::shared_ptr<记录> seen = std::make_shared<记录>();
};
