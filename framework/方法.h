// The utility service: a scene-object singleton (its object "方法" survives scene loads), so it
// is the host on which routines across frames run whatever scene is loaded. This header holds
// the asset loaders (at once, and across frames), the start-up sequence and the display
// operations; the random draws, table readers and other helpers are declared beside them as
// they come (the record-graph copies through the save codec are defined in 方法_序列化.h, so
// that only their callers compile the codec). Main thread only.
//
//   engine::ObjectRef 行 = 方法::单例().加载<engine::SceneObject>("UI/转世/存档");  // a copy
//   方法::单例().加载<engine::SceneObject>("UI/主页/牌子/普通牌子", [](engine::ObjectRef 牌) {
//     ...  // a later frame; an empty handle when there is no such asset
//   });
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/CivilTime.h"
#include "base/Error.h"
#include "base/dotnet/NullableString.h"
#include "engine/assets/Asset.h"
#include "engine/core/Geometry.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Engine.h"
#include "framework/继承单例.h"

class 首页;

namespace pugi {
class xml_node;
}

// What a loader gives for a T: a scene-object template gives a new instance (its handle),
// any other asset kind the shared asset itself. Empty when there is no such asset or it is of
// another kind.
template <class T>
struct 加载结果类型 {
  using 类型 = std::shared_ptr<const T>;
};
template <>
struct 加载结果类型<engine::SceneObject> {
  using 类型 = engine::ObjectRef;
};
template <class T>
using 加载结果 = typename 加载结果类型<T>::类型;

class 方法 : public 继承单例<方法> {
 public:
  static constexpr std::string_view 类名 = "方法";

  方法() { set_wants_update(false); }

  // ---- Asset loaders ----

  // Loads at once. A template is instantiated as a top-level object of the current scene.
  template <class T>
  加载结果<T> 加载(std::string_view 名称) {
    return 取出<T>(engine::Engine::current().assets().load(名称));
  }

  // Loads across frames: 事件 is called in a later frame with what 加载<T>(名称) would have
  // given. The routine runs on this service's object, so a scene load does not stop it.
  template <class T>
  void 加载(std::string_view 名称, std::function<void(加载结果<T>)> 事件) {
    if (!事件) throw std::invalid_argument("方法.加载 across frames needs a callback");
    start_routine(异步加载内容<T>(std::string(名称), std::move(事件)));
  }

  // Asks for a template only to have it ready to draw: a panel that builds rows of it as it
  // arrives asks for them first, and requests complete in the order asked, so the panel comes
  // with the rows' pictures already made.
  void 预备(std::string_view 名称) { (void)engine::Engine::current().assets().request(名称, *this); }

  template <class T>
  engine::Routine 异步加载内容(std::string 名称, std::function<void(加载结果<T>)> 事件) {
    engine::AssetRequest 请求 = engine::Engine::current().assets().request(名称, *this);
    co_await 请求;
    事件(取出<T>(请求.asset()));
  }

  // ---- Start-up (方法_启动.cpp) ----

  // Called by the start-up object of the scene "首页": fixes the frame rate and opens the title,
  // whose arrival runs 首页加载完成.
  void 初始化游戏();
  // The second half of the start-up, run with the title panel before it is registered: the
  // version label, one touch at a time, then the audio, data and advert services.
  void 首页加载完成(首页* 标题);
  // Builds the version and frame-rate label on the top layer.
  void 显示游戏版本信息();

  // ---- Display (方法_显示.cpp) ----

  void 设置游戏帧数(int v);
  // Applies the stored resolution ("分辨率1" × "分辨率2", full screen when "窗口化" is 1).
  void 设置分辨率();
  void 设置分辨率(int 分辨率1, int 分辨率2, int 窗口化);
  // Stores the screen's own size and a window for whatever is not stored yet, then applies.
  void 初始化端游分辨率();
  void 退出游戏();
  // Opens the join-group page of the messaging client, with the host and group key read from
  // the settings asset "config/加群"; where the device has no program for the client's link,
  // the same page on the web, in the browser. False when neither could be opened.
  bool 一键加群();
  // What the title shows beside its button when 一键加群 opened nothing.
  static constexpr std::string_view 加群失败提示 = "无法打开QQ或浏览器，未能加群";

  // ---- Notes (方法_提示.cpp) ----

  static constexpr std::string_view 提示路径 = "UI/提示/操作提示";
  // Shows 文本 at 位置 from the centre of 旁边 (by default just above a button), on the top
  // layer for two seconds; a note still showing goes.
  void 提示(engine::ObjectRef 旁边, std::string 文本, engine::Vec2 位置 = {0, 110});

  // ---- Random draws (方法_随机.cpp), all through the engine's one generator ----

