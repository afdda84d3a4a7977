// A switch that a tap turns on or off (on the release), showing its state through a mark (the graphic of the
// object named by `graphic`, shown or hidden). Toggles of one ToggleGroup exclude each other:
// one turning on turns the others off, and unless the group allows it the last one on cannot
// be turned off by a press. Value listeners hear every change, the off ones of a group before
// the one that turned on.
//
//   male->on_value_changed().add([this](bool on) { if (on) 选择性别(0); });
//   male->set_is_on(true);
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Listeners.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle final : public Selectable {
 public:
  Toggle() = default;
  std::string_view kind() const override { return "Toggle"; }
  // is_on, graphic (path of the mark), group (name of the object holding the ToggleGroup:
  // an ancestor, or a child of an ancestor), and the selectable properties.
  bool set_property(std::string_view name, std::string_view value) override;

  bool is_on() const { return m_is_on; }
  void set_is_on(bool on) { set(on, Notify::Yes); }
  void set_is_on_without_notify(bool on) { set(on, Notify::No); }

  ObjectRef graphic_object() const { return m_graphic; }
  void set_graphic_object(ObjectRef mark);

  ToggleGroup* group() const;
  void set_group(ToggleGroup* group);

  Listeners<bool>& on_value_changed() { return m_on_value_changed; }

  void activate(PointerInput& input, std::optional<Vec2> at) override;

 protected:
  void awake() override;
  void on_destroy() override;

 private:
  friend class ToggleGroup;
  enum class Notify { Yes, No };
  void set(bool on, Notify notify);
  void show_mark();

  bool m_is_on = false;
  ObjectRef m_graphic;
  ComponentId m_group;
  std::string m_graphic_path;
  std::string m_group_name;
  Listeners<bool> m_on_value_changed;
};

class ToggleGroup final : public Widget {
 public:
  ToggleGroup() : Widget(0) {}
  std::string_view kind() const override { return "ToggleGroup"; }
  // allow_switch_off.
  bool set_property(std::string_view name, std::string_view value) override;

  bool allow_switch_off() const { return m_allow_switch_off; }
  void set_allow_switch_off(bool allow) { m_allow_switch_off = allow; }

  bool any_on() const;
  // The members that are on, in the order they joined (the list is rebuilt by each call).
  std::vector<Toggle*> active_toggles() const;
  size_t size() const { return m_toggles.size(); }

 protected:
  void on_destroy() override;

 private:
  friend class Toggle;
  void add(Toggle& toggle);
  void remove(Toggle& toggle);
  // `on` turned on: every other member turns off.
  void others_off(Toggle& on, Toggle::Notify notify);
  bool any_other_on(const Toggle& toggle) const;

  std::vector<ComponentId> m_toggles;
  bool m_allow_switch_off = false;
};

}  // namespace engine
