// The game's sounds by asset path (assets/声音/, made by scripts/sounds/gen.py): the two themes
// and the short effects the screens play through 音效.
//
//   音效::提示(声音名::按钮);
#pragma once

#include <string_view>

namespace 声音名 {

inline constexpr std::string_view 首页 = "声音/首页";  // the title's calm theme
inline constexpr std::string_view 主页 = "声音/主页";  // the home board's theme
inline constexpr std::string_view 按钮 = "声音/按钮";
inline constexpr std::string_view 翻牌 = "声音/翻牌";
inline constexpr std::string_view 采集 = "声音/采集";
inline constexpr std::string_view 灵石 = "声音/灵石";
inline constexpr std::string_view 暴击 = "声音/暴击";
inline constexpr std::string_view 胜利 = "声音/胜利";
inline constexpr std::string_view 失败 = "声音/失败";
inline constexpr std::string_view 突破 = "声音/突破";
inline constexpr std::string_view 鸿运 = "声音/鸿运";

}  // namespace 声音名
