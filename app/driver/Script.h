// The script language of the driver: one step a line, run in order.
//
//   # a comment (a line whose first non-space character is '#')
//   frames 10                    step ten frames
//   seconds 1.5                  step frames until 1.5 s of game time have passed
//   wait 1.5                     step frames for 1.5 s of wall-clock time, so that sounds play
//                                out as they would in the window (a recording of the mix)
//   press 开始                   press a button through the pointer (waits up to 300 frames)
//   press UI/首页/首页/0         … by the end of its path of names
//   press 翻牌区域/#4/敌人牌子   … where #k is the child at index k
//   press text:开始修仙          … by the text it shows
//   expect-text 灵石文本 灵石：100    fail unless that text shows exactly that
//   type 礼包码输入框 kwpt351    press an input field, select all of it and type the text
//   key return                   press and release a key by its SDL name, as the window does
//                                (in the next frame; unlike press it waits for nothing)
//   scroll 存档列表 -3           turn the mouse wheel 3 steps toward the player over a scroll view
//   tree out/tree.json           write the widget tree as JSON
//   shot out/title.png           write a picture (needs a presentation that draws)
//   platform close               the platform's word: close, background or terminating, read
//                                in the next frame's input phase (the window posts the event)
//   signal TERM                  send the process SIGTERM (or INT), as a supervisor would
//   quit
//
// Arguments are separated by single spaces and the last one takes the rest of the line, in
// which `\n`, `\t`, `\uXXXX` and `\\` are escapes. Parsing checks every line before anything
// runs, so a typo on line 40 fails before the first frame.
//
//   base::Result<Script> script = parse_script(text, "title.script");
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"

namespace app {

enum class StepKind { Frames, Seconds, Press, ExpectText, Tree, Shot, Quit, Type, Key, Scroll, Wait, Platform, Signal };

struct ScriptStep {
  StepKind kind;
  int line = 0;
  std::string text;             // the line as written, for messages
  std::vector<std::string> arguments;
  double number = 0;            // frames or seconds
};

struct Script {
  std::string name;  // the file, for messages: "title.script:12: …"
  std::vector<ScriptStep> steps;
};

base::Result<Script> parse_script(std::string_view text, std::string_view name);

}  // namespace app
