// How a life ends on the board. A lost fight, old age and the last realm each open the popup
// dialog with their choices; the first two also come back when a life is resumed, because they
// are read from the life itself (power 0, the age at the lifespan), which is saved when their
// dialog opens. The
// ascension is a choice the player may decline, so it is asked once, when the realm is reached.
#include "data/存档.h"
#include "data/单位.h"
#include "data/修为.h"
#include "framework/UI.h"
#include "rules/必有.h"
#include "screens/主页.h"
#include "screens/弹框.h"

namespace {

constexpr int32_t 最高修为 = 90;

// Opens the dialog unless it waits for another choice already (a defeat in the same frame).
void 打开弹框(const char* 标题, const char* 内容, const char* 类型) {
  UI::单例().打开<弹框>(弹框::路径, 1, [=](弹框* 框) {
    if (框 && !框->等待选择()) 框->初始化弹框(标题, 内容, 类型);
  });
}

}  // namespace

void 主页::恢复结局() {
  const 单位& 我 = 必有(wj->单位, "玩家.单位");
  _修为索引 = 必有(我.修为, "单位.修为").索引;
  if (我.当前战斗力() <= 0) {
    战败();
    return;
  }
  判断寿终();
}

void 主页::判断寿终() {
  const 单位& 我 = 必有(wj->单位, "玩家.单位");
  if (我.当前寿命 < 我.寿命上限) return;
  打开弹框("衰老", "寿元已尽，大限已至", "衰老");
  // The age that ended the life is kept, so quitting here comes back to this dialog.
  存档::单例().存储数据存档();
}

void 主页::判断飞升() {
  const int32_t 现在 = 必有(必有(wj->单位, "玩家.单位").修为, "单位.修为").索引;
  const int32_t 之前 = _修为索引;
  _修为索引 = 现在;
  if (_已问飞升 || 之前 >= 最高修为 || 现在 < 最高修为) return;
  _已问飞升 = true;
  打开弹框("飞升", "修为已臻化境，可以飞升了", "飞升");
}
