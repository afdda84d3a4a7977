#include "screens/设置.h"

#include <cmath>

#include "ads/AdScript.h"
#include "base/Error.h"
#include "base/Format.h"
#include "base/Numeric.h"
#include "data/存档.h"
#include "data/玩家.h"
#include "data/资源.h"
#include "engine/core/Require.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Placement.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/UI.h"
#include "framework/事件.h"
#include "framework/事件目录.h"
#include "framework/方法.h"

const 设置::声道 设置::音乐声道{"音乐", 音乐开关键, 音乐音量键, "音乐文本", "音乐音量", "音乐音量条"};
const 设置::声道 设置::音效声道{"音效", 音效开关键, 音效音量键, "音效文本", "音效音量", "音效音量条"};

namespace {

engine::Preferences& 偏好() { return engine::Engine::current().preferences(); }

// A switch is on exactly when it holds 1; a missing key reads 0.
bool 开着(std::string_view 键) { return 偏好().get_int(键, 0) == 1; }

// A stored volume that is not a number (a hand-edited file) reads as none at all.
float 音量(std::string_view 键) {
  const float v = 偏好().get_float(键, 设置::默认音量);
  return std::isfinite(v) ? v : 0.0f;
}

// The newbie gift: 50 of each.
constexpr std::pair<int32_t, int32_t> 新手礼包内容[] = {{204, 50}, {214, 50}};

std::string 道具名称(int32_t 索引) {
  const auto* r = 资源::单例().道具索引字典.find(索引);
  if (!r || !*r) throw base::DataError(base::format("the item table has no item {0}", 索引));
  return (*r)->名称.str();
}

}  // namespace

玩家& 设置::wj() const {
  std::shared_ptr<玩家> p = _玩家.lock();
  if (!p) throw base::DataError("设置: the life it was opened for is gone");
  return *p;
}

void 设置::start() {
  _玩家 = 资源::单例().玩家;
  订阅();
  engine::Ref<设置> 自己(this);
  需要组件<engine::Slider>(音乐声道.音量条).on_value_changed().add([自己](float f) {
    if (设置* 面 = 自己.get()) 面->滑动声道(音乐声道, f);
  });
  需要组件<engine::Slider>(音效声道.音量条).on_value_changed().add([自己](float f) {
    if (设置* 面 = 自己.get()) 面->滑动声道(音效声道, f);
  });
  更新音乐();
  更新音效();
  if (!wj().新手礼包) 隐藏新手礼包();
  判断今天是否领取每日礼包();
}

void 设置::on_destroy() {
  退订();
  // A life that was gone already has nothing left to receive.
  if (!_待发新手礼包.empty() && _玩家.lock()) 发完新手礼包();
}

void 设置::订阅() {
  if (_已订阅) return;
  事件::单例().添加监听事件(事件目录::领取灵石, 监听器(this, &设置::领取灵石));
  事件::单例().添加监听事件(事件目录::领取丹药, 监听器(this, &设置::领取丹药));
  _已订阅 = true;
}

void 设置::退订() {
  if (!_已订阅) return;
  _已订阅 = false;
  事件::单例().移除监听事件(事件目录::领取灵石, 监听器(this, &设置::领取灵石));
  事件::单例().移除监听事件(事件目录::领取丹药, 监听器(this, &设置::领取丹药));
}

void 设置::点击(const std::string& 名称) {
  // The panel can be pressed in the frame it arrives, before its start handler has found the
  // life and set the buttons up; such a press is too early to mean anything.
  if (_玩家.expired()) return;
  if (名称 == "0") {
    if (!今天已领取每日礼包) 领取每日礼包();
  } else if (名称 == "1") {
    if (wj().新手礼包) start_routine(奖励携程());
  } else if (名称 == "2") {
    发完新手礼包();
    存档::单例().存储数据存档();
    退订();
    UI::单例().关闭所有();
  } else if (名称 == "3") {
    退订();
    UI::单例().关闭(object().name());
  } else if (名称 == "4") {
    if (!AdScript::单例().播放广告(3)) 方法::单例().提示(获取对象("4").g, std::string(AdScript::未就绪提示));
  } else if (名称 == "5") {
    if (!AdScript::单例().播放广告(4)) 方法::单例().提示(获取对象("5").g, std::string(AdScript::未就绪提示));
  } else if (名称 == "音乐") {
    切换声道(音乐声道);
  } else if (名称 == "音效") {
    切换声道(音效声道);
  } else if (名称 == "兑换") {
    engine::InputField* 输入框 = &需要组件<engine::InputField>("礼包码输入框");
    输入框->set_text(兑换礼包码(输入框->text()));
  }
}