  // A uniform integer in [最小值, 最大值]: both ends can come.
  int32_t 随机数(int32_t 最小值, int32_t 最大值);
  // A uniform float in [最小值, 最大值]: both ends can come.
  float 随机数(float 最小值, float 最大值);
  // From a range "a-b": a uniform integer in [a, b), so b never comes (a when a = b). A text
  // that is not two decimal integers joined by "-" throws base::DataError.
  int32_t 随机数(std::string_view 怪物战斗力);
  // From a range "a-b": a uniform integer in [a, b], both ends included.
  int32_t 切割属性(std::string_view s);
  // True when a uniform integer from [v1, v2] is below v.
  bool 命中(int32_t v, int32_t v1, int32_t v2);
  // True when a uniform float from [v1, v2] is at most v.
  bool 命中(float v, float v1, float v2);
  // Opaque, with red, green and blue drawn in that order.
  engine::Color 随机颜色();
  // A Chinese name of two or three characters (方法_名字.cpp): a surname and one or two given-name
  // characters. Five draws build a three- and a two-character name, a sixth picks one.
  std::string 随机名字();

  struct 范围 {
    int32_t 下限 = 0;
    int32_t 上限 = 0;
  };
  // The two numbers of "a-b" (further pieces are ignored); throws base::DataError.
  static 范围 解析范围(std::string_view s);

  // ---- Text (方法_文本.cpp, 方法_表格.cpp) ----

  // Whether f is a decimal 32-bit integer (white space around and a sign allowed); an absent
  // text counts as 0.
  static bool 判断数字(const base::NullableString& f);
  // "rgb", "rgba", "rrggbb" or "rrggbbaa" in hexadecimal, without "#"; alpha 1 when not given.
  // Anything else gives transparent black.
  static engine::Color 颜色转换(std::string_view str);
  // Calls 事件 with every child node of the root "数据" of the text asset "xml/" + p, in
  // document order, comments and processing instructions included. A missing asset, text that
  // is not well-formed XML or another root throws base::DataError before any call.
  void 读取xml(std::string_view p, const std::function<void(pugi::xml_node)>& 事件);
  // The same walk over a text; 来源 names it in errors.
  static void 遍历xml(std::string_view 文本, std::string_view 来源, const std::function<void(pugi::xml_node)>& 事件);
  // The table of the text asset "csv/" + path: rows end at carriage returns, fields at commas,
  // with quoted fields re-joined; as many columns as the first row has. A missing asset or a
  // short row throws base::DataError.
  std::vector<std::vector<std::string>> 读取csv(std::string_view path);
  static std::vector<std::vector<std::string>> 解析csv(std::string_view 文本, std::string_view 来源);
  // Re-joins the comma-split pieces of one row that belong to one quoted field.
  static std::vector<std::string> 切割数组(const std::vector<std::string>& vs);

  // ---- Record graphs, through the save file's codec (defined in 方法_序列化.h) ----

  template <class T>
  static std::shared_ptr<T> 深拷贝(const std::shared_ptr<T>& obj);
  template <class T>
  static std::vector<uint8_t> 序列化(const T& obj);
  template <class T>
  static std::shared_ptr<T> 反序列化(std::span<const uint8_t> buff);

  // ---- Widgets and scenes (方法_场景.cpp) ----

  // Destroys t's children (v = 0), or the children of each child (v != 0), at the end of the
  // frame.
  void 清理(engine::ObjectRef t, int32_t v);
  // Loads the scene across frames, then calls 事件; this object survives the change.
  void 切换场景(std::string_view 场景, std::function<void()> 事件);
  engine::Routine 切换场景携程(std::string 场景, std::function<void()> 事件);
  // Turns the element so that its up direction points along the vector (on screen).
  void 计算旋转角度(engine::ObjectRef 旋转元素, engine::Vec2 指向位置);

  // ---- Clock (方法_时间.cpp), the engine's clock in local time ----

  // Ticks of 100 ns, as the save's time spans count.
  using 时间间隔 = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
  // The clock's time in a pattern: "yyyy", "MM", "dd", "hh" (12-hour, no AM/PM), "HH", "mm", "ss".
  std::string 当前时间(std::string_view 时间);
  // |dt − now|.
  时间间隔 计算当前时间与参数时间的差(const base::CivilTime& dt);
  // The next moment after now at which the clock shows 时:分:秒 (today or tomorrow).
  base::CivilTime 修改下次触发某时间的时分秒(int 时, int 分, int 秒);

 private:
  engine::Routine 提示消失(engine::ObjectRef 标签);
  engine::ObjectRef _提示;
  template <class T>
  static 加载结果<T> 取出(const engine::AssetPtr& 资产) {
    if constexpr (std::is_same_v<T, engine::SceneObject>) {
      auto* 模板 = engine::asset_cast<engine::TemplateAsset>(资产);
      if (!模板) return {};
      engine::Engine& e = engine::Engine::current();
      return e.assets().instantiate(e.world(), *模板);
    } else if constexpr (std::is_same_v<T, engine::Asset>) {
      return 资产;
    } else {
      return engine::asset_pointer_cast<T>(资产);
    }
  }
};
