/*
 * Lays out a backpack for a test and reads back what the wealth screen did with it.
 * empty_backpack() comes first, then put() fills entries from copies of the table's items, and the
 * panel is opened over them. Rows and buttons are looked up afresh on each call, because an action
 * may remove or redraw rows.
 */
#include "财富夹具.h"

#include "data/资源.h"
#include "framework/方法.h"

void 财富夹具::SetUp() {
  商人夹具::SetUp();
  // A failed ASSERT in the base SetUp returns from that function alone, and the engine used next
  // may not exist.
  if (HasFatalFailure()) return;
  seen->世界 = &engine->world();
  事件::单例().添加监听事件(事件目录::灵石飞行, 监听器(seen, &记录::灵石));
  事件::单例().添加监听事件(事件目录::更新战力, 监听器(seen, &记录::战力));
}

void 财富夹具::记录::灵石(engine::ObjectRef o, int32_t v) {
  // The text is copied now, so a check made later does not need the label to exist still.
  engine::SceneObject* 标签 = 世界->get(o);
  灵石飞行.emplace_back(标签 ? text_of(*标签) : "?", v);
}

void 财富夹具::empty_backpack() {
  wj->背包->clear();
  wj->单位->武器 = -1;
  wj->单位->功法 = -1;
}

std::shared_ptr<道具> 财富夹具::put(int32_t index, const std::function<void(道具&)>& change) {
  // The deep copy keeps the shared table unchanged for other tests.
  auto 物 = 方法::深拷贝(资源::单例().道具索引字典.at(index));
  if (change) change(*物);
  wj->背包->set(index, 物);
  return 物;
}

std::vector<int32_t> 财富夹具::items(int32_t kind, size_t count, int32_t subtype) const {
  std::vector<int32_t> found;
  for (const auto& [k, r] : 资源::单例().道具索引字典)
    if (found.size() < count && r->种类 == kind && (subtype < 0 || r->类型 == subtype) && !wj->背包->contains(k))
      found.push_back(k);
  EXPECT_EQ(found.size(), count) << "items of kind " << kind;
  return found;
}

std::vector<std::shared_ptr<道具>> 财富夹具::row_items() const {
  std::vector<std::shared_ptr<道具>> shown;
  for (engine::SceneObject* 行 : rows()) shown.push_back(panel()->行道具(行->ref()));
  return shown;
}

engine::SceneObject* 财富夹具::row_button(size_t k, int button) const {
  std::vector<engine::SceneObject*> 行 = rows();
  if (k >= 行.size()) return nullptr;
  const std::string 名 = "按钮" + std::to_string(button);
  engine::SceneObject* 组 = 行[k]->find_child("交互按钮")->find_child(名);
  return 组 ? 组->find_child(名 + "按钮") : nullptr;
}

void 财富夹具::press_row(size_t k, int button) {
  const std::string 名 = "按钮" + std::to_string(button);
  run("press 物品列表/#" + std::to_string(k) + "/交互按钮/" + 名 + "/" + 名 + "按钮\nframes 2");
}

std::string 财富夹具::counter(const char* name) const {
  engine::SceneObject* o = find(name);
  return o ? text_of(*o) : "";
}

std::string 财富夹具::label(size_t k, int button) const {
  engine::SceneObject* 钮 = row_button(k, button);
  engine::SceneObject* 字 = 钮 ? 钮->find_child("按钮" + std::to_string(button) + "文本2") : nullptr;
  return 字 ? text_of(*字) : "";
}