// ---- Music and sound ----

void 设置::更新音乐() { 更新声道(音乐声道); }
void 设置::更新音效() { 更新声道(音效声道); }

void 设置::更新声道(const 声道& d) {
  const bool 开 = 开着(d.开关键);
  需要组件<engine::Text>(d.文本).set_text(base::format("{0}：{1}", d.名称, 开关[开 ? 1 : 0]));
  engine::Slider* 条 = &需要组件<engine::Slider>(d.音量条);
  // Setting the slider calls its listener when the value moves, which stores it: a volume kept
  // outside the slider's range is stored as the end it was brought to.
  条->set_value(开 ? 音量(d.音量键) : 0.0f);
  需要组件<engine::Text>(d.音量文本).set_text(base::format("{0}", 条->value()));
}

void 设置::切换声道(const 声道& d) {
  偏好().set_int(d.开关键, 开着(d.开关键) ? 0 : 1);
  更新声道(d);
}

void 设置::滑动声道(const 声道& d, float f) {
  // Dragging to zero neither switches off nor forgets the volume.
  if (!(f > 0)) return;
  偏好().set_int(d.开关键, 1);
  偏好().set_float(d.音量键, f);
  更新声道(d);
}

// ---- The daily gift ----

void 设置::判断今天是否领取每日礼包() {
  玩家& 此生 = wj();
  const std::string 今天 = 方法::单例().当前时间("yyyy/MM/dd");
  今天已领取每日礼包 = 此生.礼包领取时间 && 此生.礼包领取时间->contains(今天);
  需要组件<engine::Button>("0").set_interactable(!今天已领取每日礼包);
  需要组件<engine::Text>("倒计时").set_text("00:00:00");
  _已显示秒数 = -1;
  if (今天已领取每日礼包) 刷新时间 = 方法::单例().修改下次触发某时间的时分秒(0, 0, 0);
}

void 设置::领取每日礼包() {
  玩家& 此生 = wj();
  if (!此生.礼包领取时间) 此生.礼包领取时间 = std::make_shared<base::Dictionary<std::string, int32_t>>();
  此生.礼包领取时间->set(方法::单例().当前时间("yyyy/MM/dd"), 1);
  事件::单例().触发事件(事件目录::灵石奖励, 获取对象("0").t, 每日礼包灵石);
  判断今天是否领取每日礼包();
}

int64_t 设置::计算距离下次免费领取每日礼包时间() const {
  const int64_t 刻 = 方法::单例().计算当前时间与参数时间的差(刷新时间).count();
  return (刻 + base::kTicksPerSecond - 1) / base::kTicksPerSecond;
}

std::string 设置::倒计时文本(int64_t 秒) {
  return base::format("{0:02}:{1:02}:{2:02}", 秒 / 3600, 秒 / 60 % 60, 秒 % 60);
}

void 设置::update() {
  if (!今天已领取每日礼包) return;
  const base::CivilTime 现在 = engine::Engine::current().clock().local_now();
  if (base::to_time_t(现在) < base::to_time_t(刷新时间)) {
    const int64_t 秒 = 计算距离下次免费领取每日礼包时间();
    if (秒 == _已显示秒数) return;
    _已显示秒数 = 秒;
    需要组件<engine::Text>("倒计时").set_text(倒计时文本(秒));
    return;
  }
  // Midnight came while the screen was open: the old dates go and today's gift is there.
  if (玩家& 此生 = wj(); 此生.礼包领取时间) 此生.礼包领取时间->clear();
  判断今天是否领取每日礼包();
}

