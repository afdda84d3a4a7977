// The list of lives, opened from the title: one row per life kept in the save data, in the
// save's slot order, with its start date, stones, age and realm. A row's "按钮" resumes that
// life (it becomes the current one, exactly as saved, and the status bar and the home board
// open); its "删档" asks first, through a "删档" dialog whose "确定" comes back here through
// UI.调用 and 删档. The panel's own button (its way back) closes it, whatever its name.
//
//   UI::单例().打开<转世>("UI/首页/转世", 0);   // the title's "1"
//   if (转世* 列表 = UI::单例().调用<转世>(转世::路径)) 列表->删档();
#pragma once

#include <string>
#include <string_view>

#include "framework/面板.h"

class 玩家;

class 转世 : public 面板 {
 public:
  static constexpr std::string_view 路径 = "UI/首页/转世";
  static constexpr std::string_view 行路径 = "UI/首页/转世存档";

  // A row's text: "{name}　{date}　财富:{stones}灵石\n年龄{years}岁{months}月　{realm}" (no name, no "{name}　").
  static std::string 存档文本(const 玩家& 存档);
  // The "删档" dialog's question about that life.
  static std::string 删档内容(const 玩家& 存档);

  // Rebuilds the rows from the save data.
  void 更新存档列表();
  // Deletes the life chosen for deletion (which writes the save) and rebuilds the rows.
  void 删档();

  void 点击(const std::string& 名称) override;

  // The key of the life waiting for the dialog's "确定" (tests).
  const std::string& 待删存档() const { return 删除存档索引; }

 protected:
  void start() override;

 private:
  void 继续(const std::string& 键);
  void 询问删档(const std::string& 键);

  // The slot key (the life's 开档时间) chosen for deletion, awaiting confirmation.
  std::string 删除存档索引;
};
