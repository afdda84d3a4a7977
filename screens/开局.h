// Character creation, where a new life begins: it rolls the ten base attributes, lets the
// player spend free points on them, chooses gender and portrait, and on "开始" builds the
// player record and opens the status bar and the home board. The free points of a roll are
// the bought points, the permanent points and 20, so a new roll gives back whatever was spent.
// The better roll and ten more points come from rewarded adverts, whose rewards arrive as the
// events "高级刷新" and "通用点加十" while this panel listens.
//
//   UI::单例().打开<开局>("UI/首页/开局", 0);   // the title's "0"
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "base/dotnet/Array.h"
#include "base/dotnet/Dictionary.h"
#include "base/dotnet/NullableString.h"
#include "engine/ui/Text.h"
#include "framework/面板.h"

class 开局 : public 面板 {
 public:
  // The preference keys of the bonus points, with the value each gets when it is missing.
  static constexpr std::string_view 开局通用点数键 = "开局通用点数";
  static constexpr std::string_view 永久通用点键 = "永久通用点";
  // Said when a row's button is pressed with no free points left.
  static constexpr std::string_view 没有点数提示 = "通用点数已用完";

  void 点击(const std::string& 名称) override;

  // Rolls all ten attributes: v = 0 in [10, 80], anything else in [50, 150]. Also the
  // listener of "高级刷新".
  void 刷新(int32_t v);
  // Ten more free points, bought with an advert: stored for every later creation too.
  void 增加通用点();
  void 初始化基本属性();
  void 初始化通用点数();
  void 更新通用点数();
  void 更新性别(int32_t v);
  // A new portrait for gender v: the male one is fixed, the female one draws its hair anew.
  void 更新头像(int32_t v);

  // What the screen holds now, for tests and tools.
  int32_t 剩余通用点数() const { return 通用点数; }
  int32_t 当前性别() const { return 性别; }
  const base::Array<int32_t>& 当前头像() const { return 头像; }
  const base::Dictionary<std::string, int32_t>& 当前属性() const { return 基本属性数值; }
  const std::string& 当前名字() const { return 名字; }

 protected:
  void start() override;

 private:
  // One point into 名称; with none left a note above the count says so.
  void 加点(const std::string& 名称);
  void 开始();
  // A new name from the name service, shown in "名字文本"; "换名" asks again.
  void 换名();

  std::string 名字;
  int32_t 通用点数 = 0;
  int32_t 性别 = 0;
  base::Array<int32_t> 头像{0, 0, 0, 0};
  base::Array<base::NullableString> 基本属性名称{"体质", "天赋", "魅力", "运气", "智慧",
                                                 "阵法", "炼丹", "种植", "采矿", "炼器"};
  base::Dictionary<std::string, int32_t> 基本属性数值;
  std::map<std::string, engine::Ref<engine::Text>, std::less<>> 属性字典;
};