// ---- The newbie gift and the advert rewards ----

void 设置::奖励(int32_t v, int32_t v1, 控件节点 从) {
  wj().道具出入背包(0, v, v1);
  engine::ObjectRef 标签 = 方法::单例().加载<engine::SceneObject>(收获路径);
  engine::SceneObject* o = world().get(标签);
  if (!o) throw base::DataError(base::format("{0} is missing", 收获路径));
  engine::place_under(*o, 从.对象, {0, 0});
  engine::require_component<engine::Text>(*o).set_text(base::format("{0}×{1}", 道具名称(v), v1));
  事件::单例().触发事件(事件目录::道具飞行, 标签, std::string("财富"));
}

engine::Routine 设置::奖励携程() {
  wj().新手礼包 = false;
  _待发新手礼包.assign(std::begin(新手礼包内容), std::end(新手礼包内容));
  while (!_待发新手礼包.empty()) {
    const auto [道具, 数量] = _待发新手礼包.front();
    _待发新手礼包.erase(_待发新手礼包.begin());
    奖励(道具, 数量, 获取对象("1").t);
    co_await engine::wait_seconds(0.1);
  }
  隐藏新手礼包();
}

void 设置::发完新手礼包() {
  for (const auto& [道具, 数量] : _待发新手礼包) wj().道具出入背包(0, 道具, 数量);
  _待发新手礼包.clear();
}

void 设置::隐藏新手礼包() {
  auto* 组 = 获取组件<engine::CanvasGroup>("1");
  if (!组) throw base::DataError(base::format("{0}: button \"1\" has no canvas group", 路径));
  组->set_alpha(0);
  组->set_interactable(false);
  组->set_blocks_raycasts(false);
}

void 设置::领取灵石() {
  玩家& 此生 = wj();
  此生.灵石(base::wrap_add(此生.灵石(), 免费灵石直接奖励));
  事件::单例().触发事件(事件目录::灵石奖励, 获取对象("4").t, 免费灵石飞行奖励);
  事件::单例().触发事件(事件目录::更新灵石);
}

void 设置::领取丹药() { 奖励(303, 10, 获取对象("5").t); }

// ---- Gift codes ----

std::string 设置::兑换礼包码(const std::string& 礼包码) {
  玩家& 此生 = wj();
  int32_t* 状态 = 此生.礼包领取状态 ? 此生.礼包领取状态->find(礼包码) : nullptr;
  if (!状态) return "请输入正确的礼包码";
  if (*状态 != 0) return "请勿重复领取该礼包";

  struct 礼包 {
    std::string_view 码;
    std::vector<int32_t> 道具;
    int32_t 数量;
  };
  static const std::vector<礼包> 礼包表{
      {"kwpt351", {328}, 1},  {"kwpt352", {208}, 10},  {"kwpt353", {218}, 10},        {"kwpt354", {318}, 1},
      {"kwpt355", {304}, 100}, {"kwpt356", {190}, 1}, {"kwpt357", {90, 92, 93}, 1},
  };
  if (礼包码 == "kwpt358") {
    *状态 = 1;
    此生.单位->全属性增加();
    return "全属性天赋+10领取成功";
  }
  for (const 礼包& b : 礼包表) {
    if (b.码 != 礼包码) continue;
    // The names are read before anything is granted, so a table without one of the items
    // fails the press without half a gift.
    std::string 名称;
    for (int32_t 道具 : b.道具) 名称 += (名称.empty() ? "" : ",") + 道具名称(道具);
    *状态 = 1;
    for (int32_t 道具 : b.道具) 此生.道具出入背包(0, 道具, b.数量);
    return 名称 + (b.数量 == 1 ? std::string("领取成功") : base::format("×{0}领取成功", b.数量));
  }
  // A code the life's dictionary knows but this build gives nothing for.
  return "请输入正确的礼包码";
}
