// The character sheet: the name, power, the ten attributes in two columns (each pair four ideographic
// spaces apart, with full-width colons), the realm and the qi towards the next one. The qi line
// shows the number needed even in the last realm, where the bar itself reads "无限".
#include <algorithm>
#include <string>

#include "base/Format.h"
#include "data/单位.h"
#include "screens/主页底部属性.h"

std::string 主页底部属性::角色信息(const 单位& 角色) {
  const auto& 属性 = *角色.属性;
  // The left column's numbers are padded to the widest of them with en spaces (about a digit
  // wide in the game's face, which has no figure space), so the right column starts at one
  // place whatever the number of digits.
  size_t 宽 = 0;
  for (const char* 左 : {"体质", "天赋", "魅力", "运气", "智慧"})
    宽 = std::max(宽, std::to_string(属性.at(左)).size());
  auto 一行 = [&](std::string_view 左, std::string_view 右, std::string_view 结尾) {
    const std::string 数 = std::to_string(属性.at(std::string(左)));
    std::string 垫;
    for (size_t i = 数.size(); i < 宽; ++i) 垫 += "\u2002";
    return base::format("{0}：{1}{2}\u3000\u3000\u3000\u3000{3}：{4}{5}", 左, 数, 垫, 右, 属性.at(std::string(右)), 结尾);
  };
  // A life saved before lives had names shows none.
  std::string 文本 = 角色.名称.is_null() || 角色.名称.str().empty() ? std::string() : 角色.名称.str() + "\n\n";
  文本 += base::format("战斗力：{0}/{1}\n\n\n\n", 角色.当前战斗力(), 角色.满状态战斗力());
  文本 += 一行("体质", "阵法", "\n");
  文本 += 一行("天赋", "炼丹", "\n");
  文本 += 一行("魅力", "种植", "\n");
  文本 += 一行("运气", "采矿", "\n");
  文本 += 一行("智慧", "炼器", "\n\n\n");
  文本 += 角色.修为->名称.str();
  文本 += "\n";
  文本 += base::format("天地灵气：{0}/{1}", 角色.天地灵气(), 角色.升级所需灵气());
  return 文本;
}
